/*
 * Plays short sounds by building one player per kind on first use and keeping it. play() picks the
 * slot by the enum's number and joins the location with the name from fileName().
 */
#include "ui/app_sounds.h"

#include <QSoundEffect>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace warmika {

AppSounds::AppSounds(QObject *parent, QString location)
    : QObject(parent)
    , m_location(std::move(location))
{
}

QString AppSounds::fileName(Sound sound)
{
    switch (sound) {
    case Sound::Add:
        return u"beep_add.wav"_s;
    case Sound::Hold:
        return u"beep_hold.wav"_s;
    case Sound::Resume:
        return u"beep_resume.wav"_s;
    case Sound::Success:
        return u"beep_success.wav"_s;
    }
    return {};
}

void AppSounds::play(Sound sound)
{
    // A sound is a nicety: nothing that goes wrong here may reach the sale.
    try {
        // A reference to the slot, so a new player is stored in the array. Success is 3, the last
        // of four slots; a fifth sound needs a larger array.
        QSoundEffect *&player = m_players[size_t(sound)];
        if (!player) {
            player = new QSoundEffect(this);
            // The parts are simply joined, so the location must end in a slash.
            player->setSource(QUrl(m_location + fileName(sound)));
            player->setVolume(0.8f);
        }
        player->stop();
        player->play();
    } catch (...) {
    }
}

} // namespace warmika
