#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace warmika {

// The amounts a cash buyer is likely to hand over for a total, one button
// each, wrapped onto more rows when the sheet is narrow.
class QuickAmounts : public QWidget
{
    Q_OBJECT

public:
    explicit QuickAmounts(QWidget *parent = nullptr);

    // Builds the buttons for `total` again, unless they are for it already.
    // Returns whether they changed.
    bool setTotal(qint64 total);

Q_SIGNALS:
    void picked(qint64 amount);

private:
    qint64 m_total = -1;
    QList<QPushButton *> m_buttons;
};

} // namespace warmika
