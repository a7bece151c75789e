/*
 * Runs an AuthRepository against a real backend process and checks what its futures deliver:
 * success, a refusal as AuthRepositoryException, or the client's own exception unchanged. Each
 * test starts the process through startBackend, which also builds the client and the repository on
 * the URL it reports, then waits for the future and sorts its outcome with failureKind and
 * failureText. The session file sits in one temporary folder shared by all tests, so cleanup has
 * to delete it between them.
 */
#include "backend/backend_client.h"
#include "backend/backend_exception.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/auth_repository_exception.h"
#include "tools/dev_backend_process.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using warmika::test::DevBackendProcess;
using warmika::test::exceptionOf;
using warmika::test::failureText;

namespace {

// Milliseconds for each QTRY wait, which keeps the event loop running so that the futures can
// finish.
constexpr int kWait = 15000;

enum class Failure { None, Auth, Other };

// A stored exception can only be told apart by rethrowing it, so the catch clauses do the sorting;
// a future without one gives None.
template <typename T>
Failure failureKind(const QFuture<T> &future)
{
    const std::exception_ptr failure = exceptionOf(future);
    if (!failure)
        return Failure::None;
    try {
        std::rethrow_exception(failure);
    } catch (const AuthRepositoryException &) {
        return Failure::Auth;
    } catch (...) {
        return Failure::Other;
    }
}

} // namespace

class TestAuthRepository : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the repository goes before the client it was built
    // on, and both before the folder and the process.
    DevBackendProcess m_backend;
    QTemporaryDir m_config;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<AuthRepository> m_repository;

    QString sessionFile() const { return m_config.filePath(u"session.json"_s); }

    void startBackend(const QStringList &args)
    {
        // The demo account is added to every start, so the sign-in tests have one whatever other
        // arguments they pass.
        QVERIFY2(m_backend.start(
                     args + QStringList{u"--demo-account"_s, u"pemilik@warmika.test:rahasia123"_s}),
                 qPrintable(m_backend.errorText()));
        makeRepository(m_backend.url());
    }

    void makeRepository(const QString &url)
    {
        // The old repository was built on the old client, so it goes first; assigning m_client
        // then destroys that client.
        m_repository.reset();
        m_client = std::make_unique<BackendClient>(
            BackendClient::Options{url, m_backend.anonKey(), sessionFile(), 10000});
        m_repository = std::make_unique<AuthRepository>(*m_client);
    }

    // Reads the metadata from the session file on disk, not through the repository. A missing file
    // or key gives an empty object, which matches neither row of signUpMetadata.
    QJsonObject storedUserMetadata() const
    {
        QFile file(sessionFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll())
            .object()
            .value(u"user"_s)
            .toObject()
            .value(u"user_metadata"_s)
            .toObject();
    }

private Q_SLOTS:
    // Runs after every data row too, so each row starts with a new process and no stored session.
    void cleanup()
    {
        m_repository.reset();
        m_client.reset();
        m_backend.stop();
        QFile::remove(sessionFile());
    }

    void refusalsBecomeAuthRepositoryException_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << u"salah"_s << u"Invalid login credentials"_s;
        QTest::newRow("one character") << u"x"_s << u"Invalid login credentials"_s;
    }

    void refusalsBecomeAuthRepositoryException()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        startBackend({});
        auto future = m_repository->signIn(u"pemilik@warmika.test"_s, password);
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), kWait);
        QCOMPARE(failureKind(future), Failure::Auth);
        QCOMPARE(failureText(future), message);
        QCOMPARE(m_repository->currentUserId(), std::nullopt);
    }

    void networkFailuresPassThrough()
    {
        startBackend({});
        // The URL is taken from a running backend that is then stopped, so the rebuilt client
        // calls an address where that process no longer answers.
        const QString url = m_backend.url();
        m_backend.stop();
        makeRepository(url);
        auto future = m_repository->signIn(u"pemilik@warmika.test"_s, u"rahasia123"_s);
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), kWait);
        QCOMPARE(failureKind(future), Failure::Other);
        try {
            // The check for Failure::Other above has already returned if there was no exception,
            // so the pointer is not null here.
            std::rethrow_exception(exceptionOf(future));
        } catch (const BackendException &e) {
            QVERIFY(e.isRetryable());
        } catch (...) {
            QFAIL("not the client's own failure");
        }
    }

    void signInAndOut()
    {
        startBackend({});
        auto signIn = m_repository->signIn(u"pemilik@warmika.test"_s, u"rahasia123"_s);
        QTRY_VERIFY_WITH_TIMEOUT(signIn.isFinished(), kWait);
        QCOMPARE(failureText(signIn), QString());
        QVERIFY(m_repository->currentUserId());

        auto signOut = m_repository->signOut();
        QTRY_VERIFY_WITH_TIMEOUT(signOut.isFinished(), kWait);
        QCOMPARE(failureText(signOut), QString());
        QCOMPARE(m_repository->currentUserId(), std::nullopt);
    }

    void signUpMetadata_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QJsonObject>("metadata");
        QTest::newRow("with phone")
            << u"081234567890"_s
            << QJsonObject{{u"full_name"_s, u"Sari Dewi"_s}, {u"phone"_s, u"081234567890"_s}};
        // The whole object is compared, so a "phone" key with an empty value would fail this row.
        QTest::newRow("without phone")
            << QString() << QJsonObject{{u"full_name"_s, u"Sari Dewi"_s}};
    }

    void signUpMetadata()
    {
        QFETCH(QString, phone);
        QFETCH(QJsonObject, metadata);
        startBackend({u"--autoconfirm"_s});
        auto signUp =
            m_repository->signUp(u"sari@warmika.test"_s, u"Sari Dewi"_s, u"rahasia123"_s, phone);
        QTRY_VERIFY_WITH_TIMEOUT(signUp.isFinished(), kWait);
        QCOMPARE(failureText(signUp), QString());
        // Signing up leaves nobody signed in, even with --autoconfirm; the sign-in that follows is
        // what puts the user's metadata in the session file.
        QCOMPARE(m_repository->currentUserId(), std::nullopt);

        auto signIn = m_repository->signIn(u"sari@warmika.test"_s, u"rahasia123"_s);
        QTRY_VERIFY_WITH_TIMEOUT(signIn.isFinished(), kWait);
        QCOMPARE(failureText(signIn), QString());
        QCOMPARE(storedUserMetadata(), metadata);
    }

    void signUpRefusal()
    {
        startBackend({});
        // Five characters, one short of the six the message asks for.
        auto signUp = m_repository->signUp(u"sari@warmika.test"_s, u"Sari"_s, u"12345"_s, {});
        QTRY_VERIFY_WITH_TIMEOUT(signUp.isFinished(), kWait);
        QCOMPARE(failureKind(signUp), Failure::Auth);
        QCOMPARE(failureText(signUp), u"Password should be at least 6 characters."_s);
    }

    void resetPassword()
    {
        startBackend({});
        auto reset = m_repository->resetPassword(u"pemilik@warmika.test"_s);
        QTRY_VERIFY_WITH_TIMEOUT(reset.isFinished(), kWait);
        QCOMPARE(failureText(reset), QString());
        // Success alone would not show that anything was sent, so the backend is asked for the
        // recovery link itself.
        QVERIFY(!m_backend.latestLink(u"pemilik@warmika.test"_s, u"recovery"_s).isEmpty());

        auto invalid = m_repository->resetPassword(u"bukan-email"_s);
        QTRY_VERIFY_WITH_TIMEOUT(invalid.isFinished(), kWait);
        QCOMPARE(failureKind(invalid), Failure::Auth);
    }
};

QTEST_GUILESS_MAIN(TestAuthRepository)
#include "tst_auth_repository.moc"
