#pragma once

#include "data/db/tables/shifts_table.h"

#include <QFuture>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace warmika {

class AppContext;
class BusySave;
class CashCountForm;
class Navigator;

// "Buka Shift": the opening cash ("Modal awal") put in the drawer, by total or
// counted note by note, for the person on duty. "Buka Shift" (or Enter) opens
// the shift and closes with it; a refusal stays in the dialog, in words.
class OpenShiftDialog : public QWidget
{
    Q_OBJECT

public:
    OpenShiftDialog(AppContext &context, QWidget *parent = nullptr);

    static QFuture<std::optional<Shift>> ask(AppContext &context, Navigator &navigator);

    QPushButton *openButton() const { return m_open; }
    QLabel *problem() const { return m_problem; }

private:
    void open();

    AppContext &m_context;
    CashCountForm *m_form = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_open = nullptr;
    BusySave *m_busy = nullptr;
};

} // namespace warmika
