#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace warmika {

class AppContext;
class BusySave;
class FormField;
class Navigator;

// "Ambang stok menipis" with a check-mark button: stores the threshold of the
// low-stock list (a whole number from 0). The field shows the stored value
// and follows it while the owner is not typing a new one. A text that is not
// such a number is not stored and the field says why; a failed write says so.
class ThresholdEditor : public QWidget
{
    Q_OBJECT

public:
    ThresholdEditor(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    QLineEdit *input() const { return m_input; }
    FormField *field() const { return m_field; }

    // The stored threshold, as the low-stock list was drawn up with it.
    void setStored(qint64 threshold);
    // What the check-mark button does.
    void save();

private:
    void showError(const QString &error);

    AppContext &m_context;
    Navigator &m_navigator;
    QLineEdit *m_input = nullptr;
    FormField *m_field = nullptr;
    QToolButton *m_save = nullptr;
    BusySave *m_busy = nullptr;
    std::optional<qint64> m_stored;
};

} // namespace warmika
