/*
 * Checks the cashier's short beeps from two sides: the WAV files in the resources and the players
 * that AppSounds makes for them. The file test runs once per sound, comparing the enum's file name
 * and reading the length from the WAV header. The other two tests each make their own AppSounds,
 * so no player is carried over, and look at its players before and after the play calls.
 */
#include "ui/app_sounds.h"

#include <QDataStream>
#include <QFile>
#include <QSoundEffect>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;

// Lets the enum be stored in a test data column and read back by QFETCH.
Q_DECLARE_METATYPE(warmika::AppSounds::Sound)

class TestAppSounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filesAreShortWaves_data();
    void filesAreShortWaves();
    void playersAreMadeOnFirstUseAndKept();
    void missingFilesStaySilent();
};

void TestAppSounds::filesAreShortWaves_data()
{
    QTest::addColumn<AppSounds::Sound>("sound");
    QTest::addColumn<QString>("file");
    QTest::newRow("add") << AppSounds::Sound::Add << u"beep_add.wav"_s;
    QTest::newRow("hold") << AppSounds::Sound::Hold << u"beep_hold.wav"_s;
    QTest::newRow("resume") << AppSounds::Sound::Resume << u"beep_resume.wav"_s;
    QTest::newRow("success") << AppSounds::Sound::Success << u"beep_success.wav"_s;
}

void TestAppSounds::filesAreShortWaves()
{
    QFETCH(AppSounds::Sound, sound);
    QFETCH(QString, file);
    QCOMPARE(AppSounds::fileName(sound), file);
    QFile wav(u":/sounds/"_s + file);
    QVERIFY(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    // A WAV file is a RIFF container: "RIFF" in bytes 0 to 3, a size, then "WAVE" in bytes 8 to
    // 11.
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
    QDataStream header(bytes.mid(24, 8));
    // Bytes 24 to 31 hold the sample rate and the bytes per second, low byte first. QDataStream
    // reads high byte first unless told otherwise, which would garble both.
    header.setByteOrder(QDataStream::LittleEndian);
    quint32 rate = 0;
    quint32 byteRate = 0;
    header >> rate >> byteRate;
    QVERIFY(rate >= 8000);
    // 44 bytes is the plain WAV header. At 16000 bytes per second a file of 4844 bytes lasts 4800
    // / 16000 = 0.3 s.
    const double seconds = double(bytes.size() - 44) / byteRate;
    QVERIFY2(seconds > 0.03 && seconds < 0.6, "a beep, not a tune");
}

void TestAppSounds::playersAreMadeOnFirstUseAndKept()
{
    AppSounds sounds;
    // Asking for a player does not create one; it is null until the sound is first played.
    QVERIFY(!sounds.player(AppSounds::Sound::Add));
    sounds.playAdd();
    QSoundEffect *add = sounds.player(AppSounds::Sound::Add);
    QVERIFY(add);
    QCOMPARE(add->source(), QUrl(u"qrc:/sounds/beep_add.wav"_s));
    // Three quick adds restart the one player; nothing else is made.
    sounds.playAdd();
    sounds.playAdd();
    QCOMPARE(sounds.player(AppSounds::Sound::Add), add);
    QVERIFY(!sounds.player(AppSounds::Sound::Hold));
    sounds.playHold();
    sounds.playResume();
    sounds.playSuccess();
    QVERIFY(sounds.player(AppSounds::Sound::Success));
    QVERIFY(sounds.player(AppSounds::Sound::Success) != add);
}

void TestAppSounds::missingFilesStaySilent()
{
    AppSounds sounds(nullptr, u"qrc:/no-such-folder/"_s);
    sounds.playAdd();
    sounds.playSuccess();
    // Any failure arrives as a status, never as an exception.
    QTRY_VERIFY([&sounds] {
        // Polled, because the load error may come after playAdd has returned. The null check keeps
        // the lambda valid while there is no player.
        const QSoundEffect *player = sounds.player(AppSounds::Sound::Add);
        return player && player->status() == QSoundEffect::Error;
    }());
    // The failed player is kept, not dropped.
    QVERIFY(sounds.player(AppSounds::Sound::Add));
    QVERIFY(!sounds.player(AppSounds::Sound::Add)->isPlaying());
}

QTEST_MAIN(TestAppSounds)
#include "tst_app_sounds.moc"
