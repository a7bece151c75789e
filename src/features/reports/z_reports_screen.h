#pragma once

#include "features/reports/z_reports_model.h"
#include "ui/key_hub.h"

#include <QWidget>

class QTableView;

namespace warmika {

class AppContext;
class ListPage;
class Navigator;

// "Laporan Shift": every Z report in the file, newest first; Enter or a
// double click opens one exactly as it was made, to print or export again.
// Esc goes back.
class ZReportsScreen : public QWidget
{
    Q_OBJECT

public:
    ZReportsScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~ZReportsScreen() override;

    void reopen(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ListPage *listPage();
    void load();

    AppContext &m_context;
    Navigator &m_navigator;
    KeyHub::Registration m_keys;
    ZReportsModel m_model;
    QTableView *m_table = nullptr;
    ListPage *m_page = nullptr;
    bool m_reopening = false;
};

} // namespace warmika
