/*
 * Turns workbook numeric cell values into text the way a number format code describes them. A code
 * is split into ";" sections, each cut into literal and format tokens, then classed as General,
 * date/time, text around General, fraction or decimal, and compiled once into a DatePattern or
 * DecimalPattern. parsedFormat caches these compiled codes per thread. FormatNumber picks a
 * section by the value's sign or zero, hands it to formatDate or formatDecimal, and memoizes the
 * last value and text on the cached entry. Decimal rounding goes through the value's 15
 * significant digits, and fractions and scientific edge cases fall back to General or plain number
 * text.
 */
#include "data/cell_format.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace op::data {

QString BuiltInNumberFormat(int id) {
  static const QHash<int, QString> formats{
      {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
      {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/?\?"}, {14, "yyyy/m/d"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
      {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
      {22, "yyyy/m/d h:mm"}, {27, "yyyy\"年\"m\"月\""}, {28, "m\"月\"d\"日\""}, {29, "m\"月\"d\"日\""},
      {30, "m-d-yy"}, {31, "yyyy\"年\"m\"月\"d\"日\""}, {32, "h\"时\"mm\"分\""}, {33, "h\"时\"mm\"分\"ss\"秒\""},
      {34, "上午/下午h\"时\"mm\"分\""}, {35, "上午/下午h\"时\"mm\"分\"ss\"秒\""}, {36, "yyyy\"年\"m\"月\""},
      {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
      {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mm:ss.0"}, {48, "##0.0E+0"},
      {49, "@"}, {50, "yyyy\"年\"m\"月\""}, {51, "m\"月\"d\"日\""}, {52, "yyyy\"年\"m\"月\""},
      {53, "m\"月\"d\"日\""}, {54, "m\"月\"d\"日\""}, {55, "上午/下午h\"时\"mm\"分\""},
      {56, "上午/下午h\"时\"mm\"分\"ss\"秒\""}, {57, "yyyy\"年\"m\"月\""}, {58, "m\"月\"d\"日\""}};
  // An id missing from the table gives an empty string.
  return formats.value(id);
}

namespace {

// One section of a format code, split at ";" outside quotes and escapes.
QStringList sections(const QString &code) {
  // For example "0;(0)" gives "0" and "(0)", and ";;" gives three empty sections. At least one
  // section is always returned, which formatParsed relies on when it reads sections[0].
  QStringList parts;
  QString current;
  bool quoted = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    // The quote is still kept in the section; tokenize strips it later.
    if (c == '"') quoted = !quoted;
    // An escaped character stays paired with its backslash, so an escaped ";" never splits the
    // section.
    if (!quoted && c == '\\' && i + 1 < code.size()) {
      current += c;
      current += code[++i];
      continue;
    }
    if (!quoted && c == ';') {
      parts << current;
      current.clear();
      continue;
    }
    current += c;
  }
  parts << current;
  return parts;
}

// The section's pieces: literal text (quoted, escaped, or plain characters) and format characters.
struct Token {
  bool literal;
  QString text;
};

// Each non-literal token is one character, apart from "[h]", so the pattern builders can compare
// them one by one.
QList<Token> tokenize(const QString &section) {
  QList<Token> tokens;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == '"') {
      const qsizetype end = section.indexOf('"', i + 1);
      // An unclosed quote takes the rest of the section as literal text.
      tokens.append({true, section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1)});
      i = end < 0 ? section.size() : end;
    } else if (c == '\\' && i + 1 < section.size()) {
      tokens.append({true, QString(section[++i])});
    } else if (c == '[') {
      const qsizetype end = section.indexOf(']', i);
      const QString inside = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      if (inside.startsWith('$')) {  // [$¥-804]: a currency symbol before the locale
        const QString symbol = inside.mid(1).section('-', 0, 0);
        if (!symbol.isEmpty()) tokens.append({true, symbol});
      } else if (inside.compare("h", Qt::CaseInsensitive) == 0 || inside.compare("hh", Qt::CaseInsensitive) == 0) {
        tokens.append({false, "[h]"});
      }
      i = end < 0 ? section.size() : end;  // colours, conditions and locales show nothing
    } else if (c == '_' || c == '*') {
      if (c == '_') tokens.append({true, " "});
      ++i;  // the padding character
    } else {
      tokens.append({false, QString(c)});
    }
  }
  return tokens;
}

QString formatText(const QList<Token> &tokens) {
  QString text;
  for (const Token &t : tokens) text += t.text;
  return text;
}

// Any unquoted y, m, d, h or s makes the section a date. "E" in a scientific code lowers to "e",
// which is not a date letter.
bool dateTokens(const QList<Token> &tokens) {
  for (const Token &t : tokens) {
    if (t.literal) continue;
    const QChar c = t.text[0].toLower();
    if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's' || t.text == "[h]") return true;
  }
  return false;
}

// Decimal rounding of |value| to `decimals` places on its 15 significant digits, as the sheet rounds.
QString fixedDigits(double value, int decimals) {
  // For example 0.125 gives "1.25000000000000e-01": 15 digits "125000000000000" with exponent -1.
  const QString shortest = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±x
  const qsizetype ePos = shortest.indexOf('e');
  QString digits = shortest.left(ePos).remove('.');
  int exponent = shortest.mid(ePos + 1).toInt();
  // Position of the decimal point within `digits` is exponent + 1.
  int pointAt = exponent + 1;
  // A point left of the first digit is moved to 0 by padding zeros: 0.001 (exponent -3) becomes
  // "00100…".
  if (pointAt < 0) {
    digits.prepend(QString(-pointAt, '0'));
    pointAt = 0;
  }
  // Rounding looks only at the first dropped digit. With 0.125 and 2 decimals, keep is 2,
  // digits[2] is '5', so "12" rounds up to "13" and the result is "0.13".
  const int keep = pointAt + decimals;
  if (keep < digits.size()) {
    const bool up = keep >= 0 && digits[keep] >= '5';
    digits.truncate(qMax(keep, 0));
    if (up) {
      int i = int(digits.size()) - 1;
      // The carry turns trailing nines into zeros. For 999.96 with 1 decimal, "9999" becomes
      // "0000" and a leading 1 is added, giving "1000.0".
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0) {
        digits[i] = QChar(digits[i].unicode() + 1);
      } else {
        digits.prepend('1');
        ++pointAt;
      }
    }
  }
  while (digits.size() < pointAt + decimals) digits += '0';
  QString whole = digits.left(pointAt);
  if (whole.isEmpty()) whole = "0";
  while (whole.size() > 1 && whole[0] == '0') whole.remove(0, 1);
  const QString fraction = digits.mid(pointAt, decimals);
  return decimals > 0 ? whole + '.' + fraction : whole;
}

// Inserts a comma before each digit that begins a group of three from the right: "1234567" gives
// "1,234,567".
QString groupThousands(const QString &whole) {
  QString grouped;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return grouped;
}

// A decimal format's placeholders and the text around them.
struct DecimalPattern {
  bool textOnly = false;  // no placeholder: the section's text is shown
  bool scientific = false;
  bool percent = false;
  int thousandsScale = 0;  // trailing commas: the value is divided by 1000 per comma
  int decimals = 0;        // places shown at most
  int requiredDecimals = 0;
  int minWhole = 0;            // zeros before the point
  bool wholeOptional = false;  // a zero whole part is left out
  bool grouped = false;
  QString prefix, suffix, text;
};

// The placeholder run spans from the first to the last of 0 # ? . , and everything outside it
// becomes the prefix or suffix. For "#,##0.00" this gives 2 decimals, all required, at least 1
// whole digit, and grouping.
DecimalPattern decimalPattern(const QList<Token> &tokens) {
  DecimalPattern d;
  // Placeholders and what surrounds them.
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QString &t = tokens[i].text;
    if (!tokens[i].literal && (t == "0" || t == "#" || t == "?" || t == "." || t == ",")) {
      if (first < 0) first = i;
      last = i;
    }
  }
  // Kept for textOnly sections, which show their text in place of the number.
  d.text = formatText(tokens);
  d.textOnly = first < 0;
  QString pattern;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const Token &t = tokens[i];
    if (!t.literal && t.text == "%") d.percent = true;
    if (!t.literal && (t.text == "E" || t.text == "e")) d.scientific = true;
    // A "%" after the last placeholder lands in the suffix, so "0.00%" shows its sign after the
    // digits.
    if (i < first)
      d.prefix += t.text;
    else if (i > last)
      d.suffix += t.text;
    else pattern += t.text;
  }
  // Scientific codes only count digits after the point; the rest of the pattern is not used.
  if (d.scientific) {
    d.decimals = qMax(0, int(pattern.section('.', 1).size()));
    return d;
  }
  // Trailing commas scale instead of group: "0.0," shows 12345 as "12.3".
  while (pattern.endsWith(',')) {
    pattern.chop(1);
    ++d.thousandsScale;
  }
  const QString fractionPattern = pattern.section('.', 1);
  if (pattern.contains('.'))
    for (const QChar c : fractionPattern) d.decimals += c == '0' || c == '#' || c == '?';
  d.requiredDecimals = int(fractionPattern.count('0'));
  const QString wholePattern = pattern.section('.', 0, 0);
  // With no "0" before the point, a whole part of 0 is dropped: "#.00" shows 0.5 as ".50".
  d.wholeOptional = !wholePattern.contains('0');
  d.minWhole = int(wholePattern.count('0'));
  d.grouped = wholePattern.contains(',');
  return d;
}

// The caller has already negated a value shown in a negative section, so here the sign only adds a
// minus in a single-section format.
QString formatDecimal(double value, const DecimalPattern &d, bool negativeSection) {
  if (d.textOnly) return d.text;
  if (d.scientific) return QString::number(value, 'E', d.decimals);
  // Scaling happens before rounding, so 0.1234 with "0.00%" gives 12.34 and then "12.34%".
  if (d.percent) value *= 100;
  for (int i = 0; i < d.thousandsScale; ++i) value /= 1000;
  // Only `decimals` places are rounded. Below, trailing zeros are dropped down to the required
  // count: "0.0#" shows 1.5 as "1.5" and 1.25 as "1.25".
  QString number = fixedDigits(value, d.decimals);
  // Optional decimals (#) drop trailing zeros.
  if (d.decimals > 0) {
    while (number.section('.', 1).size() > d.requiredDecimals && number.endsWith('0')) number.chop(1);
    if (number.endsWith('.')) number.chop(1);
  }
  QString whole = number.section('.', 0, 0);
  const QString fraction = number.contains('.') ? number.section('.', 1) : QString();
  if (whole == "0" && d.wholeOptional) whole.clear();
  while (whole.size() < d.minWhole) whole.prepend('0');
  if (d.grouped) whole = groupThousands(whole);
  QString shown = fraction.isEmpty() ? whole : whole + '.' + fraction;
  // A minus is shown only when the shown digits are not all zero: -0.001 with "0.00" shows "0.00".
  const bool negative = value < 0 && !negativeSection &&
                        std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c >= '1' && c <= '9'; });
  return (negative ? "-" : "") + d.prefix + shown + d.suffix;
}

QString ampm(int hour, const QString &marker) {
  if (marker.contains("上午")) return hour < 12 ? "上午" : "下午";
  // The marker's case picks the case of the output: "am/pm" shows "am" or "pm".
  const bool lower = marker[0].isLower();
  const QString text = hour < 12 ? "AM" : "PM";
  return lower ? text.toLower() : text;
}

// A date format's tokens with, for each, the text of it and the next four (to find AM/PM and 上午/下午).
struct DatePattern {
  QList<Token> tokens;
  QStringList rests;
  bool twelveHour = false;
};

// Each rest covers the token and the four after it. The five tokens of AM/PM or 上午/下午 let
// formatDate match the marker with one prefix test and skip it whole. An A/P marker also switches
// hours to 12-hour form.
DatePattern datePattern(const QList<Token> &tokens) {
  DatePattern d;
  d.tokens = tokens;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    d.rests << formatText(tokens.mid(i, 5));
    if (tokens[i].literal) continue;
    if (d.rests[i].startsWith("AM/PM", Qt::CaseInsensitive) || d.rests[i].startsWith("A/P", Qt::CaseInsensitive))
      d.twelveHour = true;
  }
  if (formatText(tokens).contains("上午/下午")) d.twelveHour = true;
  return d;
}

QString formatDate(double value, const DatePattern &pattern, bool date1904) {
  const QList<Token> &tokens = pattern.tokens;
  const double days = std::floor(value);
  // The fraction of a day is rounded to milliseconds. A time within half a millisecond of midnight
  // rounds to a full day, which is then carried into the date.
  qint64 millis = qRound64((value - days) * 86400000.0);
  // Elapsed time counted from serial zero for "[h]": 1.5 gives 129600 seconds, which shows as 36
  // hours.
  const qint64 totalSeconds = qRound64(value * 86400.0);
  // Serial 1 lands on 31 December 1899, and the step below moves it to 1 January 1900.
  QDate date = date1904 ? QDate(1904, 1, 1).addDays(qint64(days)) : QDate(1899, 12, 30).addDays(qint64(days));
  if (!date1904 && days < 61) date = date.addDays(1);  // the sheet counts a 29 February 1900 that never was
  if (millis >= 86400000) {
    millis -= 86400000;
    date = date.addDays(1);
  }
  const QTime time = QTime(0, 0).addMSecs(int(millis));
  const bool twelveHour = pattern.twelveHour;
  QString out;
  bool lastWasHour = false;
  for (qsizetype i = 0; i < tokens.size();) {
    const Token &t = tokens[i];
    if (t.literal) {
      out += t.text;
      ++i;
      continue;
    }
    if (t.text == "[h]") {
      out += QString::number(totalSeconds / 3600);
      lastWasHour = true;
      ++i;
      continue;
    }
    const QString &rest = pattern.rests[i];
    if (rest.startsWith("AM/PM", Qt::CaseInsensitive)) {
      out += ampm(time.hour(), rest);
      i += 5;
      continue;
    }
    if (rest.startsWith("上午/下午")) {
      out += ampm(time.hour(), "上午");
      i += 5;
      continue;
    }
    // n is the length of the run of the same letter in either case. "yyyy" is one token per
    // letter, so it counts as n = 4.
    const QChar c = t.text[0].toLower();
    qsizetype n = 1;
    while (i + n < tokens.size() && !tokens[i + n].literal && tokens[i + n].text[0].toLower() == c) ++n;
    // Runs of one or two letters show the last two digits of the year; longer runs show all of it.
    if (c == 'y') {
      out += n <= 2 ? QString::number(date.year() % 100).rightJustified(2, '0') : QString::number(date.year());
    } else if (c == 'd') {
      // Four or more d's show the full day name and three show the short one, both in C-locale
      // (English) names; fewer show the day number padded to the run's length.
      if (n >= 4) out += QLocale::c().dayName(date.dayOfWeek());
      else if (n == 3) out += QLocale::c().dayName(date.dayOfWeek(), QLocale::ShortFormat);
      else out += QString::number(date.day()).rightJustified(int(n), '0');
    } else if (c == 'h') {
      int hour = time.hour();
      // In 12-hour form, 0 and 12 both show as 12 and 13 shows as 1.
      if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
      out += QString::number(hour).rightJustified(int(qMin<qsizetype>(n, 2)), '0');
      lastWasHour = true;
      i += n;
      continue;
    } else if (c == 'm') {
      // Minutes right after hours or right before seconds; months otherwise.
      qsizetype j = i + n;
      while (j < tokens.size() && tokens[j].literal) ++j;
      // The look-ahead skips only literal tokens. In "h:mm" the ":" is a non-literal separator
      // that keeps lastWasHour set, so "mm" shows minutes, while in "yyyy/m/d" the "m" follows a
      // year and shows the month.
      const bool beforeSeconds = j < tokens.size() && tokens[j].text[0].toLower() == 's';
      if ((lastWasHour || beforeSeconds) && n <= 2) {
        out += QString::number(time.minute()).rightJustified(int(n), '0');
      } else if (n >= 4) {
        out += QLocale::c().monthName(date.month());
      } else if (n == 3) {
        out += QLocale::c().monthName(date.month(), QLocale::ShortFormat);
      } else {
        out += QString::number(date.month()).rightJustified(int(n), '0');
      }
    } else if (c == 's') {
      out += QString::number(time.second()).rightJustified(int(qMin<qsizetype>(n, 2)), '0');
    } else if (c == '.' && i + 1 < tokens.size() && tokens[i + 1].text == "0") {
      qsizetype z = 0;
      while (i + 1 + z < tokens.size() && tokens[i + 1 + z].text == "0") ++z;
      out += '.' + QString::number(time.msec()).rightJustified(3, '0').left(int(z));
      n = 1 + z;
    } else {
      out += t.text.repeated(n);
      i += n;
      continue;  // separators keep "m" after an hour a minute
    }
    lastWasHour = false;
    i += n;
  }
  return out;
}

}  // namespace

QString GeneralNumber(double value) {
  if (std::isnan(value) || std::isinf(value)) return QStringLiteral("#NUM!");
  // Whole numbers of up to 15 digits show all their digits: the integer's own text, quicker to make.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
  // Values that are not whole, or at least 1e15, get 15 significant digits, so 0.1 + 0.2 shows
  // "0.3".
  QString text = QString::number(value, 'g', 15);
  if (text == "-0") text = "0";
  return text;
}

// Only the first section decides; "General" is ruled out by name before its letters are checked.
bool IsDateFormat(const QString &code) {
  const QString first = sections(code).value(0);
  if (first.compare("General", Qt::CaseInsensitive) == 0) return false;
  return dateTokens(tokenize(first));
}

namespace {

// A section of a format code as the formatting needs it, worked out once per code.
struct ParsedSection {
  QString text;  // the section as written
  QList<Token> tokens;
  bool general = false;        // General, "@" or empty: the value in General
  bool date = false;           // dates and times
  bool embedsGeneral = false;  // literal text around the word General
  bool fraction = false;       // fractions, shown in General
  DatePattern datePattern;
  DecimalPattern decimalPattern;
};

struct ParsedFormat {
  QList<ParsedSection> sections;
  // The last value shown and its text: a column often repeats a value (a day's orders share the date).
  double lastValue = std::numeric_limits<double>::quiet_NaN();
  bool lastDate1904 = false;
  QString lastText;
};

ParsedFormat parse(const QString &code) {
  ParsedFormat format;
  for (const QString &section : sections(code)) {
    ParsedSection parsed;
    parsed.text = section;
    const QString trimmed = section.trimmed();
    // Empty, General and "@" sections all show the value in General.
    parsed.general = trimmed.isEmpty() || trimmed.compare("General", Qt::CaseInsensitive) == 0 || trimmed == "@";
    parsed.tokens = tokenize(section);
    parsed.date = dateTokens(parsed.tokens);
    parsed.embedsGeneral = formatText(parsed.tokens).contains("General", Qt::CaseInsensitive);
    // Any "/" outside a code that has quotes marks a fraction; date sections are tested first, so
    // "yyyy/m/d" still formats as a date.
    parsed.fraction = section.contains('/') && !section.contains('"');
    if (parsed.date)
      parsed.datePattern = datePattern(parsed.tokens);
    else
      parsed.decimalPattern = decimalPattern(parsed.tokens);
    format.sections << parsed;
  }
  return format;
}

// A workbook uses a handful of codes for many cells: each is parsed once per thread.
ParsedFormat &parsedFormat(const QString &code) {
  // Per thread, so the cached entries and their last-value memo are never shared between threads.
  thread_local QHash<QString, ParsedFormat> cache;
  if (const auto found = cache.find(code); found != cache.end()) return *found;
  // Cleared whole once it reaches 1024 codes rather than evicting single entries.
  if (cache.size() >= 1024) cache.clear();
  return *cache.insert(code, parse(code));
}

QString formatParsed(double value, const ParsedFormat &format, bool date1904) {
  const QList<ParsedSection> &parts = format.sections;
  const ParsedSection *section = &parts[0];
  bool negativeSection = false;
  // A negative value uses a non-empty second section with its sign removed: "0;(0)" shows -5 as
  // "(5)". An empty second section leaves negatives on the first section.
  if (value < 0 && parts.size() >= 2 && !parts[1].text.isEmpty()) {
    section = &parts[1];
    negativeSection = true;
  } else if (value == 0 && parts.size() >= 3) {
    section = &parts[2];
  }
  if (section->general) return GeneralNumber(value);
  if (section->date) {
    // Negative serials and serials past the largest date are shown in General.
    if (value < 0 || value > 2958465) return GeneralNumber(value);  // beyond 9999-12-31: the sheet shows ####
    return formatDate(value, section->datePattern, date1904);
  }
  // The section's literal text is kept and the word General is replaced by the value: "General kg"
  // shows 3 as "3 kg".
  if (section->embedsGeneral) {
    QString shown = formatText(section->tokens);
    return shown.replace("General", GeneralNumber(negativeSection ? -value : value), Qt::CaseInsensitive);
  }
  if (section->fraction) return GeneralNumber(value);
  return formatDecimal(negativeSection ? -value : value, section->decimalPattern, negativeSection);
}

}  // namespace

QString FormatNumber(double value, const QString &code, bool date1904) {
  if (std::isnan(value) || std::isinf(value)) return QStringLiteral("#NUM!");
  // The reference points into the thread's cache, so the memo fields below are written straight
  // into the cached entry.
  ParsedFormat &format = parsedFormat(code);
  // The same bits: -0 and 0 may show differently.
  if (std::memcmp(&value, &format.lastValue, sizeof value) == 0 && date1904 == format.lastDate1904)
    return format.lastText;
  // Only the single most recent value is remembered per code, so alternating values are formatted
  // each time.
  format.lastText = formatParsed(value, format, date1904);
  format.lastValue = value;
  format.lastDate1904 = date1904;
  return format.lastText;
}

}  // namespace op::data
