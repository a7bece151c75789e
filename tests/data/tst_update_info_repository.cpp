/*
 * Checks how the published version reaches the program, first by parsing key and value rows into
 * LatestVersionInfo, then by a real request to a dev backend process. The two layers treat trouble
 * differently: fromRows throws on a malformed row, while the repository's future has to finish
 * with an empty result when the backend cannot be reached. In the data tables a null QString
 * stands for an empty optional, so one column carries both the expected text and whether there is
 * one.
 */
#include "backend/backend_client.h"
#include "data/repositories/update_info_repository.h"
#include "tools/dev_backend_process.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using warmika::test::DevBackendProcess;

namespace {

// Takes a QJsonValue, not a QString, because the refused cases need a number or a null as the
// value.
QJsonObject row(const QString &key, const QJsonValue &value)
{
    return {{u"key"_s, key}, {u"value"_s, value}};
}

} // namespace

class TestUpdateInfoRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromRows_data()
    {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        // The address comes before the version here, so the parser may not depend on the order of
        // the rows.
        QTest::newRow("both") << QJsonArray{row(u"latest_download_url"_s, u"https://x/y"_s),
                                            row(u"latest_version"_s, u"1.4.0"_s)}
                              << true << u"1.4.0"_s << u"https://x/y"_s;
        QTest::newRow("version only")
            << QJsonArray{row(u"latest_version"_s, u"1.4.0"_s)} << true << u"1.4.0"_s << QString();
        QTest::newRow("none") << QJsonArray{} << true << QString() << QString();
        // The value of "maintenance" is a number, which is refused under "latest_version" below.
        // Under a key nobody asks for, it must do no harm.
        QTest::newRow("other keys ignored")
            << QJsonArray{row(u"maintenance"_s, 1), row(u"latest_version"_s, u"2.0.0"_s)} << true
            << u"2.0.0"_s << QString();
        QTest::newRow("number value")
            << QJsonArray{row(u"latest_version"_s, 140)} << false << QString() << QString();
        QTest::newRow("null value") << QJsonArray{row(u"latest_download_url"_s, QJsonValue())}
                                    << false << QString() << QString();
        QTest::newRow("row not an object")
            << QJsonArray{u"latest_version"_s} << false << QString() << QString();
    }

    void fromRows()
    {
        QFETCH(QJsonArray, rows);
        QFETCH(bool, valid);
        QFETCH(QString, version);
        QFETCH(QString, url);
        // The version and url columns mean nothing for a refused row, so the test ends before
        // comparing them.
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, LatestVersionInfo::fromRows(rows));
            return;
        }
        const LatestVersionInfo info = LatestVersionInfo::fromRows(rows);
        QCOMPARE(info.latestVersion.value_or(QString()), version);
        // QString treats null and empty as equal, so the comparison above cannot tell an absent
        // version from an empty one. This one can.
        QCOMPARE(info.latestVersion.has_value(), !version.isNull());
        QCOMPARE(info.latestDownloadUrl.value_or(QString()), url);
        QCOMPARE(info.latestDownloadUrl.has_value(), !url.isNull());
    }

    void readsThePublishedVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("backendUp");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        QTest::newRow("both") << QStringList{u"--latest-version"_s, u"1.4.0"_s, u"--download-url"_s,
                                             u"https://example.com/w.exe"_s}
                              << true << u"1.4.0"_s << u"https://example.com/w.exe"_s;
        QTest::newRow("no download address")
            << QStringList{u"--latest-version"_s, u"1.4.0"_s} << true << u"1.4.0"_s << QString();
        QTest::newRow("nothing published") << QStringList{} << true << QString() << QString();
        // The arguments still publish 1.4.0, so an empty answer shows that the request failed and
        // not that there was nothing to read.
        QTest::newRow("backend down")
            << QStringList{u"--latest-version"_s, u"1.4.0"_s} << false << QString() << QString();
    }

    void readsThePublishedVersion()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, backendUp);
        QFETCH(QString, version);
        QFETCH(QString, url);
        DevBackendProcess backend;
        QVERIFY2(backend.start(args), qPrintable(backend.errorText()));
        // Stopped before the client is built, so the request finds no server.
        if (!backendUp)
            backend.stop();
        QTemporaryDir config;
        // The repository is built over this client, so the client is declared first and thereby
        // destroyed last.
        BackendClient client(
            {backend.url(), backend.anonKey(), config.filePath(u"session.json"_s), 10000});
        UpdateInfoRepository repository(client);
        auto future = repository.getLatestVersionInfo();
        // Waits with the event loop running. Calling result() on an unfinished future would block
        // this thread, and the reply could not be handled on it.
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 15000);
        const LatestVersionInfo info = future.result(); // never a failure
        QCOMPARE(info.latestVersion.value_or(QString()), version);
        QCOMPARE(info.latestVersion.has_value(), !version.isNull());
        QCOMPARE(info.latestDownloadUrl.value_or(QString()), url);
        QCOMPARE(info.latestDownloadUrl.has_value(), !url.isNull());
    }

    void insecureAddressGivesNoVersion()
    {
        QTemporaryDir config;
        BackendClient client(
            {u"http://example.com"_s, u"key"_s, config.filePath(u"s.json"_s), 1000});
        UpdateInfoRepository repository(client);
        auto future = repository.getLatestVersionInfo();
        QTRY_VERIFY(future.isFinished());
        // A plain http address must lead to the same empty answer as a backend that is down, and
        // within the default wait of QTRY_VERIFY.
        QCOMPARE(future.result(), LatestVersionInfo{});
    }
};

QTEST_GUILESS_MAIN(TestUpdateInfoRepository)
#include "tst_update_info_repository.moc"
