/*
 * Lets the user pick a product and shows its stock movements. Each pick goes to showCard, which
 * empties the list, shows the loading state and asks the repository; the reply later switches the
 * page to the list, the empty text or the error. A counter shared by both reply handlers makes
 * sure that only the latest pick may change the page.
 */
#include "features/stock/stock_card_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/product_picker_field.h"
#include "features/stock/stock_card_model.h"
#include "features/stock/stock_list_view.h"
#include "ui/centred_column.h"
#include "ui/kasir_app_bar.h"
#include "ui/list_page.h"
#include "ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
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

    QVBoxLayout *column = addCentredColumn(
        *outer, *this, {.maxWidth = kCardMaxWidth, .margins = {0, 16, 0, 0}, .spacing = 8});
    QWidget *body = column->parentWidget();

    m_picker = new ProductPickerField(context, navigator, body);
    m_picker->setContentsMargins(16, 0, 16, 0);
    connect(m_picker, &ProductPickerField::picked, this, &StockCardScreen::showCard);
    column->addWidget(m_picker);

    m_model = new StockCardModel(this);
    m_list = new StockListView;
    m_list->setObjectName(u"stockCardList"_s);
    m_list->setModel(m_model);
    m_page = new ListPage(u"stockCard"_s, m_list, body);
    m_page->message()->setProperty("role", u"muted"_s);
    m_page->message()->setContentsMargins(24, 0, 24, 0);
    m_page->setFailedWhat(u"kartu stok"_s);
    m_page->setEmptyText(u"Belum ada riwayat stok."_s);
    column->addWidget(m_page, 1);

    // No card has been read yet, so the page asks for a product instead of claiming that there is
    // no history.
    m_page->showText(u"Pilih produk untuk melihat kartu stok."_s);
    setFocusProxy(m_picker);
    m_picker->setFocus();
}

StockCardScreen::~StockCardScreen()
{
    // Detaches the view while it and the model both still exist; the QWidget destructor then
    // deletes the children one after the other.
    m_list->setModel(nullptr);
}

void StockCardScreen::showCard(const StockPickerSelection &selection)
{
    m_picker->setSelection(selection);
    // Emptied before the read starts, so the former product's rows do not stay under the new
    // product's name.
    m_model->clear();
    m_page->showLoading();
    // A card asked for earlier and still on its way is not shown over this one.
    const quint64 generation = ++m_generation;
    const auto card = guarded::then(
        m_context.stockRepository().stockCard(selection.productId, selection.variantId), this,
        [this, generation](QList<StockCardRow> rows) {
            // Picking A makes the generation 1, then picking B makes it 2. If A's rows arrive
            // late, their captured 1 no longer matches and they are dropped.
            if (generation != m_generation)
                return;
            m_model->setCard(std::move(rows));
            if (m_model->rowCount() == 0) {
                m_page->showEmpty();
                return;
            }
            m_page->showList();
            m_list->scrollToTop();
        });
    // Failures need the same generation test: a late error from an earlier pick would otherwise
    // wipe the newer card.
    guarded::onFailed(card, this, [this, generation](const QString &error) {
        if (generation != m_generation)
            return;
        m_model->clear();
        m_page->showFailed(error);
    });
}

} // namespace warmika
