#pragma once

#include "ui/action_button.h"

namespace warmika {

// An outlined button: icon (20 px), label and key badge in one centred row.
// Disabled while it has no action.
//
//     auto *hold = new SecondaryButton(u"Tahan"_s, [this] { holdCart(); });
//     hold->setIconName(u"pause"_s);
//     hold->setKeyBadge(u"F9"_s);
class SecondaryButton : public ActionButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 56;

    explicit SecondaryButton(const QString &label, Action action = {}, QWidget *parent = nullptr);

protected:
    QColor foreground() const override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace warmika
