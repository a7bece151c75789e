#pragma once

// Screenshots for a look by eye: PNG files under the build tree's
// screenshots folder (WARMIKA_SCREENSHOT_DIR, set by the test's target).
#include "support/picture_barrier.h"
#include "support/screen_settle.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTest>

#ifndef WARMIKA_SCREENSHOT_DIR
#error "the test's target names its WARMIKA_SCREENSHOT_DIR"
#endif

namespace warmika::test {

// The two widths every screen is looked at: a desktop window and a narrow one.
struct ShotWidth
{
    const char *tag;
    QSize size;
};
inline constexpr ShotWidth kShotWidths[] = {{"wide", {1280, 800}}, {"narrow", {480, 800}}};

inline QString shotPath(const QString &name)
{
    const QString dir = QStringLiteral(WARMIKA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

// The window as it is drawn once everything under way has come back (reads,
// pictures decoded in the background) and no screen change is fading.
inline void shoot(WindowFixture &f, const QString &name)
{
    QVERIFY(f.settle());
    settlePictures();
    QVERIFY(settleScreen(f.navigator.get()));
    const QImage image = f.navigator->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(shotPath(name)));
}

} // namespace warmika::test
