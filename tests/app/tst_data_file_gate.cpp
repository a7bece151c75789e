#include "app/data_file_gate.h"
#include "app/first_screens.h"
#include "app/program.h"
#include "app/warmika_app.h"
#include "data/db/app_database.h"
#include "data/db/schema.h"
#include "data/providers/app_context.h"
#include "features/auth/auth_gate.h"
#include "platform/testing/test_platform.h"
#include "support/registry_fixture.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// The program's window over a documents folder, as main() builds it.
struct Window : test::RegistryFixture
{
    std::unique_ptr<WarmikaApp> window;

    explicit Window(const QString &documents = {})
        : RegistryFixture({.documents = documents})
    {
    }

    void show(int width = 1280)
    {
        window = std::make_unique<WarmikaApp>([this](Navigator &navigator) {
            return DataFileGate::homeScreen(*context, navigator,
                                            [&] { return makeHome(*context, navigator); });
        });
        window->resize(width, 800);
        window->show();
    }

    QString dataFile() const
    {
        return QDir(platform.directories->documentsDir()).filePath(AppDatabase::kFileName);
    }

    QWidget *current() const { return window->navigator().currentScreen(); }

    QString text(const QString &name) const
    {
        const auto *label = window->findChild<QLabel *>(name);
        return label && label->isVisible() ? label->text().remove(QChar(0x200B)) : QString();
    }
};

// A file of a few thousand sales that lacks the speed indexes.
void writeShopWithoutIndexes(const QString &path)
{
    {
        AppDatabase db([dir = QFileInfo(path).absolutePath()] { return dir; });
        QFuture<std::optional<DatabaseError>> opened = db.open();
        opened.waitForFinished();
    }
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction tx(db);
    db.exec("INSERT INTO stock_movements SELECT 'm' || x, 'p' || (x % 300), NULL, -1, 'sale', "
            "'transaction', 't' || x, NULL, x, 'd' FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION "
            "ALL SELECT x + 1 FROM c WHERE x < 20000) SELECT x FROM c)");
    for (const schema::SpeedIndex &index : schema::speedIndexes())
        db.exec(std::string("DROP INDEX ") + index.name);
    tx.commit();
}

} // namespace

class TestDataFileGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void unusableFileIsNamedAndTriedAgain();
    void goodFileGoesStraightToTheGate();
    void slowOpeningSaysSo();
    void alreadyRunningScreenshot();
    void screenshots_data();
    void screenshots();

private:
    QDir m_out;
};

void TestDataFileGate::initTestCase()
{
    AppTheme::applyLight(*qApp);
    m_out = QDir(QString::fromUtf8(WARMIKA_SCREENSHOT_DIR));
    QVERIFY(m_out.mkpath(u"."_s));
}

// The file's own screen, not the login: the reason, the full path, and
// "Coba lagi" (Enter), which opens the file again once it is put right.
void TestDataFileGate::unusableFileIsNamedAndTriedAgain()
{
    Window w;
    QVERIFY(QDir().mkpath(w.dataFile()));
    w.show();
    QTRY_VERIFY(!w.text(u"dataFileReason"_s).isEmpty());
    QCOMPARE(w.text(u"dataFileReason"_s),
             u"Di tempat berkas data ada sebuah folder, bukan berkas."_s);
    QCOMPARE(w.text(u"dataFilePath"_s), u"Berkas: "_s + QDir::toNativeSeparators(w.dataFile()));
    QVERIFY(!qobject_cast<AuthGate *>(w.current()));

    // Still a folder: the same answer.
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    auto *retry = w.window->findChild<QPushButton *>(u"dataFileRetry"_s);
    QVERIFY(retry);
    QTRY_VERIFY(retry->isEnabled());
    QVERIFY(!qobject_cast<AuthGate *>(w.current()));

    QVERIFY(QDir().rmdir(w.dataFile()));
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<AuthGate *>(w.current()));
    QVERIFY(QFileInfo(w.dataFile()).isFile());
    // Going home again later (a log-out) does not pass through the file check.
    w.window->navigator().resetToHome();
    QVERIFY(qobject_cast<AuthGate *>(w.current()));
}

void TestDataFileGate::goodFileGoesStraightToTheGate()
{
    Window w;
    w.show();
    QVERIFY(w.current()->objectName() == u"dataFileGate"_s);
    QTRY_VERIFY(qobject_cast<AuthGate *>(w.current()));
    QVERIFY(!w.window->findChild<QWidget *>(u"dataFileScreen"_s));
}

// Indexes built over a file that lacks them are announced under the spinner.
void TestDataFileGate::slowOpeningSaysSo()
{
    Window w;
    writeShopWithoutIndexes(w.dataFile());
    bool shownWhilePreparing = false;
    QImage picture;
    w.show();
    // Connected after the gate, so the gate has reacted by the time this runs.
    connect(&w.context->database(), &AppDatabase::preparingData, this, [&] {
        shownWhilePreparing = w.text(u"dataFilePreparing"_s) == u"Menyiapkan data…"_s;
        picture = w.window->grab().toImage();
    });
    QTRY_VERIFY(qobject_cast<AuthGate *>(w.current()));
    QVERIFY(shownWhilePreparing);
    QVERIFY(picture.save(m_out.filePath(u"data_file_preparing_1280.png"_s)));
}

// The second copy's window, as the second start on one folder shows it.
void TestDataFileGate::alreadyRunningScreenshot()
{
    std::unique_ptr<QMessageBox> box(Program::alreadyRunningMessage(u"/home/toko/Documents"_s));
    QCOMPARE(box->text(), u"Warmika sudah berjalan di komputer ini."_s);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QVERIFY(box->grab().toImage().save(m_out.filePath(u"already_running.png"_s)));
    QSignalSpy closed(box.get(), &QMessageBox::finished);
    QTest::keyClick(box.get(), Qt::Key_Escape);
    QCOMPARE(closed.size(), 1);
}

void TestDataFileGate::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1280") << 1280;
    QTest::newRow("480") << 480;
}

void TestDataFileGate::screenshots()
{
    QFETCH(int, width);
    QTemporaryDir root;
    // A long path, as a documents folder on a shop's computer can be.
    const QString documents =
        root.filePath(u"Dokumen Toko Sembako Bu Sari/Data Kasir Warmika/Cadangan Harian"_s);
    QVERIFY(QDir().mkpath(documents));
    Window w(documents);
    QFile file(w.dataFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096 * 3, '\x5a'));
    file.close();
    w.show(width);
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QTRY_VERIFY(!w.text(u"dataFileReason"_s).isEmpty());
    // Everything fits the window without scrolling, also on a narrow one.
    auto *area = w.window->findChild<QWidget *>(u"dataFileScreen"_s)->findChild<QScrollArea *>();
    QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
    const QImage picture = w.window->grab().toImage();
    QCOMPARE(picture.size(), QSize(width, 800));
    QVERIFY(picture.save(m_out.filePath(u"data_file_problem_%1.png"_s.arg(width))));
}

QTEST_MAIN(TestDataFileGate)
#include "tst_data_file_gate.moc"
