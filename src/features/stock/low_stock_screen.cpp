#include "features/stock/low_stock_screen.h"

#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/stock_list_view.h"
#include "features/stock/stock_row_delegate.h"
#include "features/stock/threshold_editor.h"
#include "ui/app_theme.h"
#include "ui/centred_column.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kLowStockMaxWidth = 760;

// Below zero: the shop's computers sold more than the stock the ledger
// holds (two counters selling the last unit while apart, goods not yet
// entered). Selling is never stopped for it; the owner counts and corrects.
const QString kBelowZero =
    u"Terjual melebihi stok tercatat. Hitung barangnya, lalu catat Opname."_s;

QVariant describeEntry(const LowStockEntry &entry, int role)
{
    const bool belowZero = entry.stock < 0;
    switch (role) {
    case Qt::DisplayRole:
        return entry.name;
    case Qt::AccessibleTextRole:
        return belowZero ? QString(entry.name + u", stok minus: "_s + kBelowZero) : entry.name;
    case StockRowDelegate::SubtitleRole:
        return belowZero ? QVariant(kBelowZero) : QVariant();
    case StockRowDelegate::LeadingIconRole:
        return belowZero ? u"error"_s : u"warning"_s;
    case StockRowDelegate::LeadingIconColorRole:
        return belowZero ? AppTheme::color(AppTheme::kError) : AppTheme::color(AppTheme::kAmber);
    case StockRowDelegate::TrailingRole:
        return QString(u"stok "_s + QString::number(entry.stock));
    case StockRowDelegate::TrailingColorRole:
        return AppTheme::color(belowZero ? AppTheme::kError : AppTheme::kOnSurface);
    case StockRowDelegate::TrailingSubRole:
        return belowZero ? QVariant(u"minus"_s) : QVariant();
    default:
        return {};
    }
}

} // namespace

LowStockScreen::LowStockScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_model(&describeEntry)
{
    setObjectName(u"lowStockScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new KasirAppBar(u"Stok Menipis"_s, this);
    m_appBar->addBackButton();
    outer->addWidget(m_appBar);

    QVBoxLayout *column = addCentredColumn(
        *outer, *this, {.maxWidth = kLowStockMaxWidth, .margins = {0, 16, 0, 0}, .spacing = 8});
    QWidget *body = column->parentWidget();

    // While the threshold is read, an empty strip of the editor's height holds
    // its place; when it cannot be read, there is no editor.
    m_editorStack = new QStackedWidget(body);
    m_editorStack->setContentsMargins(16, 0, 16, 0);
    m_editor = new ThresholdEditor(context, navigator);
    m_editorStack->addWidget(new QWidget);
    m_editorStack->addWidget(m_editor);
    m_editorStack->setFixedHeight(m_editor->sizeHint().height());
    column->addWidget(m_editorStack);

    auto *divider = new QFrame(body);
    divider->setProperty("divider", true);
    column->addWidget(divider);

    m_list = new StockListView;
    m_list->setObjectName(u"lowStockList"_s);
    m_list->setModel(&m_model);
    m_page = new ListPage(u"lowStock"_s, m_list, body);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->message()->setContentsMargins(24, 0, 24, 0);
    m_page->setEmptyText(u"Tidak ada produk dengan stok menipis."_s);
    column->addWidget(m_page, 1);

    m_lowStock = context.stockRepository().watchLowStock();
    connect(m_lowStock.get(), &LiveQueryBase::changed, this, &LowStockScreen::onChanged);
    onChanged();

    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

LowStockScreen::~LowStockScreen()
{
    m_list->setModel(nullptr); // the model is a member and goes first
}

void LowStockScreen::onChanged()
{
    if (m_lowStock->hasError()) {
        m_editorStack->hide();
        m_model.clear();
        m_page->showFailed(m_lowStock->errorText());
        return;
    }
    if (!m_lowStock->hasValue()) {
        m_editorStack->setCurrentIndex(0);
        m_page->showLoading();
        return;
    }
    const LowStockList &list = m_lowStock->value();
    m_editorStack->show();
    const bool first = m_editorStack->currentWidget() != m_editor;
    m_editorStack->setCurrentWidget(m_editor);
    m_editor->setStored(list.threshold);
    // The editor is the form's first field: it takes the focus when it
    // appears, unless the owner has moved on meanwhile.
    if (first && (hasFocus() || !isAncestorOf(QApplication::focusWidget())) && isVisible())
        m_editor->input()->setFocus();
    m_model.setRecords(list.entries);
    m_page->follow(*m_lowStock, m_model.rowCount());
}

} // namespace warmika
