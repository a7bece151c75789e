#include "core/clock.h"
#include "core/escpos_builder.h"
#include "core/formatters.h"
#include "core/ids.h"
#include "core/money_text.h"
#include "core/pin_hash.h"
#include "core/responsive.h"
#include "core/whatsapp_link.h"
#include "support/money_texts.h"
#include "support/std_metatypes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include <cstdlib>
#include <ctime>
#include <limits>

using namespace Qt::StringLiterals;
using namespace warmika;

class TestCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A zone far from UTC so local-time conversion is visible.
        qputenv("TZ", "Asia/Jakarta");
        // Makes the C library read the changed variable, which local-time conversion relies on.
        tzset();
    }

    void formatRupiah_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << u"Rp 0"_s;
        QTest::newRow("three digits") << qint64(999) << u"Rp 999"_s;
        QTest::newRow("thousand") << qint64(1000) << u"Rp 1.000"_s;
        QTest::newRow("millions") << qint64(1234567) << u"Rp 1.234.567"_s;
        QTest::newRow("negative") << qint64(-2500) << u"-Rp 2.500"_s;
        QTest::newRow("minus one") << qint64(-1) << u"-Rp 1"_s;
        QTest::newRow("max") << std::numeric_limits<qint64>::max()
                             << u"Rp 9.223.372.036.854.775.807"_s;
        // The smallest qint64 has no positive counterpart, so its digits cannot be had by just
        // negating the amount.
        QTest::newRow("min") << std::numeric_limits<qint64>::min()
                             << u"-Rp 9.223.372.036.854.775.808"_s;
    }

    void formatRupiah()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, expected);
        // The qualifier is needed, because inside this class the plain name means the test slot.
        QCOMPARE(warmika::formatRupiah(amount), expected);
    }

    // The one reading of an amount, for every entrance.
    void readMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        for (const test::MoneyText &row : test::moneyTexts())
            QTest::newRow(row.tag) << row.text << row.value;
    }

    void readMoney()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        const money::Reading reading = money::read(text);
        QCOMPARE(reading.value, value);
        QCOMPARE(reading.problem == money::Reading::Problem::None, value.has_value());
    }

    // Why a text is refused: the fields say "too large" only when it is.
    void readMoneyProblems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        QTest::newRow("empty") << u"  "_s << int(money::Reading::Problem::Empty);
        QTest::newRow("decimal") << u"12,5"_s << int(money::Reading::Problem::NotWhole);
        QTest::newRow("grouped past the range")
            << u"9.223.372.036.854.775.808"_s << int(money::Reading::Problem::TooLarge);
        QTest::newRow("minus past the range")
            << u"-9223372036854775809"_s << int(money::Reading::Problem::TooLarge);
    }

    void readMoneyProblems()
    {
        QFETCH(QString, text);
        QFETCH(int, problem);
        QCOMPARE(int(money::read(text).problem), problem);
    }

    // A stock figure takes the same texts, without the Rupiah marks.
    void readCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::newRow("minus") << u"-3"_s << std::optional<qint64>(-3);
        QTest::newRow("plus") << u"+3"_s << std::optional<qint64>(3);
        QTest::newRow("thousands") << u"1.000"_s << std::optional<qint64>(1000);
        QTest::newRow("Rp") << u"Rp 100"_s << std::optional<qint64>();
        QTest::newRow(",-") << u"100,-"_s << std::optional<qint64>();
        QTest::newRow("half") << u"2,5"_s << std::optional<qint64>();
    }

    void readCount()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        QCOMPARE(money::readCount(text).value, value);
    }

    // Printer rows: broken at the last space that fits, a word longer than
    // a row cut, the spaces at a break dropped.
    void wrapForThePrinter_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QByteArray>>("rows");
        QTest::newRow("empty") << QByteArray() << 5 << QList<QByteArray>{};
        QTest::newRow("fits") << QByteArray("abc") << 5 << QList<QByteArray>{"abc"};
        QTest::newRow("two words")
            << QByteArray("hello world") << 5 << QList<QByteArray>{"hello", "world"};
        QTest::newRow("spaces at the break")
            << QByteArray("hello   world") << 5 << QList<QByteArray>{"hello", "world"};
        QTest::newRow("a word too long")
            << QByteArray("abcdefghij") << 4 << QList<QByteArray>{"abcd", "efgh", "ij"};
        QTest::newRow("a space first")
            << QByteArray(" lead") << 3 << QList<QByteArray>{" le", "ad"};
        QTest::newRow("short words")
            << QByteArray("a b c d") << 3 << QList<QByteArray>{"a b", "c d"};
        QTest::newRow("spaces last") << QByteArray("word   ") << 4 << QList<QByteArray>{"word"};
        QTest::newRow("only spaces")
            << QByteArray("     ") << 2 << QList<QByteArray>{"  ", "  ", " "};
    }

    void wrapForThePrinter()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, width);
        QFETCH(QList<QByteArray>, rows);
        QCOMPARE(EscPosBuilder::wrap(text, width), rows);
    }

    // A text of megabytes wraps into rows that give back exactly its words.
    void wrapOfAVeryLongText()
    {
        QByteArray text;
        QList<QByteArray> words;
        for (int n = 0; text.size() < 2 * 1024 * 1024; ++n) {
            words << QByteArray(1 + n % 30, char('a' + n % 26));
            text += words.last() + QByteArray(1 + n % 3, ' ');
        }
        text = text.trimmed();
        QList<QByteArray> rejoined;
        for (const QByteArray &row : EscPosBuilder::wrap(text, EscPosBuilder::kColumns58)) {
            QVERIFY(row.size() <= EscPosBuilder::kColumns58);
            QVERIFY(!row.startsWith(' ') && !row.endsWith(' '));
            for (const QByteArray &word : row.split(' ')) {
                if (!word.isEmpty())
                    rejoined << word;
            }
        }
        QCOMPARE(rejoined, words);
    }

    void formatDates_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("tanggalJam");
        QTest::addColumn<QString>("withComma");
        QTest::addColumn<QString>("stamp");
        // Jakarta is UTC+7.
        QTest::newRow("morning") << QDateTime(QDate(2024, 8, 5), QTime(0, 3), Qt::UTC)
                                 << u"5 Agu 2024 07:03"_s << u"5 Agu 2024, 07:03"_s
                                 << u"20240805-070300"_s;
        QTest::newRow("end of May")
            << QDateTime(QDate(2024, 5, 31), QTime(16, 59), Qt::UTC) << u"31 Mei 2024 23:59"_s
            << u"31 Mei 2024, 23:59"_s << u"20240531-235900"_s;
        QTest::newRow("next local day")
            << QDateTime(QDate(2024, 12, 31), QTime(17, 0, 9), Qt::UTC) << u"1 Jan 2025 00:00"_s
            << u"1 Jan 2025, 00:00"_s << u"20250101-000009"_s;
        QTest::newRow("October") << QDateTime(QDate(2023, 10, 9), QTime(2, 30), Qt::UTC)
                                 << u"9 Okt 2023 09:30"_s << u"9 Okt 2023, 09:30"_s
                                 << u"20231009-093000"_s;
    }

    void formatDates()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QString, tanggalJam);
        QFETCH(QString, withComma);
        QFETCH(QString, stamp);
        QCOMPARE(formatTanggalJam(utc), tanggalJam);
        QCOMPARE(formatTanggalJamKoma(utc), withComma);
        QCOMPARE(formatInvoiceStamp(utc), stamp);
        // The same instant given in local time formats the same.
        QCOMPARE(formatTanggalJam(utc.toLocalTime()), tanggalJam);
    }

    void responsiveBreakpoint()
    {
        // 599 and 600 sit on either side of the limit, which itself counts as a tablet.
        QVERIFY(!Responsive::isTablet(599));
        QVERIFY(Responsive::isTablet(600));
        QVERIFY(Responsive::isTablet(1280));
        QVERIFY(!Responsive::isTablet(0));
    }

    void newIdIsCanonicalVersion4()
    {
        // The 4 is the UUID version and [89ab] the variant; the anchors rule out braces and extra
        // text, and capitals do not match.
        static const QRegularExpression form(
            u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
        const QString a = newId();
        const QString b = newId();
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY2(form.match(b).hasMatch(), qPrintable(b));
        QVERIFY(a != b);
    }

    void pinHashIsSha256Hex()
    {
        QCOMPARE(hashPin(u"1234"_s),
                 u"03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4"_s);
        // The PIN is hashed as text, not as a number, so a leading zero makes a different PIN.
        QVERIFY(hashPin(u"1234"_s) != hashPin(u"01234"_s));
    }

    // Runs last: it changes TZ for the rest of the process.
    void pinnedZoneKeepsAChosenZoneAndNamesTheSystemOne()
    {
        pinLocalTimeZone();
        // A zone that is already set must be left alone.
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Jakarta"));

        // With no zone set, the variable should name the system's zone file, or stay unset where
        // that file does not exist.
        qunsetenv("TZ");
        pinLocalTimeZone();
        if (QFile::exists(u"/etc/localtime"_s))
            QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        else
            QVERIFY(!qEnvironmentVariableIsSet("TZ"));
        // Restores the zone chosen in initTestCase().
        qputenv("TZ", "Asia/Jakarta");
        tzset();
    }

    void normalisePhone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::newRow("local with dashes") << u"0812-3456-7890"_s << u"6281234567890"_s;
        QTest::newRow("international with plus") << u"+62 812 3456 7890"_s << u"6281234567890"_s;
        QTest::newRow("without the zero") << u"812 3456 7890"_s << u"81234567890"_s;
        QTest::newRow("only one zero replaced") << u"00812"_s << u"620812"_s;
        QTest::newRow("brackets and dots") << u"(021) 555.0199"_s << u"62215550199"_s;
        QTest::newRow("letters only") << u"tidak ada"_s << QString();
        QTest::newRow("Arabic-Indic digits are not 0-9") << u"\u0660\u0661"_s << QString();
    }

    void normalisePhone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QCOMPARE(WhatsAppLink::normalizePhoneForWhatsApp(typed), number);
    }

    void linkEncodesTheTextAsAUriComponent()
    {
        const QUrl link = WhatsAppLink::build(
            u"0812-3456-7890"_s, u"Teh & Kopi = Rp 5.000\nTotal: 100% (lunas) ~ok! *'é"_s);
        QCOMPARE(link.scheme(), u"https"_s);
        QCOMPARE(link.host(), u"wa.me"_s);
        QCOMPARE(link.path(), u"/6281234567890"_s);
        QCOMPARE(link.toEncoded(),
                 QByteArray("https://wa.me/6281234567890?text=Teh%20%26%20Kopi%20%3D%20Rp%205.000"
                            "%0ATotal%3A%20100%25%20(lunas)%20~ok!%20*'%C3%A9"));
        // Read back, the text is whole again.
        QCOMPARE(QUrlQuery(link).queryItemValue(u"text"_s, QUrl::FullyDecoded),
                 u"Teh & Kopi = Rp 5.000\nTotal: 100% (lunas) ~ok! *'é"_s);
        // Nothing typed can leave the wa.me host.
        const QUrl odd = WhatsAppLink::build(u"@evil.example/x?y#z"_s, u"hi"_s);
        QCOMPARE(odd.host(), u"wa.me"_s);
        QCOMPARE(odd.toEncoded(), QByteArray("https://wa.me/?text=hi"));
    }
};

QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
