/*
 * Carries one sign-in attempt through asynchronous steps on a heap object that nobody else holds.
 * After the password is accepted, the new account's id is compared with the stored owner; the
 * paths meet again at marking the device, except a refused switch, which signs out. Every attempt
 * that settles does so through finish() or fail(), which also schedule the object's deletion.
 */
#include "features/auth/owner_sign_in_flow.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/settings_repository.h"

namespace warmika {

// The flow object owns its own steps and deletes itself only once its promise
// is settled, so a step never runs without it.
template <typename T, typename Next>
void OwnerSignInFlow::then(QFuture<T> future, Next next)
{
    // The failure handler hangs on the step's own future, so one handler covers both the incoming
    // future and whatever the step throws.
    const auto step = guarded::then(future, this, std::move(next));
    guarded::onFailed(step, this, [this](std::exception_ptr error) { fail(error); });
}

OwnerSignInFlow::OwnerSignInFlow(AppContext &context, ConfirmSwitch confirmSwitch)
    : m_context(context)
    , m_confirmSwitch(std::move(confirmSwitch))
{
    m_promise.start();
}

QFuture<OwnerSignInFlow::Outcome> OwnerSignInFlow::run(AppContext &context, const QString &email,
                                                       const QString &password,
                                                       ConfirmSwitch confirmSwitch)
{
    auto *flow = new OwnerSignInFlow(context, std::move(confirmSwitch));
    // Taken before the first step, because the flow deletes itself and must not be touched once it
    // is running.
    QFuture<Outcome> future = flow->m_promise.future();
    flow->start(email, password);
    return future;
}

void OwnerSignInFlow::start(const QString &email, const QString &password)
{
    // The id is read inside the step, when signIn() has succeeded and the current user is the new
    // one.
    then(m_context.authRepository().signIn(email, password),
         [this] { compareOwners(m_context.authRepository().currentUserId()); });
}

void OwnerSignInFlow::compareOwners(const std::optional<QString> &newId)
{
    then(m_context.settingsRepository().ownerUserId(),
         [this, newId](const std::optional<QString> &storedId) {
             // An emptied setting counts as no owner yet.
             const std::optional<QString> oldId =
                 storedId && !storedId->isEmpty() ? storedId : std::nullopt;
             SettingsRepository &settings = m_context.settingsRepository();
             // With "A" stored, signing in as "B" asks first, while "A" again goes straight to
             // markSetUp(). With nothing stored, "B" is recorded without a question. A missing new
             // id also ends in the last branch and leaves the stored owner as it is.
             if (newId && oldId && *newId != *oldId) {
                 then(m_confirmSwitch(), [this, newId](bool yes) {
                     if (!yes) {
                         refuseSwitch();
                         return;
                     }
                     // The device is marked only after the wipe succeeded, so a failed wipe never
                     // ends as a completed sign-in.
                     then(m_context.settingsRepository().wipeForNewOwner(*newId),
                          [this] { markSetUp(); });
                 });
             } else if (newId && !oldId) {
                 then(settings.setOwnerUserId(*newId), [this] { markSetUp(); });
             } else {
                 markSetUp();
             }
         });
}

void OwnerSignInFlow::refuseSwitch()
{
    // The new account goes again; nothing on this computer changed.
    then(m_context.authRepository().signOut(), [this] { finish(Outcome::SwitchRefused); });
}

void OwnerSignInFlow::markSetUp()
{
    then(m_context.settingsRepository().markDeviceSetup(), [this] {
        // Only after the flag is written, or the gate could read the old value again.
        m_context.deviceSetup().markStale();
        finish(Outcome::SignedIn);
    });
}

void OwnerSignInFlow::finish(Outcome outcome)
{
    // The result must go in before finish(), since a finished promise takes no more results.
    // Deletion is deferred because this runs inside a step that belongs to the object.
    m_promise.addResult(outcome);
    m_promise.finish();
    deleteLater();
}

void OwnerSignInFlow::fail(std::exception_ptr error)
{
    m_promise.setException(error);
    m_promise.finish();
    deleteLater();
}

} // namespace warmika
