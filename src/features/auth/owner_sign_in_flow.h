#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <functional>
#include <optional>

namespace warmika {

class AppContext;

// The owner's sign-in on this computer, after the service accepted the
// password: the first owner is recorded; a different owner must confirm that
// the old shop's data is wiped, and is signed out again when they do not.
// Ends by marking the computer set up, which turns the gate to the user
// selection.
class OwnerSignInFlow : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { SignedIn, SwitchRefused };
    // Asks whether a different owner may wipe the old data; anything but yes is no.
    using ConfirmSwitch = std::function<QFuture<bool>()>;

    // Failures (the service's refusal, no network, a local write) arrive as the
    // future's exception; nothing after the failed step runs.
    static QFuture<Outcome> run(AppContext &context, const QString &email, const QString &password,
                                ConfirmSwitch confirmSwitch);

private:
    OwnerSignInFlow(AppContext &context, ConfirmSwitch confirmSwitch);

    void start(const QString &email, const QString &password);
    void compareOwners(const std::optional<QString> &newId);
    void markSetUp();
    void refuseSwitch();
    void finish(Outcome outcome);
    void fail(std::exception_ptr error);
    // Runs the step after `future`, or fails the flow with its failure.
    template <typename T, typename Next>
    void then(QFuture<T> future, Next next);

    AppContext &m_context;
    ConfirmSwitch m_confirmSwitch;
    QPromise<Outcome> m_promise;
};

} // namespace warmika
