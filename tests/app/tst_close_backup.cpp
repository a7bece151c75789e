// The backup when the program closes, over a real file: at once when nothing
// changed, waited for when something did, stopped at the bound when the
// worker or the folder is too slow, and skipped at the owner's word.
#include "app/close_backup.h"
#include "data/db/app_database.h"
#include "data/providers/app_context.h"
#include "data/providers/backup_service.h"
#include "data/repositories/backup_repository.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/registry_fixture.h"
#include "support/screen_settle.h"
#include "support/tea_sale.h"
#include "support/worker_hold.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

const QDate kToday(2024, 8, 5);

// The window of the program in small: a navigator over a real file, with the
// day's backup made.
struct Closing : RegistryFixture
{
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    std::unique_ptr<CloseBackup> closing;

    explicit Closing(std::chrono::milliseconds limit = CloseBackup::kLimit)
        // A fixed day: a run across midnight would look for the wrong copy.
        : RegistryFixture({.clock = [] { return QDateTime(kToday, QTime(17, 30)).toUTC(); }})
    {
        (void)await(context->database().open());
        context->backupService().start();
        (void)await(context->backupService().checkToday());
        window = std::make_unique<QWidget>();
        window->resize(480, 800);
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window.get());
        column->addWidget(navigator);
        auto *home = new QWidget;
        home->setObjectName(u"home"_s);
        navigator->resetTo(home);
        closing =
            std::make_unique<CloseBackup>(*window, *navigator, context->backupService(), limit);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            throw std::runtime_error("the window did not come on screen");
    }
    ~Closing()
    {
        const bool drained = settle();
        closing.reset();
        window.reset();
        QVERIFY(drained);
    }

    QString todaysCopy() const
    {
        return QDir(platform.directories->documentsDir())
            .filePath(BackupRepository::kDefaultFolderName + u"/"_s +
                      BackupEntry::dailyFileName(kToday));
    }
    void sell() { sellTea(context->saleRepository(), u"INV-1"_s); }
    QStringList leftovers() const
    {
        const QDir data(platform.directories->documentsDir());
        return data.entryList({u"*.backup-*"_s}, QDir::Files) +
               QDir(data.filePath(BackupRepository::kDefaultFolderName))
                   .entryList({u"*.part"_s}, QDir::Files);
    }
};

} // namespace

class TestCloseBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // Nothing written since the day's backup: no wait and no notice.
    void nothingChangedClosesAtOnce()
    {
        Closing c;
        QVERIFY(QFileInfo::exists(c.todaysCopy()));
        c.window->close();
        QTRY_VERIFY(!c.window->isVisible());
        QVERIFY(!c.closing->notice());
    }

    // A sale since: the window waits, then closes once the copy holds it.
    void closingWaitsForTheBackup()
    {
        Closing c;
        c.sell();
        QVERIFY(!c.window->close());
        QVERIFY(c.window->isVisible());
        QVERIFY(c.closing->isWaiting());
        QTRY_VERIFY(!c.window->isVisible());
        QCOMPARE(salesIn(c.todaysCopy()), 1);
        QVERIFY(!c.context->backupService().unseenFailure());
        QVERIFY(c.leftovers().isEmpty());
    }

    // The worker does not get to the copy (held here, as a slow disk would):
    // at the bound the program closes anyway, the day's older copy stays,
    // nothing half-written is left, and the owner is told next time.
    void aSlowBackupIsStoppedAtTheBound()
    {
        Closing c(std::chrono::seconds(1));
        const QByteArray older = [&] {
            QFile file(c.todaysCopy());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        c.sell();
        WorkerHold hold(c.context->database());
        // A backup under way when the close is asked for: the close joins it.
        (void)c.context->backupService().backUpNow();
        c.window->close();
        QTRY_VERIFY(c.closing->notice());
        QTRY_VERIFY(!c.window->isVisible());
        const std::optional<QString> failure = c.context->backupService().unseenFailure();
        QVERIFY(failure);
        QVERIFY2(failure->contains(CloseBackup::timeoutMessage(std::chrono::seconds(1))),
                 qPrintable(*failure));
        hold.release();
        QVERIFY(settle(c.context->database()));
        QTRY_VERIFY(!c.context->backupService().running());
        QFile file(c.todaysCopy());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), older);
        QVERIFY(c.leftovers().isEmpty());
    }

    // "Tutup Tanpa Mencadangkan": closed at once, by choice, so no failure.
    void theOwnerMayCloseWithoutIt()
    {
        Closing c;
        c.sell();
        WorkerHold hold(c.context->database());
        (void)c.context->backupService().backUpNow();
        c.window->close();
        QTRY_VERIFY(c.closing->notice());
        QVERIFY(settleScreen(c.navigator));
        const QString dir = QStringLiteral(WARMIKA_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QVERIFY(c.window->grab().save(QDir(dir).filePath(u"closing_backup_480.png"_s)));
        auto *skip = c.closing->notice()->findChild<QPushButton *>(u"closeWithoutBackup"_s);
        QVERIFY(skip);
        skip->click();
        QTRY_VERIFY(!c.window->isVisible());
        QVERIFY(!c.context->backupService().unseenFailure());
        hold.release();
        QVERIFY(settle(c.context->database()));
        QTRY_VERIFY(!c.context->backupService().running());
        QCOMPARE(salesIn(c.todaysCopy()), 0);
        QVERIFY(c.leftovers().isEmpty());
    }
};

QTEST_MAIN(TestCloseBackup)
#include "tst_close_backup.moc"
