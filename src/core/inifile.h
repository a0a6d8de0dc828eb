#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace op {

// A Windows profile file (INI): sections and keys compared case-insensitively, values trimmed.
// Lines other than the one being written keep their bytes and line breaks (bytes that are not valid
// code page 936 included); lines written get CR LF. A file with a UTF-8 byte order mark stays UTF-8.
// A missing or unreadable file reads as empty; integers that do not parse give the default.
// A file that is not text (UTF-16, NUL bytes) reads as empty; the first write renames it to "<name>.bad",
// starts a fresh file and tells the user.
class IniFile {
 public:
  explicit IniFile(QString path);

  QString path() const { return path_; }
  QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
  int readInteger(const QString &section, const QString &key, int defaultValue) const;
  bool hasKey(const QString &section, const QString &key) const;

  // Each write goes to the file at once, like the platform's profile functions; false when it cannot be written.
  bool writeString(const QString &section, const QString &key, const QString &value);
  bool writeInteger(const QString &section, const QString &key, int value);

 private:
  struct Line {
    QString text;
    QByteArray bytes;      // as read, or as encoded when written
    QByteArray lineBreak;  // "\r\n", "\n", "\r", or empty for a last line without one
  };

  void load();
  bool setAsideIfNotText();
  bool save();
  Line encodedLine(const QString &text, const QByteArray &lineBreak) const;
  // Index of the section header line, or -1.
  int findSection(const QString &section) const;
  // Index of the key line inside the section starting at `header`, or -1.
  int findKey(int header, const QString &key) const;
  int sectionEnd(int header) const;

  QString path_;
  QList<Line> lines_;
  QByteArray byteOrderMark_;  // UTF-8's, when the file had one
  bool notText_ = false;
};

}  // namespace op
