#pragma once

#include "features/reports/report_exporter.h"

#include <QFuture>
#include <QPointer>
#include <QToolButton>

#include <functional>

class QLabel;
class QMenu;
class QProgressBar;

namespace warmika {

class AppContext;
class Navigator;

// "Ekspor" in a report's title bar: a share icon whose menu offers "Ekspor CSV",
// "Ekspor Excel" and "Ekspor PDF". Choosing one asks the screen for its table
// (at that moment), makes the file off the GUI thread and hands it to the share
// facility. A long table shows its progress in a dialog while the window stays
// usable; a file that cannot be made or shared is named in a message.
class ExportMenu : public QToolButton
{
    Q_OBJECT

public:
    using TableSource = std::function<QFuture<ExportTable>()>;

    // Tables of at least this many rows show their progress.
    static constexpr qsizetype kProgressFromRows = 500;

    ExportMenu(AppContext &context, Navigator &navigator, TableSource table,
               QWidget *parent = nullptr);
    ~ExportMenu() override;

    bool isBusy() const { return m_busy; }
    // Runs an export as the menu entry does.
    void exportAs(ExportFormat format);

Q_SIGNALS:
    // An export ended: shared, dismissed or failed.
    void finished();

private:
    void showProgress(const QString &what);
    void closeProgress();
    void done();

    AppContext &m_context;
    Navigator &m_navigator;
    TableSource m_table;
    QMenu *m_menu = nullptr;
    bool m_busy = false;
    QPointer<QWidget> m_progress;
    QPointer<QProgressBar> m_bar;
};

} // namespace warmika
