// scripts/run as a developer starts it: the real dev backend behind it, the
// build steps (which a test cannot repeat over the tree) left out.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Creates the parent folders, writes the content and gives the owner alone read, write and execute
// rights. A folder that could not be made shows up as a failed open, so the caller gets false.
bool writeExecutable(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    // Closed before the rights are set, so the content is flushed; Linux also refuses to execute a
    // file that is still open for writing.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestRunScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds a scratch tree with the paths the script uses, puts an old log with wide permissions
    // in it, runs the script and checks the log's mode twice: while the program runs and after the
    // script has ended.
    void backendLogIsForTheUserAlone()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir dir(root.path());
        QVERIFY(QDir().mkpath(dir.filePath(u"scripts"_s)));
        QVERIFY(QFile::copy(QStringLiteral(WARMIKA_SOURCE_DIR "/scripts/run"),
                            dir.filePath(u"scripts/run"_s)));
        // Two stubs that succeed at once replace the dependency install and cmake, so nothing is
        // installed or built.
        QVERIFY(writeExecutable(dir.filePath(u"scripts/install-deps"_s), "#!/bin/sh\nexit 0\n"));
        QVERIFY(writeExecutable(dir.filePath(u"bin/cmake"_s), "#!/bin/sh\nexit 0\n"));
        QDir().mkpath(dir.filePath(u"build/tools/dev-backend"_s));
        // A link to the real backend binary, placed where a build would have left it.
        QVERIFY(QFile::link(QStringLiteral(WARMIKA_DEV_BACKEND_PATH),
                            dir.filePath(u"build/tools/dev-backend/warmika-dev-backend"_s)));
        // The program: notes how the log looks while the backend runs.
        QVERIFY(writeExecutable(dir.filePath(u"build/src/app/warmika"_s),
                                "#!/bin/sh\nstat -c %a \"$WARMIKA_DEV_DATA/backend.log\" > "
                                "\"$WARMIKA_DEV_DATA/../seen-mode\"\n"));

        // A log left by an earlier run, readable by everyone.
        const QString log = dir.filePath(u"data/backend.log"_s);
        // The folder has to exist before the script runs, as the old log is planted in it.
        QDir().mkpath(dir.filePath(u"data"_s));
        QFile old(log);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old reset link\n");
        old.close();
        // Mode 644. Starting from a wide mode shows that an existing log is tightened too, not
        // just one created with narrow rights.
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther));

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The scratch bin folder comes first, so the stub cmake is found before an installed one;
        // the rest of PATH stays for bash, stat and the like.
        env.insert(u"PATH"_s, dir.filePath(u"bin"_s) + u':' + env.value(u"PATH"_s));
        env.insert(u"WARMIKA_DEV_DATA"_s, dir.filePath(u"data"_s));
        // Port 0 asks the system for any free port, so the test does not collide with a backend
        // already running on this machine.
        env.insert(u"WARMIKA_DEV_PORT"_s, u"0"_s);
        // Settings from the developer's own shell would lead the script away from the scratch
        // tree.
        env.remove(u"WARMIKA_ENV_FILE"_s);
        env.remove(u"BUILD_DIR"_s);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(u"bash"_s, {dir.filePath(u"scripts/run"_s)});
        QVERIFY(run.waitForFinished(60000));
        QVERIFY2(run.exitCode() == 0, run.readAll().constData());

        QFile seen(dir.filePath(u"seen-mode"_s));
        QVERIFY(seen.open(QIODevice::ReadOnly));
        // The stub program wrote this next to the data folder; trimmed() drops the newline stat
        // puts after the number.
        QCOMPARE(seen.readAll().trimmed(), QByteArray("600"));
        // Qt reports the current user's rights in flags of their own beside the owner's. They are
        // masked out, so that owner, group and others are left to compare.
        QCOMPARE(QFileInfo(log).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray content = written.readAll();
        // The new line shows that the backend really logged to this file, and the missing old one
        // that the file was started afresh, not appended to.
        QVERIFY2(content.contains("listening on"), content.constData());
        QVERIFY(!content.contains("old reset link"));
    }

    // --demo-catalog is the script's own: the program gets the demo file to
    // offer, and only then; every other argument passes through.
    void demoCatalogOnlyWhenAsked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // An "@" in the expected text stands for the scratch folder, whose path is not known until
        // the test runs.
        QTest::addColumn<QString>("programArguments");
        QTest::newRow("not asked") << QStringList{u"--x"_s} << u"--x"_s;
        QTest::newRow("asked") << QStringList{u"--demo-catalog"_s, u"--x"_s}
                               << u"--offer-catalog @/assets/demo/katalog_contoh.csv --x"_s;
    }

    void demoCatalogOnlyWhenAsked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, programArguments);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir dir(root.path());
        QVERIFY(QDir().mkpath(dir.filePath(u"scripts"_s)));
        QVERIFY(QFile::copy(QStringLiteral(WARMIKA_SOURCE_DIR "/scripts/run"),
                            dir.filePath(u"scripts/run"_s)));
        QVERIFY(writeExecutable(dir.filePath(u"scripts/install-deps"_s), "#!/bin/sh\nexit 0\n"));
        QVERIFY(writeExecutable(dir.filePath(u"bin/cmake"_s), "#!/bin/sh\nexit 0\n"));
        QDir().mkpath(dir.filePath(u"build/tools/dev-backend"_s));
        QVERIFY(QFile::link(QStringLiteral(WARMIKA_DEV_BACKEND_PATH),
                            dir.filePath(u"build/tools/dev-backend/warmika-dev-backend"_s)));
        // The stub records what it was started with. echo joins the arguments with single spaces,
        // which is why the expected value is one string and not a list.
        QVERIFY(writeExecutable(dir.filePath(u"build/src/app/warmika"_s),
                                "#!/bin/sh\necho \"$@\" > \"$WARMIKA_DEV_DATA/../arguments\"\n"));

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PATH"_s, dir.filePath(u"bin"_s) + u':' + env.value(u"PATH"_s));
        env.insert(u"WARMIKA_DEV_DATA"_s, dir.filePath(u"data"_s));
        env.insert(u"WARMIKA_DEV_PORT"_s, u"0"_s);
        env.remove(u"WARMIKA_ENV_FILE"_s);
        env.remove(u"BUILD_DIR"_s);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // Whatever follows the script's path in the list reaches the script as its own arguments.
        run.start(u"bash"_s, QStringList{dir.filePath(u"scripts/run"_s)} + arguments);
        QVERIFY(run.waitForFinished(60000));
        QVERIFY2(run.exitCode() == 0, run.readAll().constData());

        QFile seen(dir.filePath(u"arguments"_s));
        QVERIFY(seen.open(QIODevice::ReadOnly));
        // For a scratch folder /tmp/t the "asked" row becomes "--offer-catalog
        // /tmp/t/assets/demo/katalog_contoh.csv --x". replace() works in place, hence the copy.
        QCOMPARE(QString::fromUtf8(seen.readAll().trimmed()),
                 QString(programArguments).replace(u'@', root.path()));
    }
};

QTEST_GUILESS_MAIN(TestRunScript)
#include "tst_run_script.moc"
