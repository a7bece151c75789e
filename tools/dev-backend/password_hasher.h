/*
 * Stateless password hashing and checking around one stored string format.
 */
#pragma once

#include <QByteArray>
#include <QString>

namespace warmika::devbackend {

// Salted PBKDF2-SHA256, kept as "pbkdf2-sha256$<iterations>$<salt>$<hash>".
class PasswordHasher
{
public:
    // Used for new hashes only; verify reads the count from the stored string.
    static constexpr int kIterations = 100000;

    static QString hash(const QString &password);
    static bool verify(const QString &password, const QString &stored);
};

} // namespace warmika::devbackend
