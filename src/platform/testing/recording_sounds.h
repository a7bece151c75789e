#pragma once

#include "platform/sounds.h"

#include <QStringList>

namespace warmika::testing {

// Keeps the names of the sounds played, in order: "add", "hold", "resume",
// "success".
class RecordingSounds : public Sounds
{
public:
    QStringList played;

    void playAdd() override { played.append(QStringLiteral("add")); }
    void playHold() override { played.append(QStringLiteral("hold")); }
    void playResume() override { played.append(QStringLiteral("resume")); }
    void playSuccess() override { played.append(QStringLiteral("success")); }
};

} // namespace warmika::testing
