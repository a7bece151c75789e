#include "platform/build_program_version.h"
#include "platform/desktop_sharer.h"
#include "platform/desktop_url_opener.h"
#include "platform/pdf_page_renderer.h"
#include "platform/testing/test_platform.h"

#include "core/build_config.h"
#include "support/await_future.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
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
    writer.setPageSize(QPageSize(millimetres, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(QFont(u"Roboto"_s, 12));
        painter.drawText(QPointF(200, 400), u"Halaman %1"_s.arg(page + 1));
        painter.fillRect(QRectF(100, 600, 800, 300), Qt::black);
    }
    painter.end();
    return bytes;
}

QPdfDocument *load(const QString &path, QObject *parent)
{
    auto *document = new QPdfDocument(parent);
    if (document->load(path) != QPdfDocument::Error::None)
        return nullptr;
    return document;
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void urlOpenerPassesOnlyWebLinks_data();
    void urlOpenerPassesOnlyWebLinks();
    void desktopOpenerReportsTheDesktopsAnswer();
    void pdfPagesAreDrawnOnePerPage_data();
    void pdfPagesAreDrawnOnePerPage();
    void sharedFileNamesStayInTheirFolder_data();
    void sharedFileNamesStayInTheirFolder();
    void sharedFileIsWrittenWholeOrFails();
    void versionComesFromTheBuild();
    void testPlatformRecords();
};

void TestPlatform::urlOpenerPassesOnlyWebLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << u"https://wa.me/6281234567890?text=Struk"_s << true;
    QTest::newRow("http") << u"http://example.com/unduh"_s << true;
    QTest::newRow("upper-case scheme") << u"HTTPS://example.com"_s << true;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("custom scheme") << u"whatsapp://send?phone=62812"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("no host") << u"https:///path"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPlatform::urlOpenerPassesOnlyWebLinks()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    testing::RecordingUrlOpener opener;
    QCOMPARE(opener.open(QUrl(url)), opened);
    QCOMPARE(opener.opened.size(), opened ? 1 : 0);
}

void TestPlatform::desktopOpenerReportsTheDesktopsAnswer()
{
    QList<QUrl> handed;
    bool answer = false;
    DesktopUrlOpener opener([&](const QUrl &url) {
        handed.append(url);
        return answer;
    });
    QVERIFY(!opener.open(QUrl(u"https://example.com"_s))); // no browser
    answer = true;
    QVERIFY(opener.open(QUrl(u"https://example.com"_s)));
    QVERIFY(!opener.open(QUrl(u"smb://server/share"_s)));
    QCOMPARE(handed.size(), 2);
}

void TestPlatform::pdfPagesAreDrawnOnePerPage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("size");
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
    file.close();
    QPdfDocument *document = load(source, this);
    QVERIFY(document);
    QCOMPARE(document->pageCount(), pages);

    // The printer stands in as another PDF, read back afterwards.
    const QString printed = dir.filePath(u"printed.pdf"_s);
    {
        QPdfWriter device(printed);
        device.setPageSize(QPageSize(size, QPageSize::Millimeter));
        device.setPageMargins(QMarginsF(0, 0, 0, 0));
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
    QTest::newRow("folder part") << u"../../.bashrc"_s << u".bashrc"_s;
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
    DesktopSharer::writeFile(bytes, path);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes);

    bool failed = false;
    try {
        DesktopSharer::writeFile(bytes, dir.filePath(u"tidak-ada/struk.pdf"_s));
    } catch (const std::exception &e) {
        failed = QString::fromUtf8(e.what()).contains(u"tidak bisa disimpan"_s);
    }
    QVERIFY(failed);
}

void TestPlatform::versionComesFromTheBuild()
{
    BuildProgramVersion version;
    QCOMPARE(version.version(), QString::fromLatin1(buildconfig::kVersion));
    QVERIFY(version.version().count(u'.') == 2);
}

void TestPlatform::testPlatformRecords()
{
    testing::TestPlatform platform;
    const PlatformServices services = platform.services();
    QVERIFY(QDir(services.directories->documentsDir()).exists());
    QVERIFY(QDir(services.directories->tempDir()).exists());
    QCOMPARE(platform.documentsDirFn()(), services.directories->documentsDir());

    platform.imagePicker->answers = {u"/tmp/foto.png"_s};
    QCOMPARE(test::await(services.imagePicker->pickImage()),
             std::optional<QString>(u"/tmp/foto.png"_s));
    QCOMPARE(test::await(services.imagePicker->pickImage()), std::optional<QString>());
    QCOMPARE(platform.imagePicker->calls, 2);

    QVERIFY(test::await(services.pdfPrinter->printPdf("%PDF", u"Struk"_s)));
    platform.pdfPrinter->failure = u"printer mati"_s;
    QCOMPARE(test::failureOf(services.pdfPrinter->printPdf("%PDF", u"Struk"_s)), u"printer mati"_s);
    QCOMPARE(platform.pdfPrinter->jobs.size(), 2);

    platform.sharer->outcome = Sharer::Outcome::Dismissed;
    QCOMPARE(test::await(services.sharer->shareFile("x", u"a.pdf"_s, u"application/pdf"_s)),
             Sharer::Outcome::Dismissed);
    QCOMPARE(platform.sharer->files.constFirst().fileName, u"a.pdf"_s);

    services.sounds->playAdd();
    services.sounds->playSuccess();
    QCOMPARE(platform.sounds->played, (QStringList{u"add"_s, u"success"_s}));
    services.launchSplash->hold();
    QVERIFY(platform.launchSplash->isHeld());
    services.launchSplash->release();
    QVERIFY(!platform.launchSplash->isHeld());
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
