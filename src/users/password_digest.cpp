/*
 * Produces the two stored forms of a password: the unsalted MD5 digest older rows carry, and a
 * salted PBKDF2 key string. makePasswordKey writes scheme, iteration count, salt and key joined by
 * '$'. passwordKeyMatches splits those four fields back out, checks their bounds, derives the key
 * again from the typed password and compares the two.
 */
#include "users/password_digest.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace op::users {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// This caps the count taken from a stored key, so a key claiming 2000000000 rounds is refused
// before any derivation.
constexpr int kMaxIterations = 10'000'000;

QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                            kKeyBytes);
}

// Compares without stopping at the first difference, so the time taken tells nothing about the key.
bool sameBytes(const QByteArray &a, const QByteArray &b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

QString legacyPasswordDigest(const QString &password) {
  // This takes the raw UTF-16 units in host byte order, two bytes per character.
  const QByteArray utf16(reinterpret_cast<const char *>(password.utf16()), password.size() * 2);
  QByteArray littleEndian = utf16;
  // On big-endian hosts each byte pair is swapped, so the bytes hashed are UTF-16LE on every
  // platform.
  if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
    for (qsizetype i = 0; i + 1 < littleEndian.size(); i += 2) std::swap(littleEndian[i], littleEndian[i + 1]);
  // left(size) keeps n bytes out of 2n: for "abcdef" these are a,0,b,0,c,0.
  return QString::fromLatin1(
      QCryptographicHash::hash(littleEndian.left(password.size()), QCryptographicHash::Md5).toHex());
}

QString makePasswordKey(const QString &password, const QByteArray &salt, int iterations) {
  return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                     QString::fromLatin1(deriveKey(password, salt, iterations).toBase64())}
      .join(QLatin1Char('$'));
}

QString makePasswordKey(const QString &password) {
  // Four 32-bit words from the system generator give the 16-byte salt.
  quint32 words[kSaltBytes / 4];
  QRandomGenerator::system()->fillRange(words);
  const QByteArray salt(reinterpret_cast<const char *>(words), sizeof words);
  return makePasswordKey(password, salt, kIterations);
}

bool passwordKeyMatches(const QString &key, const QString &password) {
  const QStringList parts = key.split(QLatin1Char('$'));
  // Base64 never contains '$', so a valid key splits into exactly four parts; an empty string or a
  // bare hex digest gives one.
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  bool numeric = false;
  const int iterations = parts[1].toInt(&numeric);
  if (!numeric || iterations < 1 || iterations > kMaxIterations) return false;
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
  // The stored key must decode to exactly 32 bytes; a truncated field such as "Eg+2" gives 3 bytes
  // and fails.
  if (salt.isEmpty() || expected.size() != kKeyBytes) return false;
  return sameBytes(deriveKey(password, salt, iterations), expected);
}

}  // namespace op::users
