#pragma once

#include "data/providers/held_cart.h"

#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace warmika {

class AppContext;
class Navigator;

// The parked carts, oldest first. One row is selected (the first at the
// start): arrow keys move the selection and Enter resumes it. "Buang" drops a
// held cart at once; "Lanjutkan" resumes it, asking first when the current
// cart has lines.
class HeldCartsSheet : public QWidget
{
    Q_OBJECT

public:
    HeldCartsSheet(AppContext &context, Navigator &navigator, std::function<void()> afterResume,
                   QWidget *parent = nullptr);

    int selectedRow() const { return m_selected; }

    void resume(const QString &heldCartId);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();
    void select(int index);
    void resumeNow(const QString &heldCartId);

    AppContext &m_context;
    Navigator &m_navigator;
    std::function<void()> m_afterResume;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QList<QWidget *> m_rows;
    int m_selected = 0;
    bool m_asking = false;
};

} // namespace warmika
