/*
 * Parses stored "Key=Value" connection strings into ordered pairs, masks their password values,
 * and maps a stored registration onto a ResolvedSource. ResolveConnection parses the text once and
 * picks a builder by the Provider value: exact Qt driver names first, then provider prefixes. Each
 * builder reads the keys it needs into SqlSettings, or names a file to read instead.
 * ComposeConnection writes SqlSettings back in the Provider=… form that parse and qtDriverSource
 * read again, quoting values so they survive that round trip.
 */
#include "data/connection_string.h"

#include <QRegularExpression>

namespace op::data {
namespace {

// Reads a value starting at `i`: quoted up to its closing quote, else up to the next ";".
QString readValue(const QString &text, qsizetype &i) {
  while (i < text.size() && text[i].isSpace()) ++i;
  // A quoted value ends at a lone quote, and a doubled quote adds one quote, so 'a''b' gives a'b.
  // Text after the closing quote up to the next ";" is skipped, and `i` is left on that ";" or at
  // the end.
  if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
    const QChar quote = text[i++];
    QString value;
    while (i < text.size()) {
      if (text[i] != quote) {
        value += text[i++];
      } else if (i + 1 < text.size() && text[i + 1] == quote) {
        value += quote;
        i += 2;
      } else {
        ++i;
        break;
      }
    }
    while (i < text.size() && text[i] != ';') ++i;
    return value;
  }
  // An unquoted value runs to the next ";" and is trimmed. With no ";" left it takes the rest, and
  // `i` moves to the text's end, which ends parse's loop.
  const qsizetype end = text.indexOf(';', i);
  const QString value = text.mid(i, end < 0 ? -1 : end - i).trimmed();
  i = end < 0 ? text.size() : end;
  return value;
}

}  // namespace

ConnectionString ConnectionString::parse(const QString &text) {
  ConnectionString parsed;
  qsizetype i = 0;
  while (i < text.size()) {
    // Both searches start at `i`, so a ";" before the next "=" marks a piece without a key:
    // "A=1;junk;B=2" skips junk and yields A and B. When no "=" is left, parsing stops and any
    // trailing piece is dropped.
    const qsizetype eq = text.indexOf('=', i);
    const qsizetype semi = text.indexOf(';', i);
    if (eq < 0) break;
    if (semi >= 0 && semi < eq) {  // a piece without "=" is skipped
      i = semi + 1;
      continue;
    }
    const QString key = text.mid(i, eq - i).trimmed();
    i = eq + 1;
    const QString value = readValue(text, i);
    // A piece with an empty key such as "=x" is dropped. Duplicate keys are all kept in order, and
    // value() and contains() see only the first.
    if (!key.isEmpty()) parsed.pairs_.append({key, value});
    if (i < text.size() && text[i] == ';') ++i;
  }
  return parsed;
}

// Returns the value of the first pair whose key matches without regard to case, trimmed again so a
// quoted value with outer spaces also comes back trimmed.
QString ConnectionString::value(const QString &key) const {
  for (const auto &[k, v] : pairs_)
    if (k.compare(key, Qt::CaseInsensitive) == 0) return v.trimmed();
  return {};
}

bool ConnectionString::contains(const QString &key) const {
  for (const auto &pair : pairs_)
    if (pair.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString MaskPasswords(const QString &connection) {
  // Works on the text itself so everything but the password values stays as stored.
  static const QRegularExpression pattern(
      QStringLiteral(R"((^|[;"\s])((?:password|pwd|jet oledb:database password)\s*=\s*)("[^"]*"|'[^']*'|[^;"]*))"),
      QRegularExpression::CaseInsensitiveOption);
  QString masked = connection;
  qsizetype from = 0;
  QRegularExpressionMatch m;
  // Group 1 requires the key to start the text or follow ";", a quote or a space, so "MyPassword="
  // is left alone. Group 3 is the value with its quotes, so Password="a;b" becomes
  // Password=******. An empty value is replaced by nothing and stays as it was.
  while ((m = pattern.match(masked, from)).hasMatch()) {
    const QString replacement = m.captured(3).isEmpty() ? QString() : QStringLiteral("******");
    masked.replace(m.capturedStart(3), m.capturedLength(3), replacement);
    // The search resumes after the inserted text, so the stars are never matched again.
    from = m.capturedStart(3) + replacement.size();
    if (from >= masked.size()) break;
  }
  return masked;
}

namespace {

bool startsWithProvider(const QString &provider, const char *prefix) {
  return provider.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

ResolvedSource fileSource(const QString &path) {
  ResolvedSource r;
  r.kind = ResolvedSource::File;
  r.path = path.trimmed();
  return r;
}

ResolvedSource unsupported(const QString &why) {
  ResolvedSource r;
  r.error = why;
  return r;
}

ResolvedSource sqlSource(SqlSettings settings) {
  ResolvedSource r;
  r.kind = ResolvedSource::Sql;
  r.sql = std::move(settings);
  return r;
}

// Tries `keys` in the order given and returns the first non-empty value, or an empty string when
// none has one.
QString firstOf(const ConnectionString &c, std::initializer_list<const char *> keys) {
  for (const char *key : keys)
    if (const QString v = c.value(QLatin1String(key)); !v.isEmpty()) return v;
  return {};
}

// Returns -1 when Port is absent or not an integer; ComposeConnection writes a port only when it
// is above zero.
int portOf(const ConnectionString &c) {
  bool ok = false;
  const int port = c.value(QStringLiteral("Port")).toInt(&ok);
  return ok ? port : -1;
}

// Provider=QPSQL;Host=…;Port=…;Database=…;User ID=…;Password=… and the like.
ResolvedSource qtDriverSource(const QString &driver, const ConnectionString &c) {
  SqlSettings s;
  s.driver = driver;
  s.host = firstOf(c, {"Host", "Server"});
  s.port = portOf(c);
  s.user = firstOf(c, {"User ID", "User", "UID"});
  s.password = firstOf(c, {"Password", "PWD"});
  s.options = c.value(QStringLiteral("Options"));
  // For QODBC, the remaining pairs (UID and PWD included) are joined back into the ODBC string,
  // with values written as parsed and without quotes.
  if (driver == "QODBC") {
    // Everything but the provider is the ODBC connection string.
    QStringList parts;
    for (const auto &[k, v] : c.pairs())
      if (k.compare("Provider", Qt::CaseInsensitive) != 0 && k.compare("User ID", Qt::CaseInsensitive) != 0 &&
          k.compare("Password", Qt::CaseInsensitive) != 0)
        parts << k + "=" + v;
    s.database = parts.join(';');
  } else {
    // Database is preferred over Data Source and Initial Catalog. A QSQLITE string from
    // ComposeConnection keeps its file under Data Source.
    s.database = firstOf(c, {"Database", "Data Source", "Initial Catalog"});
  }
  return sqlSource(s);
}

ResolvedSource jetSource(const ConnectionString &c) {
  const QString file = c.value(QStringLiteral("Data Source"));
  // Jet/ACE with Excel in its extended properties reads the workbook named by Data Source.
  // Otherwise the file is opened through the MDBTools ODBC driver, using the Jet database
  // password.
  if (c.value(QStringLiteral("Extended Properties")).contains(QStringLiteral("Excel"), Qt::CaseInsensitive))
    return fileSource(file);
  SqlSettings s;
  s.driver = QStringLiteral("QODBC");
  s.database = QStringLiteral("Driver={MDBTools};DBQ=%1;").arg(file);
  s.password = c.value(QStringLiteral("Jet OLEDB:Database Password"));
  return sqlSource(s);
}

ResolvedSource odbcSource(const ConnectionString &c) {
  // The ODBC connection is inside the extended properties (or, written by hand, beside the provider).
  const QString inner = c.value(QStringLiteral("Extended Properties"));
  // When Extended Properties is empty, the outer pairs are read instead, so `source` refers to
  // either `c` or `odbc`; both live until the function returns.
  const ConnectionString odbc = ConnectionString::parse(inner.isEmpty() ? QString() : inner);
  const ConnectionString &source = inner.isEmpty() ? c : odbc;
  const QString dsn = source.value(QStringLiteral("DSN"));
  const QString dbq = source.value(QStringLiteral("DBQ"));
  // An Excel DSN with a DBQ file reads that file directly. For the ODBC case, user and password
  // still come from the outer string.
  if (dsn.contains(QStringLiteral("Excel"), Qt::CaseInsensitive) && !dbq.isEmpty()) return fileSource(dbq);
  SqlSettings s;
  s.driver = QStringLiteral("QODBC");
  QStringList parts;
  for (const auto &[k, v] : source.pairs())
    if (k.compare("Provider", Qt::CaseInsensitive) != 0 && k.compare("Persist Security Info", Qt::CaseInsensitive) != 0)
      parts << k + "=" + v;
  s.database = parts.join(';');
  s.user = firstOf(c, {"User ID", "UID"});
  s.password = firstOf(c, {"Password", "PWD"});
  return sqlSource(s);
}

ResolvedSource sqlServerSource(const ConnectionString &c) {
  SqlSettings s;
  s.driver = QStringLiteral("QODBC");
  QString server = c.value(QStringLiteral("Data Source"));
  QString port = QStringLiteral("1433");
  // Data Source may carry the port after a comma, so "db1,1444" gives server db1 and port 1444.
  // Without a comma, or with the comma first, the port stays 1433.
  if (const qsizetype comma = server.indexOf(','); comma > 0) {
    port = server.mid(comma + 1).trimmed();
    server = server.left(comma).trimmed();
  }
  s.database = QStringLiteral("Driver={FreeTDS};Server=%1;Port=%2;Database=%3;TDS_Version=7.3;")
                   .arg(server, port, c.value(QStringLiteral("Initial Catalog")));
  s.user = c.value(QStringLiteral("User ID"));
  s.password = c.value(QStringLiteral("Password"));
  return sqlSource(s);
}

}  // namespace

ResolvedSource ResolveConnection(const QString &bindValue, int bindType) {
  const QString text = bindValue.trimmed();
  if (text.isEmpty()) return unsupported(QStringLiteral("数据库连接参数为空"));
  const ConnectionString c = ConnectionString::parse(text);
  const QString provider = c.value(QStringLiteral("Provider"));
  if (provider.isEmpty()) {
    // Without a Provider, a type-0 registration or text with no "=" is taken as a file path.
    // Anything else is refused, with passwords masked in the message.
    if (bindType == 0 || !text.contains('=')) return fileSource(text);
    return unsupported(QStringLiteral("连接参数中没有 Provider: %1").arg(MaskPasswords(text)));
  }
  // Exact Qt driver names are matched first without regard to case, and the driver is passed on in
  // upper case from this list. The remaining providers match by prefix, so a suffix after the
  // listed name is accepted.
  for (const char *driver : {"QPSQL", "QMYSQL", "QSQLITE", "QIBASE", "QODBC"})
    if (provider.compare(QLatin1String(driver), Qt::CaseInsensitive) == 0)
      return qtDriverSource(QLatin1String(driver), c);
  if (startsWithProvider(provider, "Microsoft.Jet.OLEDB") || startsWithProvider(provider, "Microsoft.ACE.OLEDB"))
    return jetSource(c);
  if (startsWithProvider(provider, "MSDASQL")) return odbcSource(c);
  if (startsWithProvider(provider, "SQLOLEDB") || startsWithProvider(provider, "SQLNCLI") ||
      startsWithProvider(provider, "MSOLEDBSQL"))
    return sqlServerSource(c);
  if (startsWithProvider(provider, "MSDAORA") || startsWithProvider(provider, "OraOLEDB"))
    return unsupported(QStringLiteral("不支持 Oracle 数据源 (Provider=%1)").arg(provider));
  return unsupported(QStringLiteral("不支持的数据源 (Provider=%1)").arg(provider));
}

QString ComposeConnection(const SqlSettings &s) {
  const auto quoted = [](const QString &v) {
    // Values holding ";", a quote or outer spaces are wrapped in double quotes with inner quotes
    // doubled, matching readValue: a;b becomes "a;b", and a"b becomes "a""b".
    if (!v.contains(';') && !v.contains('"') && !v.contains('\'') && v == v.trimmed()) return v;
    return QStringLiteral("\"%1\"").arg(QString(v).replace('"', QStringLiteral("\"\"")));
  };
  QStringList parts{QStringLiteral("Provider=") + s.driver};
  if (s.driver == "QODBC") {
    // The QODBC database is already an ODBC connection string, so it is appended as it stands.
    parts << s.database;
  } else if (s.driver == "QSQLITE") {
    parts << QStringLiteral("Data Source=") + quoted(s.database);
  } else {
    if (!s.host.isEmpty()) parts << QStringLiteral("Host=") + quoted(s.host);
    // Host and port are left out when unset; parse then gives an empty host, and portOf gives -1.
    if (s.port > 0) parts << QStringLiteral("Port=%1").arg(s.port);
    parts << QStringLiteral("Database=") + quoted(s.database);
  }
  if (!s.user.isEmpty()) parts << QStringLiteral("User ID=") + quoted(s.user);
  if (!s.password.isEmpty()) parts << QStringLiteral("Password=") + quoted(s.password);
  return parts.join(';');
}

}  // namespace op::data
