#pragma once

#include <QAbstractButton>

namespace warmika {

// A labelled on/off switch in one row: the label at the left, the switch at
// the right; a click anywhere on the row flips it.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace warmika
