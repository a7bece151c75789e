#include "core/guarded_future.h"
#include "support/await_future.h"

#include <QObject>
#include <QPromise>
#include <QTest>
#include <QThread>

#include <memory>
#include <stdexcept>

using namespace warmika;
using namespace warmika::test;

namespace {

// A future that ends when the test says so.
template <typename T>
struct Pending
{
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
    Pending() { promise->start(); }
    QFuture<T> future() const { return promise->future(); }
    void finish(T value)
    {
        promise->addResult(std::move(value));
        promise->finish();
    }
    void fail(const char *text)
    {
        promise->setException(std::make_exception_ptr(std::runtime_error(text)));
        promise->finish();
    }
};

} // namespace

class TestGuardedFuture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesAndFuturesChainWithoutNesting()
    {
        QObject owner;
        Pending<int> first;
        Pending<QString> second;
        auto doubled = guarded::then(first.future(), &owner, [](int v) { return v * 2; });
        int seen = 0;
        auto followed = guarded::then(doubled, &owner, [&second, &seen](int v) {
            seen = v;
            return second.future();
        });
        auto last =
            guarded::then(followed, &owner, [](const QString &s) { return QString(s + u'!'); });
        first.finish(21);
        QVERIFY(waitFor(doubled));
        QVERIFY(!last.isFinished()); // still waiting for the returned future
        QCOMPARE(seen, 42);
        second.finish(QStringLiteral("ok"));
        QCOMPARE(await(last), QStringLiteral("ok!"));
    }

    void aFailurePassesTheStepsToOnFailed()
    {
        QObject owner;
        Pending<int> source;
        bool stepRan = false;
        QString error;
        auto step = guarded::then(source.future(), &owner, [&stepRan](int) { stepRan = true; });
        auto handled = guarded::onFailed(step, &owner, [&error](const QString &e) { error = e; });
        source.fail("disk full");
        QVERIFY(waitFor(handled));
        QVERIFY(!stepRan);
        QCOMPARE(error, QStringLiteral("disk full"));
    }

    void aThrowingStepFailsItsFuture()
    {
        QObject owner;
        auto step = guarded::then(QtFuture::makeReadyFuture(1), &owner,
                                  [](int) -> int { throw std::runtime_error("bad"); });
        QCOMPARE(failureOf(step), QStringLiteral("bad"));
    }

    void nothingRunsOnceTheOwnerIsGone()
    {
        auto owner = std::make_unique<QObject>();
        Pending<int> source;
        Pending<int> failing;
        int ran = 0;
        auto step = guarded::then(source.future(), owner.get(), [&ran](int) { ++ran; });
        auto after = guarded::then(step, owner.get(), [&ran] { ++ran; });
        auto failed =
            guarded::onFailed(failing.future(), owner.get(), [&ran](const QString &) { ++ran; });
        owner.reset(); // a screen closed while its read was running
        source.finish(1);
        failing.fail("late");
        QVERIFY(waitFor(failed));
        QTRY_VERIFY(after.isFinished());
        QVERIFY(step.isCanceled());
        QVERIFY(after.isCanceled());
        QCOMPARE(ran, 0);
    }

    void recoverTakesOnlyItsKindOfFailure()
    {
        QObject owner;
        const auto failing = [](auto error) {
            return QtFuture::makeExceptionalFuture<int>(std::make_exception_ptr(error));
        };
        const auto fallback = [](const std::invalid_argument &) { return 7; };
        QCOMPARE(await(guarded::recover<std::invalid_argument>(failing(std::invalid_argument("x")),
                                                               &owner, fallback)),
                 7);
        QCOMPARE(failureOf(guarded::recover<std::invalid_argument>(
                     failing(std::runtime_error("other")), &owner, fallback)),
                 QStringLiteral("other"));
        QCOMPARE(await(guarded::recover<std::invalid_argument>(QtFuture::makeReadyFuture(3), &owner,
                                                               fallback)),
                 3);
        QCOMPARE(
            await(guarded::recover(failing(std::runtime_error("any")), &owner, [] { return 9; })),
            9);
    }

    // A step on a future that has already ended does not run inside the call
    // that attaches it; neither does a failure that only passes on.
    void stepsRunFromTheEventLoop()
    {
        QObject owner;
        bool ran = false;
        auto step =
            guarded::then(QtFuture::makeReadyFuture(1), &owner, [&ran](int) { ran = true; });
        QVERIFY(!ran);
        QVERIFY(waitFor(step));
        QVERIFY(ran);

        QString error;
        const auto failed =
            QtFuture::makeExceptionalFuture<int>(std::make_exception_ptr(std::runtime_error("x")));
        auto passed = guarded::then(failed, &owner, [](int) {});
        QVERIFY(!passed.isFinished());
        QTRY_VERIFY(passed.isFinished());
        guarded::onFailed(passed, &owner, [&error](const QString &e) { error = e; });
        QVERIFY(error.isEmpty());
        QTRY_COMPARE(error, QStringLiteral("x"));
    }

    void aCancelledFutureEndsTheChain()
    {
        QObject owner;
        bool ran = false;
        Pending<int> source;
        auto step = guarded::then(source.future(), &owner, [&ran](int) { ran = true; });
        source.promise->future().cancel();
        source.promise->finish();
        QTRY_VERIFY(step.isFinished());
        QVERIFY(step.isCanceled());
        QVERIFY(!ran);
    }

    // The database worker finishes its futures while the GUI thread attaches
    // their steps. Every step runs exactly once (Qt 6.4's own context
    // continuations sometimes ran twice here and crashed).
    void futuresEndedByAnotherThread()
    {
        QThread worker;
        worker.start();
        auto *finisher = new QObject;
        finisher->moveToThread(&worker);
        QObject owner;
        constexpr int kRounds = 100000;
        int ran = 0;
        for (int i = 0; i < kRounds; ++i) {
            Pending<int> pending;
            QMetaObject::invokeMethod(
                finisher, [pending]() mutable { pending.finish(1); }, Qt::QueuedConnection);
            guarded::then(pending.future(), &owner, [&ran](int v) { ran += v; });
            if (i % 64 == 0)
                QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ran, kRounds, 60000);
        finisher->deleteLater();
        worker.quit();
        QVERIFY(worker.wait(60000));
    }
};

QTEST_GUILESS_MAIN(TestGuardedFuture)
#include "tst_guarded_future.moc"
