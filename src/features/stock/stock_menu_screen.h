#pragma once

#include "ui/key_hub.h"

#include <QWidget>

class QPushButton;

namespace warmika {

class AppContext;
class KasirAppBar;
class Navigator;

// "Stok": the way into the five stock screens, each entry an icon, a title
// and what it is for. Up and Down move between the entries, Enter opens one.
class StockMenuScreen : public QWidget
{
    Q_OBJECT

public:
    StockMenuScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    void openStockIn();
    void openAdjustment();
    void openOpname();
    void openStockCard();
    void openLowStock();

private:
    QPushButton *addEntry(const QString &objectName, const QString &icon, const QString &title,
                          const QString &subtitle, void (StockMenuScreen::*open)());

    AppContext &m_context;
    Navigator &m_navigator;
    KasirAppBar *m_appBar = nullptr;
    QWidget *m_list = nullptr;
    QList<QPushButton *> m_entries;
    KeyHub::Registration m_escape;
};

} // namespace warmika
