#pragma once

#include "platform/sounds.h"

#include <QObject>
#include <QString>

#include <array>

class QSoundEffect;

namespace warmika {

// The counter's four beeps, compiled in under :/sounds. Each sound has its own
// low-latency player, made the first time it plays and kept afterwards. A
// repeat stops the sound and starts it again rather than overlapping it. A
// machine without audio, or a file that fails to load, just stays silent.
class AppSounds : public QObject, public Sounds
{
    Q_OBJECT

public:
    enum class Sound { Add, Hold, Resume, Success };

    // `location` is where the files live; tests point it somewhere empty.
    explicit AppSounds(QObject *parent = nullptr,
                       QString location = QStringLiteral("qrc:/sounds/"));

    void playAdd() override { play(Sound::Add); }
    void playHold() override { play(Sound::Hold); }
    void playResume() override { play(Sound::Resume); }
    void playSuccess() override { play(Sound::Success); }

    void play(Sound sound);

    static QString fileName(Sound sound);
    // The player of `sound`, or nullptr before its first play.
    QSoundEffect *player(Sound sound) const { return m_players[size_t(sound)]; }

private:
    QString m_location;
    std::array<QSoundEffect *, 4> m_players{};
};

} // namespace warmika
