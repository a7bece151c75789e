#pragma once

#include <QPushButton>

namespace warmika {

// The round "+" button that floats over a list at the bottom right of its
// parent and follows the parent's size.
class FloatingAddButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kSide = 56;
    static constexpr int kMargin = 16;

    FloatingAddButton(const QString &toolTip, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
};

} // namespace warmika
