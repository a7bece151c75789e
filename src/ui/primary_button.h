#pragma once

#include "ui/action_button.h"

namespace warmika {

// The main action of a screen or sheet: full width, 56 high, green with white
// semi-bold text of 18 px. Without an action it is disabled and shown in the
// same green at 40 % opacity.
//
//     auto *done = new PrimaryButton(u"Selesai"_s, [this] { finish(); });
//     done->setKeyBadge(u"Enter"_s);
//     done->setAction({}); // disabled while saving
class PrimaryButton : public ActionButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 56;

    explicit PrimaryButton(const QString &label, Action action = {}, QWidget *parent = nullptr);

protected:
    QColor foreground() const override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace warmika
