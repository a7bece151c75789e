/*
 * Builds the stock menu and opens the screen behind each entry. The constructor prepares the
 * column, fills it through addEntry and then hands the collected buttons to the arrow key
 * handling. A click runs the entry's open method, which creates a new screen and pushes it on the
 * navigator.
 */
#include "features/stock/stock_menu_screen.h"

#include "features/stock/low_stock_screen.h"
#include "features/stock/stock_adjustment_screen.h"
#include "features/stock/stock_card_screen.h"
#include "features/stock/stock_in_screen.h"
#include "features/stock/stock_opname_screen.h"
#include "ui/arrow_key_focus.h"
#include "ui/kasir_app_bar.h"
#include "ui/menu_entry.h"
#include "ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kMenuMaxWidth = 760;

} // namespace

StockMenuScreen::StockMenuScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"stockMenuScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new KasirAppBar(u"Stok"_s, this);
    m_appBar->addBackButton();
    outer->addWidget(m_appBar);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the entries are the stops
    outer->addWidget(scroll, 1);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(8, 12, 8, 12);
    m_list = new QWidget(page);
    // The entries fill the window up to this width; beyond it the column stops growing.
    m_list->setMaximumWidth(kMenuMaxWidth);
    centre->addWidget(m_list, 1, Qt::AlignTop);
    // Has to be installed on m_list before the first addEntry, which fetches it back from there.
    auto *column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll->setWidget(page);

    // The order of these calls is the order on screen and also the order in m_entries, which the
    // arrow keys and the first focus use.
    addEntry(u"stockInEntry"_s, u"move_to_inbox"_s, u"Stok Masuk"_s,
             u"Catat pembelian/stok masuk"_s, &StockMenuScreen::openStockIn);
    addEntry(u"adjustmentEntry"_s, u"tune"_s, u"Penyesuaian"_s, u"Koreksi manual stok"_s,
             &StockMenuScreen::openAdjustment);
    addEntry(u"opnameEntry"_s, u"fact_check"_s, u"Stok Opname"_s,
             u"Cocokkan stok fisik dengan tercatat"_s, &StockMenuScreen::openOpname);
    addEntry(u"stockCardEntry"_s, u"receipt_long"_s, u"Kartu Stok"_s,
             u"Riwayat keluar-masuk per produk"_s, &StockMenuScreen::openStockCard);
    addEntry(u"lowStockEntry"_s, u"warning_amber"_s, u"Stok Menipis"_s,
             u"Produk yang perlu segera dipesan ulang"_s, &StockMenuScreen::openLowStock);
    column->addStretch(1);

    auto *arrows = new ArrowKeyFocus(this);
    // Receives a copy of the list as it is now, so an entry added after this line would not be
    // among the arrow key stops.
    arrows->setItems({m_entries.begin(), m_entries.end()});
    // Focus given to the screen goes to the first entry. constFirst needs a non-empty list, so at
    // least one entry must have been added above.
    setFocusProxy(m_entries.constFirst());
    m_entries.constFirst()->setFocus();
}

QPushButton *StockMenuScreen::addEntry(const QString &objectName, const QString &icon,
                                       const QString &title, const QString &subtitle,
                                       void (StockMenuScreen::*open)())
{
    // The cast is unchecked and relies on the constructor having given m_list a QVBoxLayout;
    // another layout type there would break it.
    auto *layout = static_cast<QVBoxLayout *>(m_list->layout());
    // A divider goes in before each entry except the first, so five entries get four dividers and
    // none stands at the top or bottom.
    if (!m_entries.isEmpty()) {
        auto *divider = new QFrame(m_list);
        divider->setProperty("divider", true);
        layout->addWidget(divider);
    }
    auto *button = new MenuEntry(icon, title, subtitle, m_list);
    button->setObjectName(objectName);
    // The open method arrives as a member pointer, so a new entry needs only its own method and
    // one more addEntry call.
    connect(button, &QPushButton::clicked, this, open);
    layout->addWidget(button);
    m_entries.append(button);
    return button;
}

void StockMenuScreen::openStockIn()
{
    // Built anew on each click, so the form opens with no product chosen and nothing left from an
    // earlier visit.
    m_navigator.push(new StockInScreen(m_context, m_navigator));
}

void StockMenuScreen::openAdjustment()
{
    m_navigator.push(new StockAdjustmentScreen(m_context, m_navigator));
}

void StockMenuScreen::openOpname()
{
    m_navigator.push(new StockOpnameScreen(m_context, m_navigator));
}

void StockMenuScreen::openStockCard()
{
    // A new card screen starts with the request to pick a product; no movements are read until one
    // is picked.
    m_navigator.push(new StockCardScreen(m_context, m_navigator));
}

void StockMenuScreen::openLowStock()
{
    m_navigator.push(new LowStockScreen(m_context, m_navigator));
}

} // namespace warmika
