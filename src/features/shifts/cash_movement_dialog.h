#pragma once

#include "data/db/tables/cash_movements_table.h"

#include <QFuture>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace warmika {

class AmountField;
class AppContext;
class BusySave;
class Navigator;

// "Kas Masuk" or "Kas Keluar": an amount and its reason, typed or taken from
// the usual ones beside the field, into the open shift. "Simpan" (or Enter)
// records it and closes with it; a refusal stays in the dialog, in words.
class CashMovementDialog : public QWidget
{
    Q_OBJECT

public:
    CashMovementDialog(AppContext &context, CashDirection direction, QWidget *parent = nullptr);

    static QFuture<std::optional<CashMovement>> ask(AppContext &context, Navigator &navigator,
                                                    CashDirection direction);
    // The reasons offered under the field.
    static QStringList usualReasons(CashDirection direction);

    static constexpr int kReasonLimit = 120;

    AmountField *amountField() const { return m_amount; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *problem() const { return m_problem; }

private:
    QWidget *makeReasonChips(QWidget *parent);
    void save();

    AppContext &m_context;
    CashDirection m_direction;
    AmountField *m_amount = nullptr;
    QLineEdit *m_reason = nullptr;
    QList<QPushButton *> m_chips;
    QLabel *m_problem = nullptr;
    QPushButton *m_save = nullptr;
    BusySave *m_busy = nullptr;
};

} // namespace warmika
