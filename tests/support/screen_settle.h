#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace warmika::test {

// True once no screen change is fading over `area` any more: each fade's
// picture deletes itself when its animation ends.
inline bool fadesDone(const QWidget *area)
{
    return area->findChildren<QWidget *>(QStringLiteral("fadePicture")).isEmpty();
}

// Before a screenshot: waits for the fades to end, then drains the event queue
// (layouts, repaints). Waits on the condition, never on a clock.
inline bool settleScreen(QWidget *area, int timeoutMs = 5000)
{
    const bool done = QTest::qWaitFor([area] { return fadesDone(area); }, timeoutMs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return done;
}

} // namespace warmika::test
