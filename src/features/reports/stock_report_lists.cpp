/*
 * Builds the two lists of the stock report, each a heading above a ListPage that shows rows, an
 * empty text or an error. Neither list reads data itself: the owner hands over the result or
 * reports the failure. The low stock preview makes widgets for its few rows, while the slow movers
 * go through a model and a list view that can hold thousands.
 */
#include "features/reports/stock_report_lists.h"

#include "features/reports/report_page.h"
#include "ui/list_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kDenseRowHeight = 36;

QWidget *denseRow(const QString &name, const QString &trailing, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"lowStockRow"_s);
    row->setFixedHeight(kDenseRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(name, row);
    // Product names are shown literally, so one that contains markup isn't rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    // Lets the label shrink below the width of its text, so a long name is cut off instead of
    // pushing the stock figure out of the row.
    label->setMinimumWidth(1);
    layout->addWidget(label, 1);
    auto *stock = new QLabel(trailing, row);
    stock->setProperty("role", u"muted"_s);
    layout->addWidget(stock);
    row->setAccessibleName(name + u" · "_s + trailing);
    return row;
}

// A list of the report: a thin running bar while it is read, a muted line in
// place of its rows when there are none.
ListPage *reportListPage(const QString &name, QWidget *list, const QString &emptyText,
                         QWidget *parent)
{
    auto *page = new ListPage(name, list, parent);
    page->setBusy(ListPage::Busy::Bar);
    page->busyIndicator()->setFixedHeight(4);
    ReportPage::styleStateText(page->message());
    page->message()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    page->setEmptyText(emptyText);
    return page;
}

} // namespace

LowStockPreview::LowStockPreview(bool canSeeAll, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(ReportPage::heading(u"Stok Menipis"_s, this), 1);
    m_seeAll = new QPushButton(u"Lihat Semua"_s, this);
    m_seeAll->setObjectName(u"seeAllLowStock"_s);
    m_seeAll->setProperty("variant", u"text"_s);
    m_seeAll->setCursor(Qt::PointingHandCursor);
    // Without a page for the whole list the button stays visible but can't be pressed.
    m_seeAll->setEnabled(canSeeAll);
    connect(m_seeAll, &QPushButton::clicked, this, &LowStockPreview::seeAllRequested);
    header->addWidget(m_seeAll);
    column->addLayout(header);
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_page =
        reportListPage(u"lowStock"_s, m_rows, u"Tidak ada produk dengan stok menipis."_s, this);
    column->addWidget(m_page);
}

// Appends to whatever the layout already holds, so it expects one call per widget.
void LowStockPreview::setEntries(const QList<LowStockEntry> &entries)
{
    // Eight entries give five rows with four dividers between them, and an empty list adds
    // nothing.
    for (qsizetype i = 0; i < std::min(entries.size(), kShown); ++i) {
        if (i > 0)
            m_rowsLayout->addWidget(ReportPage::divider(m_rows));
        m_rowsLayout->addWidget(denseRow(
            entries.at(i).name, u"stok "_s + QString::number(entries.at(i).stock), m_rows));
    }
    // Passes the full count, not the number of rows drawn, and 0 stands for an empty result.
    m_page->showRows(entries.size());
}

void LowStockPreview::showFailed(const QString &error)
{
    m_page->showFailed(error);
}

SlowMoversList::SlowMoversList(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(ReportPage::heading(u"Produk Tak Bergerak (30 hari)"_s, this));
    m_model = new QStringListModel(this);
    m_list = new QListView;
    m_list->setObjectName(u"slowMovers"_s);
    m_list->setModel(m_model);
    // Lets the view measure one item and reuse its size, which matters with thousands of names.
    m_list->setUniformItemSizes(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is made as tall as its rows, so it needs no scroll bars of its own and the page
    // does the scrolling.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setProperty("look", u"denseRows"_s);
    m_page = reportListPage(u"slowMovers"_s, m_list,
                            u"Semua produk bergerak dalam 30 hari terakhir."_s, this);
    column->addWidget(m_page);
}

void SlowMoversList::setNames(const QStringList &names)
{
    m_model->setStringList(names);
    // An empty list has no row 0 to measure, so the height is left as it was.
    if (!names.isEmpty()) {
        const int row = m_list->sizeHintForRow(0);
        // The product is taken in 64 bits and capped before the cast to int, so a huge catalog
        // can't overflow it or pass Qt's widget size limit. With 3000 names and 20 pixel rows the
        // height is 60000 + 2 = 60002.
        m_list->setFixedHeight(
            int(std::min<qsizetype>(names.size() * qint64(row), QWIDGETSIZE_MAX / 2)) + 2);
    }
    m_page->showRows(names.size());
}

void SlowMoversList::showFailed(const QString &error)
{
    m_page->showFailed(error);
}

} // namespace warmika
