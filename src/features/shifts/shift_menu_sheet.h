#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/shifts_table.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace warmika {

class AppContext;
class ArrowKeyFocus;
class ListPage;
class MenuEntry;
class Navigator;

// The counter's shift menu (F11): whether a shift is open on this computer,
// whose and since when, and what can be done now: "Buka Shift" without one;
// "Kas Masuk", "Kas Keluar", "Laporan X" and "Tutup Shift" with one, and
// "Serah Terima Shift" when someone else is on duty; the owner also reaches
// the past Z reports. Up and Down move between the entries, Enter chooses;
// the sheet closes before the chosen step opens.
class ShiftMenuSheet : public QWidget
{
    Q_OBJECT

public:
    enum class Action { Open, CashIn, CashOut, CurrentReport, Close, Handover, PastReports };

    ShiftMenuSheet(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~ShiftMenuSheet() override;

    // Shows the sheet; answers its content, for the counter's F11 to close it.
    static QWidget *show(AppContext &context, Navigator &navigator);
    // The step itself, once the sheet is gone.
    static void run(Action action, AppContext &context, Navigator &navigator);

    QList<MenuEntry *> entries() const { return m_entries; }

private:
    void rebuild();
    void addEntry(const QString &name, const QString &icon, const QString &title,
                  const QString &subtitle, Action action);

    AppContext &m_context;
    Navigator &m_navigator;
    std::unique_ptr<LiveQuery<std::optional<Shift>>> m_shift;
    QLabel *m_status = nullptr;
    ListPage *m_page = nullptr;
    QVBoxLayout *m_rows = nullptr;
    ArrowKeyFocus *m_arrows = nullptr;
    QList<MenuEntry *> m_entries;
};

} // namespace warmika
