#pragma once

#include "data/repositories/shift_report.h"
#include "ui/key_hub.h"

#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;

namespace warmika {

class AppContext;
class BusySave;
class ClosingCountCard;
class ExpectedCashCard;
class KasirAppBar;
class Navigator;
class PrimaryButton;

// "Tutup Shift": the cash is counted, the screen shows what should be there
// term by term and the difference as it is typed; "Tutup Shift" asks once
// more, stores the closing with its Z report and shows that report (printed
// on the counter's printer when there is one). As "Serah Terima Shift" the
// same count also opens the next shift, for the person now on duty, with the
// counted cash as its float. The count and the breakdown stand side by side
// on a wide window, one above the other on a narrow one. Esc goes back.
class CloseShiftScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Close, Handover };

    CloseShiftScreen(AppContext &context, Navigator &navigator, Mode mode = Mode::Close,
                     QWidget *parent = nullptr);
    ~CloseShiftScreen() override;

    ExpectedCashCard *breakdown() const { return m_breakdown; }
    bool isLoaded() const { return m_report.has_value(); }
    // Starts the closing as the button does: checks, asks, stores.
    void close();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeBody();
    void load();
    void confirmed(qint64 counted);
    void closed(const ShiftReport &z);
    void refuse(const QString &text);

    AppContext &m_context;
    Navigator &m_navigator;
    Mode m_mode;
    KeyHub::Registration m_keys;
    KasirAppBar *m_appBar = nullptr;
    QBoxLayout *m_columns = nullptr;
    ClosingCountCard *m_count = nullptr;
    ExpectedCashCard *m_breakdown = nullptr;
    QLabel *m_problem = nullptr;
    PrimaryButton *m_close = nullptr;
    BusySave *m_busy = nullptr;
    std::optional<ShiftReport> m_report;
};

} // namespace warmika
