#pragma once

#include "data/repositories/sale_returns.h"

#include <QFrame>
#include <QList>

class QPushButton;
class QVBoxLayout;

namespace warmika {

class ReturnLineRow;

// "Barang yang diretur": a row per line of the sale with how many of it come
// back, and "Retur Semua", which takes back everything still left.
class ReturnLinesSection : public QFrame
{
    Q_OBJECT

public:
    explicit ReturnLinesSection(QWidget *parent = nullptr);

    // The lines as read now; what was chosen before is kept where it still
    // fits in what is left.
    void setLines(const QList<ReturnableLine> &lines);
    QList<ReturnLineRequest> requests() const;
    void returnAll();

    QList<ReturnLineRow *> rows() const { return m_rows; }
    QPushButton *returnAllButton() const { return m_all; }
    // The first control, for the keyboard.
    QWidget *firstInput() const;

Q_SIGNALS:
    void changed();

private:
    QVBoxLayout *m_list = nullptr;
    QPushButton *m_all = nullptr;
    QList<ReturnLineRow *> m_rows;
};

} // namespace warmika
