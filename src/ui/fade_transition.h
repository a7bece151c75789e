#pragma once

class QWidget;

namespace warmika {

// Screen changes fade: cover `area` with a picture of how it looks now and fade
// the picture out, so whatever changes underneath fades in. The picture lets
// mouse clicks through and deletes itself at the end, so the new content is
// live at once.
class FadeTransition
{
public:
    static constexpr int kDurationMs = 180;

    // Call just before changing what `area` shows. Returns the picture widget
    // (to keep it above later children), or nullptr when `area` is not shown.
    static QWidget *start(QWidget *area, int durationMs = kDurationMs);
};

} // namespace warmika
