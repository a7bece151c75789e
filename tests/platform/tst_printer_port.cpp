// The printer port over real transports: a plain file for a USB printer, a
// pseudo-terminal for a serial one, loopback TCP for a network one. What
// arrives is what was sent, in order; a printer that is missing, refuses,
// never reads or has no paper fails the job in words, within the time
// allowance, and the next job goes through.
#include "platform/desktop_logo_rasterizer.h"
#include "platform/device_printer_port.h"
#include "support/await_future.h"
#include "support/printer_stand_ins.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

using Kind = PrinterError::Kind;
constexpr std::chrono::milliseconds kTimeout{1500};

DevicePrinterPort::Options options(bool plainFiles = false)
{
    return {kTimeout, plainFiles};
}

PrinterAddress usb(const QString &path)
{
    PrinterAddress a;
    a.kind = PrinterAddress::Kind::Usb;
    a.device = path;
    return a;
}

PrinterAddress serial(const QString &path, int baud = 9600)
{
    PrinterAddress a;
    a.kind = PrinterAddress::Kind::Serial;
    a.device = path;
    a.baudRate = baud;
    return a;
}

PrinterAddress network(int port, const QString &host = u"127.0.0.1"_s)
{
    PrinterAddress a;
    a.kind = PrinterAddress::Kind::Network;
    a.host = host;
    a.port = port;
    return a;
}

// The failure a job ended with: its kind, or nothing when it went through.
std::optional<Kind> outcome(QFuture<void> job)
{
    if (!waitFor(job, 20000))
        throw std::runtime_error("the printer job never ended");
    try {
        job.waitForFinished();
    } catch (const PrinterError &error) {
        return error.kind();
    }
    return std::nullopt;
}

const QByteArray kJob("\x1b@Tes\n\x1dV\x42\x00", 9);
const QByteArray kStatus(DevicePrinterPort::kStatusRequest, 3);

} // namespace

Q_DECLARE_METATYPE(std::optional<PrinterError::Kind>)

class TestPrinterPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A plain file stands in for /dev/usb/lp0: two jobs arrive whole and in
    // the order they were sent; nothing else is written (no status request).
    void usbJobsArriveInOrder()
    {
        QTemporaryDir dir;
        const QString device = dir.filePath(u"lp0"_s);
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        DevicePrinterPort port(options(true));
        QByteArray big(20000, 'x');
        big.append('\n');
        const auto first = port.send(usb(device), kJob);
        const auto second = port.send(usb(device), big);
        QCOMPARE(outcome(first), std::nullopt);
        QCOMPARE(outcome(second), std::nullopt);
        QCOMPARE(fileBytes(device), kJob + big);
    }

    void usbDeviceThatIsNotThere_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plainFiles");
        QTest::newRow("missing device") << u"/dev/usb/lp97"_s << true;
        QTest::newRow("relative path") << u"usb/lp0"_s << true;
        QTest::newRow("a folder") << u"/tmp"_s << true;
        // A mistyped path to a real file: never written to.
        QTest::newRow("a plain file") << u"<file>"_s << false;
    }

    void usbDeviceThatIsNotThere()
    {
        QFETCH(QString, path);
        QFETCH(bool, plainFiles);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"warmika.sqlite"_s);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isi");
        }
        if (path == u"<file>"_s)
            path = file;
        DevicePrinterPort port(options(plainFiles));
        QCOMPARE(outcome(port.send(usb(path), kJob)), Kind::NotFound);
        QCOMPARE(fileBytes(file), QByteArray("isi"));
        QCOMPARE(QString::fromUtf8(PrinterError(Kind::NotFound).what()),
                 u"Printer tidak ditemukan"_s);
    }

    // A serial printer: the job, then the status request; the printer's
    // answer ends the job.
    void serialPrinterAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<std::optional<Kind>>("expected");
        QTest::newRow("paper") << int(PaperAnswer::Paper) << std::optional<Kind>();
        QTest::newRow("paper out")
            << int(PaperAnswer::PaperOut) << std::optional<Kind>(Kind::PaperOut);
        QTest::newRow("no answer")
            << int(PaperAnswer::Silent) << std::optional<Kind>(Kind::NoResponse);
    }

    void serialPrinterAnswers()
    {
        QFETCH(int, answer);
        QFETCH(std::optional<Kind>, expected);
        PtyPrinter printer{PaperAnswer(answer)};
        DevicePrinterPort port(options());
        QCOMPARE(outcome(port.send(serial(printer.devicePath(), 19200), kJob)), expected);
        QTRY_COMPARE(printer.received, kJob + kStatus);
    }

    // A serial printer that is switched off reads nothing and answers
    // nothing: the job fails within the time allowance instead of hanging.
    void serialPrinterThatNeverReads()
    {
        PtyPrinter printer(PaperAnswer::Silent, false);
        DevicePrinterPort port(options());
        QElapsedTimer clock;
        clock.start();
        const auto job = port.send(serial(printer.devicePath()), kJob);
        QVERIFY(!job.isFinished()); // the caller is not held up meanwhile
        QCOMPARE(outcome(job), Kind::NoResponse);
        QVERIFY2(clock.elapsed() >= kTimeout.count() - 50, "gave up before the time allowance");
    }

    void networkPrinterAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("host");
        QTest::addColumn<std::optional<Kind>>("expected");
        QTest::newRow("paper") << int(PaperAnswer::Paper) << u"127.0.0.1"_s
                               << std::optional<Kind>();
        QTest::newRow("by name") << int(PaperAnswer::Paper) << u"localhost"_s
                                 << std::optional<Kind>();
        QTest::newRow("paper out")
            << int(PaperAnswer::PaperOut) << u"127.0.0.1"_s << std::optional<Kind>(Kind::PaperOut);
        QTest::newRow("no answer")
            << int(PaperAnswer::Silent) << u"127.0.0.1"_s << std::optional<Kind>(Kind::NoResponse);
    }

    void networkPrinterAnswers()
    {
        QFETCH(int, answer);
        QFETCH(QString, host);
        QFETCH(std::optional<Kind>, expected);
        LoopbackPrinter printer{PaperAnswer(answer)};
        DevicePrinterPort port(options());
        QCOMPARE(outcome(port.send(network(printer.port(), host), kJob)), expected);
        QTRY_COMPARE(printer.received, kJob + kStatus);
        QCOMPARE(printer.connections, 1);
    }

    // Refused, taken but never read, or a name that does not resolve: each
    // a failure in words; the next job to a working printer goes through.
    void networkPrinterFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<Kind>>("expected");
        QTest::newRow("refused") << u"refused"_s << QList<Kind>{Kind::NotFound};
        QTest::newRow("never reads") << u"never reads"_s << QList<Kind>{Kind::NoResponse};
        // Without a name server to ask, the lookup may also run out of time.
        QTest::newRow("unknown name")
            << u"unknown name"_s << QList<Kind>{Kind::NotFound, Kind::NoResponse};
    }

    void networkPrinterFailures()
    {
        QFETCH(QString, how);
        QFETCH(QList<Kind>, expected);
        NeverReadingPrinter silent;
        PrinterAddress address = network(refusedPort());
        if (how == u"never reads"_s)
            address = network(silent.port());
        else if (how == u"unknown name"_s)
            address.host = u"printer.invalid"_s;
        DevicePrinterPort port(options());
        const auto failure = outcome(port.send(address, kJob));
        QVERIFY(failure);
        QVERIFY(expected.contains(*failure));

        LoopbackPrinter working;
        QCOMPARE(outcome(port.send(network(working.port()), kJob)), std::nullopt);
    }

    // The shop's logo as dots: scaled down to fit, transparent parts white,
    // a dark plate black.
    void logoBecomesDots()
    {
        QTemporaryDir dir;
        QImage image(800, 400, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 400, 400), Qt::black);
        p.end();
        const QString path = dir.filePath(u"logo.png"_s);
        QVERIFY(image.save(path));

        const auto dots = DesktopLogoRasterizer().rasterize(path, 288, 160);
        QVERIFY(dots);
        QCOMPARE(dots->width, 288);
        QCOMPARE(dots->height, 144);
        QCOMPARE(dots->bits.size(), 36 * 144);
        QVERIFY(dots->isBlack(10, 10));
        QVERIFY(dots->isBlack(140, 140));
        QVERIFY(!dots->isBlack(200, 70));
        QVERIFY(!dots->isBlack(287, 143));
        QVERIFY(!DesktopLogoRasterizer().rasterize(dir.filePath(u"missing.png"_s), 288, 160));
    }
};

QTEST_MAIN(TestPrinterPort)
#include "tst_printer_port.moc"
