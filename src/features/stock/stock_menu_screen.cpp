#include "features/stock/stock_menu_screen.h"

#include "features/stock/low_stock_screen.h"
#include "features/stock/stock_adjustment_screen.h"
#include "features/stock/stock_card_screen.h"
#include "features/stock/stock_in_screen.h"
#include "features/stock/stock_opname_screen.h"
#include "ui/app_theme.h"
#include "ui/arrow_key_focus.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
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
    m_list->setMaximumWidth(kMenuMaxWidth);
    centre->addWidget(m_list, 1, Qt::AlignTop);
    auto *column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll->setWidget(page);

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
    arrows->setItems({m_entries.begin(), m_entries.end()});
    setFocusProxy(m_entries.constFirst());
    m_entries.constFirst()->setFocus();
}

QPushButton *StockMenuScreen::addEntry(const QString &objectName, const QString &icon,
                                       const QString &title, const QString &subtitle,
                                       void (StockMenuScreen::*open)())
{
    auto *layout = static_cast<QVBoxLayout *>(m_list->layout());
    if (!m_entries.isEmpty()) {
        auto *divider = new QFrame(m_list);
        divider->setProperty("divider", true);
        layout->addWidget(divider);
    }
    auto *button = new QPushButton(m_list);
    button->setObjectName(objectName);
    button->setProperty("look", u"menuEntry"_s);
    button->setAccessibleName(title);
    button->setAccessibleDescription(subtitle);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(18);

    auto *badge = new QLabel(button);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(MaterialIcon::pixmap(icon, 24, AppTheme::color(AppTheme::kNavy)));
    badge->setProperty("look", u"iconBadge"_s);
    row->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(title, button);
    name->setObjectName(u"entryTitle"_s);
    name->setProperty("textSize", u"large"_s);
    name->setProperty("textWeight", u"semibold"_s);
    texts->addWidget(name);
    auto *sub = new QLabel(subtitle, button);
    sub->setObjectName(u"entrySubtitle"_s);
    sub->setProperty("role", u"muted"_s);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto *chevron = MaterialIcon::label(u"chevron_right"_s, 24,
                                        AppTheme::color(AppTheme::kOnSurfaceVariant), button);
    row->addWidget(chevron);
    for (QLabel *part : {badge, name, sub, chevron})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(button, &QPushButton::clicked, this, open);
    layout->addWidget(button);
    m_entries.append(button);
    return button;
}

void StockMenuScreen::openStockIn()
{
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
    m_navigator.push(new StockCardScreen(m_context, m_navigator));
}

void StockMenuScreen::openLowStock()
{
    m_navigator.push(new LowStockScreen(m_context, m_navigator));
}

} // namespace warmika
