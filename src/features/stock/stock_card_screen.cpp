#include "features/stock/stock_card_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/product_picker_field.h"
#include "features/stock/stock_card_model.h"
#include "features/stock/stock_list_view.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kCardMaxWidth = 760;

} // namespace

StockCardScreen::StockCardScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(u"stockCardScreen"_s);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new KasirAppBar(u"Kartu Stok"_s, this);
    m_appBar->addBackButton();
    outer->addWidget(m_appBar);

    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(centre, 1);
    auto *body = new QWidget(this);
    body->setMaximumWidth(kCardMaxWidth);
    centre->addWidget(body, 1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(8);

    m_picker = new ProductPickerField(context, navigator, body);
    m_picker->setContentsMargins(16, 0, 16, 0);
    connect(m_picker, &ProductPickerField::picked, this, &StockCardScreen::showCard);
    column->addWidget(m_picker);

    m_stack = new QStackedWidget(body);
    m_spinner = ProgressSpinner::centredPage(u"stockCardLoading"_s, 40, m_stack);
    m_state = new QLabel(m_stack);
    m_state->setObjectName(u"stockCardState"_s);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    m_state->setTextFormat(Qt::PlainText);
    m_state->setProperty("role", u"muted"_s);
    m_state->setContentsMargins(24, 0, 24, 0);
    m_model = new StockCardModel(this);
    m_list = new StockListView(m_stack);
    m_list->setObjectName(u"stockCardList"_s);
    m_list->setModel(m_model);
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_state);
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);

    showState(u"Pilih produk untuk melihat kartu stok."_s);
    setFocusProxy(m_picker);
    m_picker->setFocus();
}

StockCardScreen::~StockCardScreen()
{
    m_list->setModel(nullptr);
}

bool StockCardScreen::isLoading() const
{
    return m_stack->currentWidget() == m_spinner;
}

QString StockCardScreen::stateText() const
{
    return m_stack->currentWidget() == m_state ? m_state->text() : QString();
}

void StockCardScreen::showState(const QString &text)
{
    m_model->clear();
    m_state->setText(text);
    m_stack->setCurrentWidget(m_state);
}

void StockCardScreen::showCard(const StockPickerSelection &selection)
{
    m_picker->setSelection(selection);
    m_model->clear();
    m_stack->setCurrentWidget(m_spinner);
    // A card asked for earlier and still on its way is not shown over this one.
    const quint64 generation = ++m_generation;
    const auto card = guarded::then(
        m_context.stockRepository().stockCard(selection.productId, selection.variantId), this,
        [this, generation](QList<StockCardRow> rows) {
            if (generation != m_generation)
                return;
            if (rows.isEmpty()) {
                showState(u"Belum ada riwayat stok."_s);
                return;
            }
            m_model->setCard(std::move(rows));
            m_stack->setCurrentWidget(m_list);
            m_list->scrollToTop();
        });
    guarded::onFailed(card, this, [this, generation](const QString &error) {
        if (generation == m_generation)
            showState(u"Gagal memuat kartu stok: "_s + error);
    });
}

} // namespace warmika
