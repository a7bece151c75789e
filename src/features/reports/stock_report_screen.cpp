#include "features/reports/stock_report_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/report_repository.h"
#include "data/repositories/stock_repository.h"
#include "features/reports/export_menu.h"
#include "ui/app_routes.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kDenseRowHeight = 36;

QProgressBar *thinProgress(const QString &objectName, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

QWidget *denseRow(const QString &name, const QString &trailing, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"lowStockRow"_s);
    row->setFixedHeight(kDenseRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(name, row);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(1);
    layout->addWidget(label, 1);
    auto *stock = new QLabel(trailing, row);
    stock->setProperty("role", u"muted"_s);
    layout->addWidget(stock);
    row->setAccessibleName(name + u" · "_s + trailing);
    return row;
}

ExportTable stockValueTable(const QList<StockValueEntry> &entries)
{
    ExportTable table{u"Nilai Persediaan"_s,
                      u"nilai_persediaan"_s,
                      {u"Produk"_s, u"Stok"_s, u"Harga Modal"_s, u"Nilai"_s},
                      {}};
    table.rows.reserve(entries.size());
    for (const StockValueEntry &entry : entries) {
        table.rows.append({entry.name, QString::number(entry.stock),
                           QString::number(entry.costPrice), QString::number(entry.value())});
    }
    return table;
}

} // namespace

StockReportScreen::StockReportScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : ReportPage(u"Laporan Stok"_s, parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"stockReportScreen"_s);
    // The rows are read when an export is chosen: the screen itself shows
    // only their sum.
    m_export = new ExportMenu(m_context, m_navigator, [this] {
        return guarded::then(m_context.reportRepository().stockValueEntries(), &stockValueTable);
    });
    appBar()->addActionWidget(m_export);
    m_export->hide();

    QVBoxLayout *col = column();
    col->addWidget(heading(u"Nilai Persediaan"_s, this));
    m_value = new QLabel(u"Menghitung…"_s, this);
    m_value->setObjectName(u"inventoryValue"_s);
    m_value->setWordWrap(true);
    m_value->setStyleSheet(u"font-size: 28px; font-weight: 700;"_s);
    col->addWidget(m_value);
    col->addSpacing(8);

    auto *lowHeader = new QHBoxLayout;
    lowHeader->addWidget(heading(u"Stok Menipis"_s, this), 1);
    m_seeAll = new QPushButton(u"Lihat Semua"_s, this);
    m_seeAll->setObjectName(u"seeAllLowStock"_s);
    m_seeAll->setProperty("variant", u"text"_s);
    m_seeAll->setCursor(Qt::PointingHandCursor);
    m_seeAll->setEnabled(bool(m_navigator.appRoutes().lowStock));
    connect(m_seeAll, &QPushButton::clicked, this, &StockReportScreen::openLowStock);
    lowHeader->addWidget(m_seeAll);
    col->addLayout(lowHeader);
    m_lowLoading = thinProgress(u"lowStockLoading"_s, this);
    col->addWidget(m_lowLoading);
    m_lowState = stateText(u"lowStockState"_s, this);
    col->addWidget(m_lowState);
    m_lowList = new QWidget(this);
    m_lowLayout = new QVBoxLayout(m_lowList);
    m_lowLayout->setContentsMargins(0, 0, 0, 0);
    m_lowLayout->setSpacing(0);
    col->addWidget(m_lowList);
    col->addSpacing(8);

    col->addWidget(heading(u"Produk Tak Bergerak (30 hari)"_s, this));
    m_slowLoading = thinProgress(u"slowMoversLoading"_s, this);
    col->addWidget(m_slowLoading);
    m_slowState = stateText(u"slowMoversState"_s, this);
    col->addWidget(m_slowState);
    // Thousands of rows in a shop with a large catalog: a list that draws the
    // rows in view only, as tall as all of them, so the page scrolls them.
    m_slowModel = new QStringListModel(this);
    m_slowList = new QListView(this);
    m_slowList->setObjectName(u"slowMovers"_s);
    m_slowList->setModel(m_slowModel);
    m_slowList->setUniformItemSizes(true);
    m_slowList->setFocusPolicy(Qt::NoFocus);
    m_slowList->setSelectionMode(QAbstractItemView::NoSelection);
    m_slowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_slowList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_slowList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_slowList->setStyleSheet(u"QListView { background: transparent; }"
                              u" QListView::item { min-height: 36px; padding: 0;"
                              u" border-bottom: 1px solid #E0E3E8; }"_s);
    col->addWidget(m_slowList);
    col->addStretch(1);

    // The keyboard scrolls the page (arrows, Page Up and Down) once Tab has
    // reached it: the rows themselves open nothing.
    scrollArea()->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(m_seeAll, scrollArea());
    setTabOrder(scrollArea(), m_export);
    setFocusProxy(m_seeAll);

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    load();
}

StockReportScreen::~StockReportScreen() = default;

void StockReportScreen::load()
{
    m_lowState->hide();
    m_slowState->hide();
    m_slowList->hide();

    const auto value = guarded::then(m_context.reportRepository().totalInventoryValue(), this,
                                     [this](qint64 total) {
                                         m_value->setText(formatRupiah(total));
                                         m_valueLoaded = true;
                                         m_export->show();
                                     });
    guarded::onFailed(value, this, [this](const QString &error) {
        m_value->setStyleSheet(QString());
        m_value->setProperty("role", u"muted"_s);
        m_value->setText(u"Gagal memuat: "_s + error);
        m_valueLoaded = true;
    });

    const auto low =
        guarded::then(m_context.stockRepository().lowStockEntries(), this,
                      [this](const QList<LowStockEntry> &entries) {
                          m_lowLoading->hide();
                          if (entries.isEmpty()) {
                              m_lowState->setText(u"Tidak ada produk dengan stok menipis."_s);
                              m_lowState->show();
                              return;
                          }
                          for (qsizetype i = 0; i < std::min(entries.size(), kLowStockShown); ++i) {
                              if (i > 0)
                                  m_lowLayout->addWidget(divider(m_lowList));
                              m_lowLayout->addWidget(denseRow(
                                  entries.at(i).name,
                                  u"stok "_s + QString::number(entries.at(i).stock), m_lowList));
                          }
                      });
    guarded::onFailed(low, this, [this](const QString &error) {
        m_lowLoading->hide();
        m_lowState->setText(u"Gagal memuat: "_s + error);
        m_lowState->show();
    });

    const auto slow = guarded::then(
        m_context.reportRepository().slowMovingNames(), this, [this](const QStringList &names) {
            m_slowLoading->hide();
            if (names.isEmpty()) {
                m_slowState->setText(u"Semua produk bergerak dalam 30 hari terakhir."_s);
                m_slowState->show();
                return;
            }
            m_slowModel->setStringList(names);
            const int row = m_slowList->sizeHintForRow(0);
            m_slowList->setFixedHeight(
                int(std::min<qsizetype>(names.size() * qint64(row), QWIDGETSIZE_MAX / 2)) + 2);
            m_slowList->show();
        });
    guarded::onFailed(slow, this, [this](const QString &error) {
        m_slowLoading->hide();
        m_slowState->setText(u"Gagal memuat: "_s + error);
        m_slowState->show();
    });
}

QString StockReportScreen::valueText() const
{
    return m_value->text();
}

QStringList StockReportScreen::lowStockRows() const
{
    QStringList rows;
    for (const QWidget *row : m_lowList->findChildren<QWidget *>(u"lowStockRow"_s))
        rows << row->accessibleName();
    return rows;
}

QString StockReportScreen::lowStockState() const
{
    return m_lowState->isVisibleTo(this) ? m_lowState->text() : QString();
}

QStringList StockReportScreen::slowMoverRows() const
{
    return m_slowList->isVisibleTo(this) ? m_slowModel->stringList() : QStringList();
}

QString StockReportScreen::slowMoverState() const
{
    return m_slowState->isVisibleTo(this) ? m_slowState->text() : QString();
}

bool StockReportScreen::isLoading() const
{
    return !m_valueLoaded || m_lowLoading->isVisibleTo(this) || m_slowLoading->isVisibleTo(this);
}

void StockReportScreen::openLowStock()
{
    if (const auto &lowStock = m_navigator.appRoutes().lowStock)
        m_navigator.push(lowStock());
}

} // namespace warmika
