#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace warmika {

class BackendClient;

// The owner's account on the hosted backend. A refusal of the authentication
// service arrives as AuthRepositoryException with the service's message; any
// other failure (no network, an unreadable reply) passes through unchanged.
class AuthRepository
{
public:
    explicit AuthRepository(BackendClient &client)
        : m_client(client)
    {
    }

    QFuture<void> signIn(const QString &email, const QString &password);
    // The metadata carries full_name and, only when given, phone.
    QFuture<void> signUp(const QString &email, const QString &fullName, const QString &password,
                         const QString &phone);
    // Asks for a reset e-mail, without a redirect address.
    QFuture<void> resetPassword(const QString &email);
    QFuture<void> signOut();
    // No backend call.
    std::optional<QString> currentUserId() const;

private:
    BackendClient &m_client;
};

} // namespace warmika
