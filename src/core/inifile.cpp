/*
 * Holds a profile file as a list of lines. Each line keeps its decoded text for lookups next to
 * the exact bytes and line break it was read with, so a save rewrites only the lines that a write
 * replaced or added. Loading picks the encoding once: a UTF-8 byte order mark means UTF-8 for
 * every line, and otherwise code page 936 is used. A file that looks like UTF-16 or holds a NUL
 * byte is flagged and left unparsed. Each lookup walks the lines again, and each write edits the
 * list and saves through QSaveFile.
 */
#include "core/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/codepage936.h"
#include "core/messagesink.h"

namespace op {
namespace {

bool isSectionLine(const QString &line, QString *name = nullptr) {
  const QString t = line.trimmed();
  // A header needs '[' and ']' after trimming; text after ']' is ignored, and "[db" alone is no
  // header.
  if (!t.startsWith('[')) return false;
  const int close = t.indexOf(']');
  if (close < 0) return false;
  if (name) *name = t.mid(1, close - 1).trimmed();
  return true;
}

bool keyOfLine(const QString &line, QString *key, QString *value) {
  const QString t = line.trimmed();
  // Blank lines, ';' comments and lines without '=' are never keys.
  if (t.isEmpty() || t.startsWith(';')) return false;
  const int eq = t.indexOf('=');
  if (eq < 0) return false;
  *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1).trimmed();
  return true;
}

// Profile strings may be quoted; the quotes are not part of the value.
QString unquote(const QString &value) {
  // Only a matching pair of quotes of the same kind is removed.
  if (value.size() >= 2 &&
      ((value.startsWith('"') && value.endsWith('"')) || (value.startsWith('\'') && value.endsWith('\''))))
    return value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
  // The file is read once here; later changes made to it on disk are not seen.
  load();
}

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// UTF-16 and UTF-32 texts, with or without a byte order mark, hold NUL bytes; so do binary files.
bool isText(const QByteArray &bytes) {
  // A UTF-32 file in little-endian order also starts with FF FE and is caught here.
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return false;
  return !bytes.contains('\0');
}

}  // namespace

void IniFile::load() {
  lines_.clear();
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return;
  QByteArray bytes = file.readAll();
  if (!isText(bytes)) {
    notText_ = true;
    return;
  }
  if (bytes.startsWith(kUtf8Mark)) {
    byteOrderMark_ = kUtf8Mark;
    bytes.remove(0, kUtf8Mark.size());
  }
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    Line line;
    line.bytes = bytes.mid(start, end - start);
    // The text serves only for matching; save writes the original bytes.
    line.text = byteOrderMark_.isEmpty() ? cp936::decode(line.bytes) : QString::fromUtf8(line.bytes);
    qsizetype next = end;
    // CR LF, LF or a lone CR each count as one line break.
    if (next < bytes.size() && bytes[next] == '\r') ++next;
    if (next < bytes.size() && bytes[next] == '\n') ++next;
    line.lineBreak = bytes.mid(end, next - end);
    lines_.append(line);
    start = next;
  }
}

IniFile::Line IniFile::encodedLine(const QString &text, const QByteArray &lineBreak) const {
  Line line;
  line.text = text;
  line.bytes = byteOrderMark_.isEmpty() ? cp936::encode(text) : text.toUtf8();
  // New lines, and replaced lines without a break, get CR LF.
  line.lineBreak = lineBreak.isEmpty() ? QByteArray("\r\n") : lineBreak;
  return line;
}

// Keeps what the user had under "<name>.bad" before a fresh file replaces a file that is not text.
bool IniFile::setAsideIfNotText() {
  if (!notText_) return true;
  const QString setAside = path_ + QStringLiteral(".bad");
  // Any earlier ".bad" file is removed so that the rename can succeed.
  QFile::remove(setAside);
  // If the rename fails, the flag stays set and save returns false, so a later write tries again.
  if (QFile::exists(path_) && !QFile::rename(path_, setAside)) return false;
  // Clearing the flag makes the notice appear once, and later saves write normally.
  notText_ = false;
  const QString name = QFileInfo(path_).fileName();
  showNotice(QStringLiteral("%1 不是文本文件, 无法读取其中的设置。\r\n原文件已改名为 %2, 已建立新的 %1。")
                 .arg(name, QFileInfo(setAside).fileName()));
  return true;
}

bool IniFile::save() {
  if (!setAsideIfNotText()) return false;
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray out = byteOrderMark_;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const Line &line = lines_[i];
    out += line.bytes;
    // A last line without a break keeps it that way; lines added after it need one.
    out += !line.lineBreak.isEmpty() || i + 1 == lines_.size() ? line.lineBreak : QByteArray("\r\n");
  }
  // A short write cancels, and the file on disk stays as it was.
  if (file.write(out) != out.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

int IniFile::findSection(const QString &section) const {
  QString name;
  for (int i = 0; i < lines_.size(); ++i)
    if (isSectionLine(lines_[i].text, &name) && name.compare(section.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int IniFile::sectionEnd(int header) const {
  int i = header + 1;
  while (i < lines_.size() && !isSectionLine(lines_[i].text)) ++i;
  return i;
}

int IniFile::findKey(int header, const QString &key) const {
  const int end = sectionEnd(header);
  QString name;
  for (int i = header + 1; i < end; ++i)
    if (keyOfLine(lines_[i].text, &name, nullptr) && name.compare(key.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool IniFile::hasKey(const QString &section, const QString &key) const {
  const int header = findSection(section);
  return header >= 0 && findKey(header, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const {
  const int header = findSection(section);
  if (header < 0) return defaultValue;
  const int line = findKey(header, key);
  if (line < 0) return defaultValue;
  QString name, value;
  keyOfLine(lines_[line].text, &name, &value);
  // The value is trimmed and then unquoted, so " 'a b' " reads as "a b".
  return unquote(value);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
  const QString text = readString(section, key, QString());
  if (text.isEmpty()) return defaultValue;
  // Like the platform: the leading signed decimal digits count, the rest is ignored.
  int i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const int digitsStart = i;
  while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
  if (i == digitsStart) return defaultValue;
  bool ok = false;
  const int value = text.left(i).toInt(&ok);
  // Digits that overflow int make toInt fail, which gives the default.
  return ok ? value : defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value) {
  // The key and value are written as given, with no spaces or quotes, so "ExcelType = 2" becomes
  // "EXCELTYPE=3".
  const QString entry = key + "=" + value;
  int header = findSection(section);
  if (header < 0) {
    // A missing section is appended at the end of the file with its one key.
    lines_ << encodedLine("[" + section + "]", {}) << encodedLine(entry, {});
    return save();
  }
  const int line = findKey(header, key);
  if (line >= 0) {
    // The replaced line keeps its own line break.
    lines_[line] = encodedLine(entry, lines_[line].lineBreak);
  } else {
    int end = sectionEnd(header);
    while (end > header + 1 && lines_[end - 1].text.trimmed().isEmpty()) --end;
    lines_.insert(end, encodedLine(entry, {}));
  }
  return save();
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value) {
  return writeString(section, key, QString::number(value));
}

}  // namespace op
