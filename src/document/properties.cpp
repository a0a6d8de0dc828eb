/*
 * Converts published property values to and from document text and finds descriptors by name.
 * findProperty tries an exact match before a case-insensitive one. propertyText reads through the
 * descriptor's getter and formats by kind; setPropertyText parses with parseValue first and only
 * then calls the descriptor's setter, so text that fails to parse never reaches the object. The
 * name-based overloads join both steps through the object's publishedProperties table.
 */
#include "document/properties.h"

#include <QLocale>

namespace op {

namespace {

// Equal in any letter case; names of another length are passed over without a call.
bool sameIgnoringCase(const QString &a, QStringView b) {
  // The a == b test settles the usual exact spelling before the slower case-folding compare.
  return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

}  // namespace

qint64 integerOfText(QStringView text, bool *ok) {
  const QStringView trimmed = text.trimmed();
  const qsizetype sign = !trimmed.isEmpty() && (trimmed.front() == u'-' || trimmed.front() == u'+') ? 1 : 0;
  const qsizetype digits = trimmed.size() - sign;
  // A leading sign takes one character; digit counts outside 1 to 18 (empty, a sign alone, or 19
  // and more) go to toLongLong, which reports overflow and failure.
  if (digits < 1 || digits > 18) return trimmed.toLongLong(ok);  // 18 digits cannot overflow
  qint64 number = 0;
  for (qsizetype i = sign; i < trimmed.size(); ++i) {
    const char16_t c = trimmed[i].unicode();
    // Any non-digit, as in "1e3" or "12 34", also falls back, so the result still matches
    // toLongLong.
    if (c < u'0' || c > u'9') return trimmed.toLongLong(ok);
    number = number * 10 + (c - u'0');
  }
  *ok = true;
  // " -42 " trims to "-42" with sign 1; the digits give 42 and the result is -42.
  return sign && trimmed.front() == u'-' ? -number : number;
}

const PropertyDescriptor *findProperty(const PropertyTable &table, QStringView name) {
  for (const PropertyDescriptor &descriptor : table)  // documents spell names exactly: try that first
    if (QStringView(descriptor.name) == name) return &descriptor;
  for (const PropertyDescriptor &descriptor : table)
    if (sameIgnoringCase(descriptor.name, name)) return &descriptor;
  return nullptr;
}

QString kindMarker(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::Char:
      return QStringLiteral("CHAR");
    case PropertyKind::Enum:
      return QStringLiteral("ENUM");
    case PropertyKind::Num:
      return QStringLiteral("NUM");
    case PropertyKind::Float:
      return QStringLiteral("FLOAT");
    case PropertyKind::Object:
      break;
  }
  return {};
}

QString propertyText(const PropertyDescriptor &descriptor, const Persistent &object) {
  const QVariant value = descriptor.get(object);
  switch (descriptor.kind) {
    case PropertyKind::Char:
      return value.toString();
    case PropertyKind::Enum: {
      const int ordinal = value.toInt();
      // An ordinal outside the identifiers, such as 5 with two names, is written as its number.
      return ordinal >= 0 && ordinal < descriptor.enumNames.size() ? descriptor.enumNames.at(ordinal)
                                                                   : QString::number(ordinal);
    }
    case PropertyKind::Num:
      return QString::number(value.toLongLong());
    case PropertyKind::Float:
      // Shortest text that parses back to exactly the same double.
      return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case PropertyKind::Object:
      break;
  }
  return {};
}

namespace {

// `whole` is the text as a string when the caller has one (a text property then shares it).
bool parseValue(const PropertyDescriptor &descriptor, QStringView text, const QString *whole, QVariant &value) {
  switch (descriptor.kind) {
    case PropertyKind::Char:
      value = whole ? *whole : text.toString();
      return true;
    case PropertyKind::Enum: {
      const QStringView identifier = text.trimmed();
      for (int ordinal = 0; ordinal < descriptor.enumNames.size(); ++ordinal) {
        // Identifiers match in any case after trimming, so " true " gives a Boolean ordinal 1.
        if (sameIgnoringCase(descriptor.enumNames.at(ordinal), identifier)) {
          value = ordinal;
          return true;
        }
      }
      return false;
    }
    case PropertyKind::Num: {
      bool ok = false;
      const qint64 number = integerOfText(text, &ok);
      // The bounds come from the descriptor: 3000000000 fails for a default property, whose
      // maximum is 2147483647.
      if (!ok || number < descriptor.minimum || number > descriptor.maximum) return false;
      // an int when the range allows, so that the usual int setter takes it without a conversion
      if (descriptor.minimum >= std::numeric_limits<int>::min() &&
          descriptor.maximum <= std::numeric_limits<int>::max())
        value = int(number);
      else
        value = number;
      return true;
    }
    case PropertyKind::Float: {
      bool ok = false;
      const double number = text.trimmed().toDouble(&ok);
      if (!ok) return false;
      value = number;
      return true;
    }
    case PropertyKind::Object:
      break;
  }
  return false;
}

}  // namespace

bool setPropertyText(const PropertyDescriptor &descriptor, Persistent &object, const QString &text) {
  QVariant value;
  if (!parseValue(descriptor, text, &text, value)) return false;
  return descriptor.set(object, value);
}

bool setPropertyText(const PropertyDescriptor &descriptor, Persistent &object, QStringView text) {
  QVariant value;
  if (!parseValue(descriptor, text, nullptr, value)) return false;
  return descriptor.set(object, value);
}

QString propertyText(const Persistent &object, const QString &name) {
  const PropertyDescriptor *descriptor = findProperty(object.publishedProperties(), name);
  // An unknown name gives an empty string, the same as an empty text value.
  return descriptor ? propertyText(*descriptor, object) : QString();
}

bool setPropertyText(Persistent &object, const QString &name, const QString &text) {
  const PropertyDescriptor *descriptor = findProperty(object.publishedProperties(), name);
  // With no descriptor nothing is parsed or set.
  return descriptor && setPropertyText(*descriptor, object, text);
}

}  // namespace op
