/*
 * Forwards the owner's account operations to the backend client and gives the service's refusals
 * this repository's own error type. Each asynchronous operation wraps the client's future in the
 * same guard, while the user id is read directly.
 */
#include "data/repositories/auth_repository.h"

#include "backend/auth_exception.h"
#include "backend/backend_client.h"
#include "core/guarded_future.h"
#include "data/repositories/auth_repository_exception.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Re-raises the service's refusals as this repository's own error; everything
// else goes through as it came.
QFuture<void> guard(BackendClient &client, QFuture<void> future)
{
    // The handler throws instead of returning, so a refused operation still ends as a failure,
    // with the message unchanged.
    return guarded::recover<AuthException>(std::move(future), &client, [](const AuthException &e) {
        throw AuthRepositoryException(e.message());
    });
}

} // namespace

QFuture<void> AuthRepository::signIn(const QString &email, const QString &password)
{
    return guard(m_client, m_client.signInWithPassword(email, password));
}

QFuture<void> AuthRepository::signUp(const QString &email, const QString &fullName,
                                     const QString &password, const QString &phone)
{
    QJsonObject metadata{{u"full_name"_s, fullName}};
    // An empty phone leaves the key out altogether, so the metadata then holds full_name alone.
    if (!phone.isEmpty())
        metadata.insert(u"phone"_s, phone);
    return guard(m_client, m_client.signUp(email, password, metadata));
}

QFuture<void> AuthRepository::resetPassword(const QString &email)
{
    return guard(m_client, m_client.resetPasswordForEmail(email));
}

QFuture<void> AuthRepository::signOut()
{
    return guard(m_client, m_client.signOut());
}

std::optional<QString> AuthRepository::currentUserId() const
{
    return m_client.currentUserId();
}

} // namespace warmika
