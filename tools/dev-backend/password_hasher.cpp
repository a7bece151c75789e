/*
 * Turns a password into a self-describing string and checks a password against one. Both
 * directions go through derive, so they agree on digest, UTF-8 encoding and key length.
 */
#include "password_hasher.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

constexpr int kKeyLength = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyLength);
}

} // namespace

QString PasswordHasher::hash(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Fills in 32-bit words: 16 / 4 = 4. A salt size that isn't a multiple of 4 would leave its
    // last bytes uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          salt.size() / int(sizeof(quint32)));
    const QByteArray key = derive(password, salt, kIterations);
    // Base64 has no '$', so verify's split gives exactly four parts.
    return u"pbkdf2-sha256$%1$%2$%3"_s.arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool PasswordHasher::verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256"_s)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // toInt clears ok on non-numeric or overflowing text.
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, salt, iterations);
    // Rejects stored keys that aren't 32 bytes and keeps expected[i] in range below.
    if (actual.size() != expected.size())
        return false;
    unsigned char diff = 0;
    // ORs every byte difference together without an early exit, so the time doesn't show where the
    // first mismatch is.
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

} // namespace warmika::devbackend
