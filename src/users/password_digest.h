#pragma once

#include <QByteArray>
#include <QString>

namespace op::users {

// The password of every new user until it is changed.
inline const QString kDefaultPassword = QStringLiteral("482913");

// USERPASSWORD as stored rows and other programs sharing the database expect it: MD5 over the first n bytes
// of the password's UTF-16LE text, n being its number of characters, as 32 lower-case hexadecimal digits.
// For an ASCII password this covers only its first half, so it is never what a sign-in relies on alone.
QString legacyPasswordDigest(const QString &password);

// PASSWORDKEY: PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes with a random 16-byte salt, written as
// "pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and key in Base64).
QString makePasswordKey(const QString &password);
QString makePasswordKey(const QString &password, const QByteArray &salt, int iterations);
// True when `key` is a well-formed PASSWORDKEY made from `password`.
bool passwordKeyMatches(const QString &key, const QString &password);

}  // namespace op::users
