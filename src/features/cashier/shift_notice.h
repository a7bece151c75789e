#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/shifts_table.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QFrame;
class QLabel;

namespace warmika {

class AppContext;
class Navigator;

// The strip under the counter's title bar that tells what the shift needs:
// "Shift belum dibuka" while the owner requires one and none is open, and
// "Shift yang terbuka milik …" when the open shift is someone else's (the
// person on duty changed: F11 offers the handover). Hidden otherwise. It
// follows the open shift and the person on duty, and reads the owner's rule
// again whenever the counter comes back on top.
class ShiftNotice : public QWidget
{
    Q_OBJECT

public:
    ShiftNotice(AppContext &context, Navigator &navigator, QWidget *counter,
                QWidget *parent = nullptr);
    ~ShiftNotice() override;

    QString text() const;

private:
    void readRule();
    void update();

    AppContext &m_context;
    Navigator &m_navigator;
    QPointer<QWidget> m_counter;
    std::unique_ptr<LiveQuery<std::optional<Shift>>> m_shift;
    QFrame *m_strip = nullptr;
    QLabel *m_text = nullptr;
    bool m_required = false;
    int m_ruleRead = 0;
};

} // namespace warmika
