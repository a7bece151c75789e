#pragma once

#include <QWidget>

class QPushButton;

namespace warmika {

// The adjustment's two-segment choice: "Tambah" (plus) or "Kurang" (minus),
// "Tambah" at first. Left and Right switch between the two as well.
class DirectionChoice : public QWidget
{
    Q_OBJECT

public:
    explicit DirectionChoice(QWidget *parent = nullptr);

    bool isSubtract() const { return m_subtract; }
    void setSubtract(bool subtract);

    QPushButton *addButton() const { return m_add; }
    QPushButton *subtractButton() const { return m_sub; }

Q_SIGNALS:
    void changed(bool subtract);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_subtract = false;
    QPushButton *m_add = nullptr;
    QPushButton *m_sub = nullptr;
};

} // namespace warmika
