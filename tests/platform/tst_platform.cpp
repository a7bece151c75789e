#include "platform/build_program_version.h"
#include "platform/desktop_file_picker.h"
#include "platform/desktop_pdf_printer.h"
#include "platform/desktop_sharer.h"
#include "platform/desktop_url_opener.h"
#include "platform/dialog_host.h"
#include "platform/pdf_page_renderer.h"
#include "platform/picture_file_check.h"
#include "platform/private_folder.h"
#include "platform/testing/fake_directories.h"
#include "platform/testing/test_platform.h"

#include "core/build_config.h"
#include "support/await_future.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// A real PDF with `pages` pages of the given size in millimetres.
QByteArray makePdf(int pages, QSizeF millimetres)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Size and margins are set before the painter starts, because the first page begins with it
    // and would keep the writer's defaults.
    writer.setPageSize(QPageSize(millimetres, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer starts with one page already open, so three pages need only two calls of
        // newPage().
        if (page > 0)
            writer.newPage();
        painter.setFont(QFont(u"Roboto"_s, 12));
        painter.drawText(QPointF(200, 400), u"Halaman %1"_s.arg(page + 1));
        painter.fillRect(QRectF(100, 600, 800, 300), Qt::black);
    }
    // Ending the painter completes the PDF in bytes. Returned earlier, the document would be cut
    // off.
    painter.end();
    return bytes;
}

// The file's mode bits as the system keeps them (owner, group, others).
int modeOf(const QString &path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    int mode = 0;
    // Qt's flags are turned into the usual octal digits, so a file its owner may read and write
    // and its group may read gives 0400 | 0200 | 040 = 0640. Qt's separate flags for the current
    // user are left out, as they are not part of the mode.
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200},
        {QFileDevice::ExeOwner, 0100},  {QFileDevice::ReadGroup, 040},
        {QFileDevice::WriteGroup, 020}, {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},
        {QFileDevice::ExeOther, 01}};
    for (const auto &[flag, bit] : bits) {
        if (p.testFlag(flag))
            mode |= bit;
    }
    return mode;
}

// Returns null when the file cannot be read as a PDF, so callers check before use. The document
// belongs to parent in both cases and is deleted with it.
QPdfDocument *load(const QString &path, QObject *parent)
{
    auto *document = new QPdfDocument(parent);
    if (document->load(path) != QPdfDocument::Error::None)
        return nullptr;
    return document;
}

} // namespace

// Qt Test runs the slots in the order they are declared here, and a slot with a _data twin once
// for each row of it. A new test has to be declared in this list to be run.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void urlOpenerPassesOnlyWebLinks_data();
    void urlOpenerPassesOnlyWebLinks();
    void desktopOpenerReportsTheDesktopsAnswer();
    void desktopOpenerTakesTheLaunchersExit_data();
    void desktopOpenerTakesTheLaunchersExit();
    void pdfPagesAreDrawnOnePerPage_data();
    void pdfPagesAreDrawnOnePerPage();
    void sharedFileNamesStayInTheirFolder_data();
    void sharedFileNamesStayInTheirFolder();
    void sharedFileIsWrittenWholeOrFails();
    void privateFolderIsTheUsersAloneAndGoesAway();
    void pictureFileCheck_data();
    void pictureFileCheck();
    void versionComesFromTheBuild();
    void testPlatformRecords();
    void systemDialogsDimTheWindowAndStartInDocuments_data();
    void systemDialogsDimTheWindowAndStartInDocuments();
};

void TestPlatform::urlOpenerPassesOnlyWebLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << u"https://wa.me/6281234567890?text=Struk"_s << true;
    QTest::newRow("http") << u"http://example.com/unduh"_s << true;
    // QUrl turns the scheme into lower case when it reads an address, so this is the same case as
    // plain https.
    QTest::newRow("upper-case scheme") << u"HTTPS://example.com"_s << true;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("custom scheme") << u"whatsapp://send?phone=62812"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    // The scheme is right but the host between the slashes is empty, so the scheme alone must not
    // decide.
    QTest::newRow("no host") << u"https:///path"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPlatform::urlOpenerPassesOnlyWebLinks()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    testing::RecordingUrlOpener opener;
    QCOMPARE(test::await(opener.open(QUrl(url))), opened);
    // The answer and the record have to agree: a refused link leaves nothing in the list, which
    // lets other tests judge a click by its length.
    QCOMPARE(opener.opened.size(), opened ? 1 : 0);
}

void TestPlatform::desktopOpenerReportsTheDesktopsAnswer()
{
    QList<QUrl> handed;
    bool answer = false;
    // With an empty launcher the opener hands the link to this function and passes on what it
    // returns. Answer is captured by reference, so changing it below changes the next reply.
    DesktopUrlOpener opener({.launcher = {}, .open = [&](const QUrl &url) {
                                 handed.append(url);
                                 return answer;
                             }});
    QVERIFY(!test::await(opener.open(QUrl(u"https://example.com"_s)))); // no browser
    answer = true;
    QVERIFY(test::await(opener.open(QUrl(u"https://example.com"_s))));
    // Answer is still true here, so the false result comes from the opener itself. The count of 2
    // below confirms that the smb link never reached the function.
    QVERIFY(!test::await(opener.open(QUrl(u"smb://server/share"_s))));
    QCOMPARE(handed.size(), 2);
}

void TestPlatform::desktopOpenerTakesTheLaunchersExit_data()
{
    QTest::addColumn<QString>("script"); // empty: no such program
    QTest::addColumn<bool>("opened");
    // The rows that end wait for the exit however slow the machine: only the
    // opener that never ends meets the patience.
    QTest::addColumn<int>("patienceMs");
    // Exit code 0 is the only exit that counts as opened. The failing rows use different codes to
    // show that each of them is reported as a failure.
    QTest::newRow("opened") << u"exit 0"_s << true << 120000;
    // What xdg-open says on a machine without a browser.
    QTest::newRow("no method available")
        << u"echo 'xdg-open: no method available for opening' >&2; exit 3"_s << false << 120000;
    QTest::newRow("action failed") << u"exit 4"_s << false << 120000;
    // The shell kills itself, so the process ends by a signal and has no exit code of its own to
    // report.
    QTest::newRow("crashed") << u"kill -9 $$"_s << false << 120000;
    // No script means that no file is written at the launcher's path, so starting it fails, and
    // that has to come back as false too.
    QTest::newRow("no launcher") << QString() << false << 120000;
    // A browser started in the foreground keeps its opener running.
    QTest::newRow("still running") << u"read line"_s << true << 200;
}

void TestPlatform::desktopOpenerTakesTheLaunchersExit()
{
    QFETCH(QString, script);
    QFETCH(bool, opened);
    QFETCH(int, patienceMs);
    QTemporaryDir dir;
    const QString launcher = dir.filePath(u"opener"_s);
    QFile file(dir.filePath(u"link"_s));
    if (!script.isEmpty()) {
        QFile program(launcher);
        QVERIFY(program.open(QIODevice::WriteOnly));
        // The script first stores its argument in a file named link beside itself and then runs
        // the row's own lines. The link can therefore be compared even in the rows where the
        // launcher fails.
        program.write("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/link\"\n" + script.toUtf8() +
                      "\n");
        // Closed before it is run: this writes out what is still buffered, and Linux refuses to
        // execute a file that is open for writing.
        program.close();
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Must stay false in every row. Once a launcher is set its result is final, and the function
    // is not tried as a second way, not even when the launcher cannot be started.
    bool fallback = false;
    DesktopUrlOpener opener({.launcher = launcher,
                             .open =
                                 [&fallback](const QUrl &) {
                                     fallback = true;
                                     // For the "still running" row the script waits for input and
                                     // does not end by itself. After its 200 ms the opener stops
                                     // waiting and counts the link as opened.
                                     return true;
                                 },
                             .patience = std::chrono::milliseconds(patienceMs)});
    // The space is written as %20 and has to reach the launcher that way, which is why the
    // comparison below uses the fully encoded form. trimmed() takes off the line end that echo
    // adds.
    const QUrl link(u"https://wa.me/6281234567890?text=Struk%20Toko"_s);
    QCOMPARE(test::await(opener.open(link)), opened);
    QVERIFY(!fallback);
    if (!script.isEmpty()) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), link.toString(QUrl::FullyEncoded));
    }
}

void TestPlatform::pdfPagesAreDrawnOnePerPage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("size");
    // One narrow page and a report of several pages, so both an unusual paper size and the step
    // from page to page are covered.
    QTest::newRow("57 mm receipt") << 1 << QSizeF(57, 160);
    QTest::newRow("A4 report") << 3 << QSizeF(210, 297);
}

void TestPlatform::pdfPagesAreDrawnOnePerPage()
{
    QFETCH(int, pages);
    QFETCH(QSizeF, size);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source.pdf"_s);
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(makePdf(pages, size));
    // Closing writes the last bytes to disk before load() opens the same file by its path.
    file.close();
    QPdfDocument *document = load(source, this);
    QVERIFY(document);
    QCOMPARE(document->pageCount(), pages);

    // The printer stands in as another PDF, read back afterwards.
    const QString printed = dir.filePath(u"printed.pdf"_s);
    {
        // The device lives only in this block, so it is finished with the file before load() reads
        // it back.
        QPdfWriter device(printed);
        device.setPageSize(QPageSize(size, QPageSize::Millimeter));
        device.setPageMargins(QMarginsF(0, 0, 0, 0));
        // render() returns how many pages it drew, which is compared here and again with the page
        // count of the file it produced.
        QCOMPARE(PdfPageRenderer::render(*document, device), pages);
    }
    QPdfDocument *result = load(printed, this);
    QVERIFY(result);
    QCOMPARE(result->pageCount(), pages);
    const QImage last = result->render(pages - 1, QSize(200, 280));
    int dark = 0;
    for (int y = 0; y < last.height(); ++y)
        for (int x = 0; x < last.width(); ++x)
            dark += qGray(last.pixel(x, y)) < 100;
    QVERIFY2(dark > 100, "the page content reached the printer");
}

void TestPlatform::sharedFileNamesStayInTheirFolder_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << u"struk_INV-20240805-070300.pdf"_s
                           << u"struk_INV-20240805-070300.pdf"_s;
    // Everything up to the last slash is dropped and the rest is kept as it is, including a
    // leading dot.
    QTest::newRow("folder part") << u"../../.bashrc"_s << u".bashrc"_s;
    // Backslashes separate folders here as well, although on Linux they could be part of a file
    // name.
    QTest::newRow("backslashes") << u"..\\..\\laporan.csv"_s << u"laporan.csv"_s;
    QTest::newRow("absolute") << u"/etc/cron.d/x"_s << u"x"_s;
    QTest::newRow("only dots") << u".."_s << u"berkas"_s;
    QTest::newRow("empty") << QString() << u"berkas"_s;
}

void TestPlatform::sharedFileNamesStayInTheirFolder()
{
    QFETCH(QString, given);
    QFETCH(QString, safe);
    QCOMPARE(DesktopSharer::safeFileName(given), safe);
}

void TestPlatform::sharedFileIsWrittenWholeOrFails()
{
    QTemporaryDir dir;
    const QByteArray bytes = makePdf(1, QSizeF(57, 100));
    const QString path = dir.filePath(u"struk.pdf"_s);
    // writeFile() returns nothing to check: a failure is reported by an exception, as the second
    // half of this test shows.
    DesktopSharer::writeFile(bytes, path);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes);

    bool failed = false;
    try {
        // The folder "tidak-ada" does not exist and is not created on the way, so the write must
        // fail.
        DesktopSharer::writeFile(bytes, dir.filePath(u"tidak-ada/struk.pdf"_s));
    } catch (const std::exception &e) {
        // Failed stays false when nothing is thrown and also when the message lacks these words,
        // so the wording is part of what is checked.
        failed = QString::fromUtf8(e.what()).contains(u"tidak bisa disimpan"_s);
    }
    QVERIFY(failed);
}

// Files handed to other programs sit in a folder of mode 0700, each file 0600;
// every run has its own folder, and it goes with everything in it.
void TestPlatform::privateFolderIsTheUsersAloneAndGoesAway()
{
    QTemporaryDir temp;
    // Both paths are kept outside the block, because they are needed after the folder object is
    // gone.
    QString folderPath;
    QString filePath;
    {
        PrivateFolder folder([base = temp.path()] { return base; });
        // Nothing is created until the first file is written, so the path is still empty here.
        QCOMPARE(folder.path(), QString());
        filePath = folder.writeFile(u"struk_INV-1.pdf"_s, "%PDF-1.4 struk");
        folderPath = folder.path();
        QCOMPARE(QFileInfo(filePath).absolutePath(), QFileInfo(folderPath).absoluteFilePath());
        QCOMPARE(modeOf(folderPath), 0700);
        QCOMPARE(modeOf(filePath), 0600);
        // Sharing the same receipt again replaces the file and keeps it private.
        QCOMPARE(folder.writeFile(u"struk_INV-1.pdf"_s, "%PDF-1.4 lagi"), filePath);
        QCOMPARE(modeOf(filePath), 0600);
        QFile written(filePath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("%PDF-1.4 lagi"));

        // A second folder under the same base while the first still exists, so the two have to get
        // different names.
        PrivateFolder other([base = temp.path()] { return base; });
        other.writeFile(u"a.csv"_s, "a");
        QVERIFY(other.path() != folderPath);
    }
    // The end of the block destroyed both folder objects, and that is what removes their files.
    // The base being empty as well shows that the second folder went too.
    QVERIFY(!QFileInfo::exists(filePath));
    QVERIFY(!QFileInfo::exists(folderPath));
    QVERIFY(QDir(temp.path()).isEmpty());
}

void TestPlatform::pictureFileCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size"); // grown to this many bytes when larger
    QTest::addColumn<QString>("refusal");

    // The picture is made in memory and only has to be a valid PNG; the large rows reach their
    // size by growing the file, not the image.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    QTest::newRow("a picture") << png << qint64(0) << QString();
    // The limit itself is still accepted and one byte more is refused, so this row and the next
    // hold the border from both sides.
    QTest::newRow("a picture of 20 MB") << png << PictureFileCheck::kMaxBytes << QString();
    QTest::newRow("a picture over 20 MB")
        << png << PictureFileCheck::kMaxBytes + 1 << u"lebih besar dari 20 MB"_s;
    QTest::newRow("a document") << QByteArray("%PDF-1.4 bukan gambar") << qint64(0)
                                << u"bukan gambar"_s;
    QTest::newRow("empty") << QByteArray() << qint64(0) << u"bukan gambar"_s;
}

void TestPlatform::pictureFileCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    // Named like a picture whatever it holds: the bytes decide.
    const QString path = dir.filePath(u"foto.png"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Size 0 means that the file stays as written. Otherwise it is stretched to the full size
    // after the PNG data, which leaves the beginning readable as a picture.
    if (size > 0)
        QVERIFY(file.resize(size));
    file.close();

    // Stays empty when ensureUsable() accepts the file, which is what the rows without a refusal
    // expect.
    QString error;
    try {
        PictureFileCheck::ensureUsable(path);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (refusal.isEmpty())
        QCOMPARE(error, QString());
    else
        QVERIFY2(error.contains(refusal), qPrintable(error));
}

void TestPlatform::versionComesFromTheBuild()
{
    BuildProgramVersion version;
    QCOMPARE(version.version(), QString::fromLatin1(buildconfig::kVersion));
    // Two dots mean three parts, as in 1.2.0.
    QVERIFY(version.version().count(u'.') == 2);
}

void TestPlatform::testPlatformRecords()
{
    testing::TestPlatform platform;
    const PlatformServices services = platform.services();
    QVERIFY(QDir(services.directories->documentsDir()).exists());
    QVERIFY(QDir(services.directories->tempDir()).exists());
    QCOMPARE(platform.documentsDirFn()(), services.directories->documentsDir());

    // Each call uses up one answer. With the list empty the second pick returns no value, as if
    // the person had cancelled, and it still counts as a call.
    platform.imagePicker->answers = {u"/tmp/foto.png"_s};
    QCOMPARE(test::await(services.imagePicker->pickImage()),
             std::optional<QString>(u"/tmp/foto.png"_s));
    QCOMPARE(test::await(services.imagePicker->pickImage()), std::optional<QString>());
    QCOMPARE(platform.imagePicker->calls, 2);

    platform.filePicker->answers = {u"/tmp/katalog.csv"_s};
    QCOMPARE(test::await(services.filePicker->pickFile(u"Pilih"_s, u"File CSV (*.csv)"_s)),
             std::optional<QString>(u"/tmp/katalog.csv"_s));
    QCOMPARE(test::await(services.filePicker->pickFile(u"Lagi"_s, u"*"_s)),
             std::optional<QString>());
    QCOMPARE(platform.filePicker->titles, (QStringList{u"Pilih"_s, u"Lagi"_s}));

    QVERIFY(test::await(services.pdfPrinter->printPdf("%PDF", u"Struk"_s)));
    // From here on printing fails with this text. The failing job is recorded all the same, so two
    // jobs are counted below.
    platform.pdfPrinter->failure = u"printer mati"_s;
    QCOMPARE(test::failureOf(services.pdfPrinter->printPdf("%PDF", u"Struk"_s)), u"printer mati"_s);
    QCOMPARE(platform.pdfPrinter->jobs.size(), 2);

    platform.sharer->outcome = Sharer::Outcome::Dismissed;
    QCOMPARE(test::await(services.sharer->shareFile("x", u"a.pdf"_s, u"application/pdf"_s)),
             Sharer::Outcome::Dismissed);
    QCOMPARE(platform.sharer->files.constFirst().fileName, u"a.pdf"_s);

    services.sounds->playAdd();
    services.sounds->playSuccess();
    // The sounds are listed in the order in which they were played, so the list checks the order
    // too.
    QCOMPARE(platform.sounds->played, (QStringList{u"add"_s, u"success"_s}));
    services.launchSplash->hold();
    QVERIFY(platform.launchSplash->isHeld());
    services.launchSplash->release();
    QVERIFY(!platform.launchSplash->isHeld());
}

// The last slot is defined below this line. Its declaration in the class is enough for it to be
// run with the others.
QTEST_MAIN(TestPlatform)
namespace {

// Returns the first visible top-level dialog of the given type, or null while there is none, so it
// can be polled. Asked for plain QDialog it matches derived dialogs too, such as a file dialog;
// ask for the narrower type when more than one may be open.
template <typename Dialog>
Dialog *openDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Null stands for a hidden scrim as well as for none at all, so callers can test for both dimmed
// and not dimmed.
QWidget *scrimOver(const QWidget *window)
{
    auto *scrim = window->findChild<QWidget *>(u"dialogScrim"_s);
    return scrim && scrim->isVisible() ? scrim : nullptr;
}

} // namespace

void TestPlatform::systemDialogsDimTheWindowAndStartInDocuments_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("open a file") << u"open"_s;
    QTest::newRow("save a copy") << u"save"_s;
    QTest::newRow("print") << u"print"_s;
}

// Open, save and print come up over the dimmed window and start in the
// person's Documents folder, not in the program's data folder.
void TestPlatform::systemDialogsDimTheWindowAndStartInDocuments()
{
    QFETCH(QString, which);
    QWidget window;
    window.resize(800, 600);
    window.show();
    // None of the calls below is given a window, so the one to be dimmed has to be active before a
    // dialog is opened.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto directories = std::make_shared<testing::FakeDirectories>();
    const QString documents = QDir(DialogHost::documentsFolder()).absolutePath();
    // If the two folders were the same, the checks below could not tell which of them a dialog had
    // started in.
    QVERIFY(documents != QDir(directories->documentsDir()).absolutePath());

    // Declared outside the branches because the dialog is still open when its branch ends, while
    // the picker, sharer or printer that opened it is already gone.
    QDialog *dialog = nullptr;
    QFuture<void> done;
    if (which == u"open"_s) {
        DesktopFilePicker picker(&DialogHost::documentsFolder);
        // The empty continuation drops the result, so that three calls with different result types
        // all fit into one QFuture<void>.
        done = picker.pickFile(u"Pilih File"_s, u"CSV (*.csv)"_s).then([](auto) {});
        // The call returns while the dialog has yet to appear, so the test polls for it. The inner
        // brackets hold an assignment that keeps the dialog found.
        QTRY_VERIFY((dialog = openDialog<QFileDialog>()));
        QCOMPARE(static_cast<QFileDialog *>(dialog)->directory().absolutePath(), documents);
    } else if (which == u"save"_s) {
        DesktopSharer sharer(directories);
        done = sharer.shareFile("%PDF", u"struk.pdf"_s, u"application/pdf"_s).then([](auto) {});
        QDialog *choice = nullptr;
        // Sharing first asks what to do with the file. The save dialog comes only after the button
        // in this one is clicked, and the window must already be dimmed now.
        QTRY_VERIFY((choice = openDialog<QDialog>()));
        QVERIFY(scrimOver(&window));
        QPushButton *save = nullptr;
        // The button is found by its text, which ends in the single character … and not in three
        // dots.
        for (QPushButton *button : choice->findChildren<QPushButton *>()) {
            if (button->text() == u"Simpan salinan…"_s)
                save = button;
        }
        QVERIFY(save);
        save->click();
        // The choice is a QDialog too, so asking for QFileDialog is what makes sure the new dialog
        // is found.
        QTRY_VERIFY((dialog = openDialog<QFileDialog>()));
        QCOMPARE(static_cast<QFileDialog *>(dialog)->directory().absolutePath(), documents);
    } else {
        DesktopPdfPrinter printer;
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            // The painter and the writer end with this block, which completes the PDF before its
            // bytes are passed to the printer.
            QPdfWriter writer(&pdf);
            QPainter painter(&writer);
            painter.drawText(100, 100, u"Struk"_s);
        }
        done = printer.printPdf(pdf.data(), u"struk"_s).then([](bool) {});
        QTRY_VERIFY((dialog = openDialog<QPrintDialog>()));
        // A print dialog has no folder that could be asked for, so the program's current folder is
        // looked at instead while the dialog is open.
        QCOMPARE(QDir::currentPath(), documents);
    }
    QVERIFY(scrimOver(&window));
    // Cancelling must finish the future as well; otherwise whoever waits for the result would wait
    // forever. The scrim has to go away after it too.
    dialog->reject();
    QTRY_VERIFY(done.isFinished());
    QTRY_VERIFY(!scrimOver(&window));
}

#include "tst_platform.moc"
