#include "features/reports/sales_history_screen.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_device_filter.h"
#include "data/repositories/payment_method_label.h"
#include "features/reports/computer_chooser.h"
#include "ui/app_routes.h"
#include "ui/app_theme.h"
#include "ui/drop_down_box.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/progress_spinner.h"

#include <QAbstractListModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kHistoryCardHeight = 76;
constexpr int kHistoryCardGap = 8;
constexpr int kListMaxWidth = 760;
// Rows from the end at which the next page is asked for.
constexpr int kLoadAheadRows = 3;

struct MethodLook
{
    QRgb colour;
    QString icon;
};

MethodLook lookOf(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::cash:
        return {0xFF16A34A, u"payments"_s};
    case PaymentMethod::qris:
        return {0xFF7C3AED, u"qr_code_2"_s};
    case PaymentMethod::transfer:
        return {0xFF0369A1, u"account_balance"_s};
    case PaymentMethod::edc:
        return {0xFFB45309, u"credit_card"_s};
    case PaymentMethod::credit:
        return {0xFFDC2626, u"account_balance_wallet"_s};
    case PaymentMethod::other:
        break;
    }
    return {AppTheme::kOnSurfaceVariant, u"more_horiz"_s};
}

QString methodLabel(const Transaction &sale)
{
    return paymentMethodLabel(sale.paymentMethod, edcBankFromNote(sale.note));
}

QColor faint(QRgb colour)
{
    QColor c = QColor::fromRgba(colour);
    c.setAlphaF(0.12f);
    return c;
}

} // namespace

class SalesHistoryScreen::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<Transaction> &sales() const { return m_sales; }
    const Transaction &at(int row) const { return m_sales.at(row); }

    // The computer a sale was made on, once the shop has several: "Kasir 1".
    void setComputerNames(QHash<QString, QString> names, bool shown)
    {
        m_names = std::move(names);
        m_namesShown = shown;
        if (!m_sales.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_sales.size()) - 1, 0));
    }
    QString computerOf(const Transaction &sale) const
    {
        return m_namesShown ? m_names.value(sale.deviceId) : QString();
    }
    // The time of the sale, and where it was made.
    QString whenAndWhere(const Transaction &sale) const
    {
        const QString computer = computerOf(sale);
        const QString when = formatTanggalJamKoma(sale.createdAt);
        return computer.isEmpty() ? when : QString(when + u" · "_s + computer);
    }

    void reset(QList<Transaction> sales)
    {
        beginResetModel();
        m_sales = std::move(sales);
        endResetModel();
    }

    void append(const QList<Transaction> &more)
    {
        if (more.isEmpty())
            return;
        beginInsertRows({}, int(m_sales.size()), int(m_sales.size() + more.size() - 1));
        m_sales += more;
        endInsertRows();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_sales.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_sales.size())
            return {};
        const Transaction &sale = m_sales.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return sale.invoiceNo;
        case Qt::AccessibleTextRole:
            return QString(sale.invoiceNo + u", "_s + whenAndWhere(sale) + u", "_s +
                           formatRupiah(sale.total) + u", "_s + methodLabel(sale));
        default:
            return {};
        }
    }

private:
    QList<Transaction> m_sales;
    QHash<QString, QString> m_names;
    bool m_namesShown = false;
};

// One card per sale: the method's icon on a faint square of its colour, the
// invoice number (fixed width) over the time, the total over the method's pill,
// a chevron. The card the keyboard is on has a navy border.
class SalesHistoryScreen::CardDelegate : public QStyledItemDelegate
{
public:
    CardDelegate(Model *model, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {320, kHistoryCardHeight + kHistoryCardGap};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (!index.isValid() || index.row() >= m_model->rowCount())
            return;
        const Transaction &sale = m_model->at(index.row());
        const MethodLook look = lookOf(sale.paymentMethod);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF card =
            QRectF(option.rect).adjusted(1, kHistoryCardGap / 2.0, -1, -kHistoryCardGap / 2.0);
        const bool current = option.state.testFlag(QStyle::State_HasFocus) ||
                             (option.state.testFlag(QStyle::State_Selected) && option.widget &&
                              option.widget->hasFocus());
        const bool hover = option.state.testFlag(QStyle::State_MouseOver);
        QPainterPath outline;
        outline.addRoundedRect(card, 12, 12);
        painter->fillPath(outline, hover ? QColor(0xF6, 0xF8, 0xFB) : QColor(Qt::white));
        QPen border(current ? AppTheme::color(AppTheme::kNavy)
                            : AppTheme::color(AppTheme::kDivider));
        border.setWidthF(current ? 2.0 : 1.0);
        painter->setPen(border);
        painter->drawPath(outline);

        const QRectF iconBox(card.left() + 12, card.center().y() - 22, 44, 44);
        QPainterPath square;
        square.addRoundedRect(iconBox, 10, 10);
        painter->fillPath(square, faint(look.colour));
        painter->setFont(MaterialIcon::font(24));
        painter->setPen(QColor::fromRgba(look.colour));
        painter->drawText(iconBox, Qt::AlignCenter, look.icon);

        // The right column first: the middle one takes what is left.
        const QFont totalFont = AppTheme::font(15, QFont::Bold);
        const QFont pillFont = AppTheme::font(11, QFont::DemiBold);
        const QString total = formatRupiah(sale.total);
        const QString label = methodLabel(sale);
        const QFontMetricsF totalMetrics(totalFont);
        const QFontMetricsF pillMetrics(pillFont);
        const qreal chevronLeft = card.right() - 12 - 20;
        const qreal pillWidth =
            std::min(pillMetrics.horizontalAdvance(label) + 16, card.width() / 3);
        const qreal rightWidth = std::max(totalMetrics.horizontalAdvance(total), pillWidth);
        const qreal rightLeft = chevronLeft - 8 - rightWidth;
        painter->setFont(totalFont);
        painter->setPen(AppTheme::color(AppTheme::kOnSurface));
        painter->drawText(QRectF(rightLeft, card.top() + 14, rightWidth, 22),
                          Qt::AlignRight | Qt::AlignVCenter, total);
        const QRectF pill(chevronLeft - 8 - pillWidth, card.top() + 42, pillWidth, 20);
        QPainterPath pillPath;
        pillPath.addRoundedRect(pill, 10, 10);
        painter->fillPath(pillPath, faint(look.colour));
        painter->setFont(pillFont);
        painter->setPen(QColor::fromRgba(look.colour));
        painter->drawText(pill.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                          pillMetrics.elidedText(label, Qt::ElideRight, pill.width() - 16));

        const qreal textLeft = iconBox.right() + 12;
        const qreal textWidth = std::max<qreal>(rightLeft - 12 - textLeft, 10);
        QFont mono(u"monospace"_s);
        mono.setStyleHint(QFont::Monospace);
        mono.setPixelSize(14);
        mono.setWeight(QFont::DemiBold);
        painter->setFont(mono);
        painter->setPen(AppTheme::color(AppTheme::kOnSurface));
        painter->drawText(
            QRectF(textLeft, card.top() + 14, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(mono).elidedText(sale.invoiceNo, Qt::ElideMiddle, textWidth));
        painter->setFont(AppTheme::font(13));
        painter->setPen(AppTheme::color(AppTheme::kOnSurfaceVariant));
        painter->drawText(QRectF(textLeft, card.top() + 40, textWidth, 22),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(m_model->whenAndWhere(sale),
                                                            Qt::ElideRight, int(textWidth)));

        painter->setFont(MaterialIcon::font(20));
        painter->drawText(QRectF(chevronLeft, card.top(), 20, card.height()), Qt::AlignCenter,
                          u"chevron_right"_s);
        painter->restore();
    }

private:
    Model *m_model;
};

SalesHistoryScreen::SalesHistoryScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"salesHistoryScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new KasirAppBar(u"Riwayat Penjualan"_s, this);
    m_appBar->addBackButton();
    // A desktop has no pull-down: the list is read again from here.
    QToolButton *refresh = m_appBar->addAction(u"refresh"_s, u"Muat ulang"_s, [this] { reload(); });
    refresh->setObjectName(u"reloadHistory"_s);
    outer->addWidget(m_appBar);

    auto *centre = new QHBoxLayout;
    outer->addLayout(centre, 1);
    auto *body = new QWidget(this);
    body->setMaximumWidth(kListMaxWidth);
    centre->addWidget(body, 1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);

    m_search = new QLineEdit(body);
    m_search->setObjectName(u"historySearch"_s);
    m_search->setPlaceholderText(u"Cari no. invoice…"_s);
    m_search->setAccessibleName(u"Cari no. invoice"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(
        MaterialIcon::icon(u"search"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
        QLineEdit::LeadingPosition);
    m_search->installEventFilter(this);
    column->addWidget(m_search);
    // One computer of the shop, or all; each card names its computer then.
    m_computer = new ComputerChooser(m_context, body);
    column->addWidget(m_computer);
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(kSearchDelayMs);
    connect(&m_searchDelay, &QTimer::timeout, this, &SalesHistoryScreen::reload);
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchDelay.start(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_searchDelay.isActive() || m_search->text().trimmed() != m_query)
            reload();
    });

    m_stack = new QStackedWidget(body);
    m_spinner = ProgressSpinner::centredPage(u"historyLoading"_s, 40, m_stack);
    m_statePage = new QWidget(m_stack);
    auto *stateColumn = new QVBoxLayout(m_statePage);
    stateColumn->addStretch(1);
    m_stateIcon = MaterialIcon::label(u"receipt_long"_s, 72, AppTheme::color(AppTheme::kOutline),
                                      m_statePage);
    stateColumn->addWidget(m_stateIcon, 0, Qt::AlignHCenter);
    m_state = new QLabel(m_statePage);
    m_state->setObjectName(u"historyState"_s);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    m_state->setTextFormat(Qt::PlainText);
    m_state->setProperty("role", u"muted"_s);
    stateColumn->addWidget(m_state);
    stateColumn->addStretch(2);

    m_model = new Model(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(u"historyList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CardDelegate(m_model, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(kHistoryCardHeight / 3);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(u"QListView { background: transparent; }"_s);
    m_list->setProperty("focusRing", false); // the card itself shows where the keys are
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            reopen(index.row());
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            reopen(index.row());
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SalesHistoryScreen::loadMoreIfAtEnd);
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &SalesHistoryScreen::loadMoreIfAtEnd);

    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_statePage);
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);
    m_moreLoading = new QProgressBar(body);
    m_moreLoading->setObjectName(u"historyMoreLoading"_s);
    m_moreLoading->setRange(0, 0);
    m_moreLoading->setTextVisible(false);
    m_moreLoading->setFixedHeight(4);
    m_moreLoading->hide();
    column->addWidget(m_moreLoading);
    column->addSpacing(8);

    setTabOrder(m_search, m_computer->box());
    setTabOrder(m_computer->box(), m_list);
    setFocusProxy(m_search);
    m_search->setFocus();

    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    connect(m_computer, &ComputerChooser::listed, this, [this] {
        m_model->setComputerNames(m_computer->names(), m_computer->names().size() > 1);
    });
    connect(&m_context.reportDevice(), &ReportDeviceFilter::changed, this,
            &SalesHistoryScreen::reload);
    reload();
}

SalesHistoryScreen::~SalesHistoryScreen()
{
    m_list->setModel(nullptr);
}

const QList<Transaction> &SalesHistoryScreen::sales() const
{
    return m_model->sales();
}

bool SalesHistoryScreen::isLoading() const
{
    return m_stack->currentWidget() == m_spinner;
}

QString SalesHistoryScreen::stateText() const
{
    return m_stack->currentWidget() == m_statePage ? m_state->text() : QString();
}

void SalesHistoryScreen::showState(const QString &text, bool receiptIcon)
{
    m_state->setText(text);
    m_stateIcon->setVisible(receiptIcon);
    m_stack->setCurrentWidget(m_statePage);
}

void SalesHistoryScreen::reload()
{
    m_searchDelay.stop();
    m_query = m_search->text().trimmed();
    // A later read replaces an earlier one still on its way.
    const int generation = ++m_generation;
    m_loadingMore = false;
    m_moreLoading->hide();
    m_next.reset();
    if (m_model->rowCount() == 0)
        m_stack->setCurrentWidget(m_spinner);
    const auto loaded = guarded::then(
        m_context.saleRepository().getTransactionsPage(m_query, std::nullopt,
                                                       SaleRepository::kRecentLimit,
                                                       m_context.reportDevice().deviceId()),
        this, [this, generation](const SaleRepository::SalesPage &page) {
            if (generation != m_generation)
                return;
            const bool listHadFocus = m_list->hasFocus();
            m_model->reset(page.sales);
            m_next = page.next;
            if (page.sales.isEmpty()) {
                if (m_query.isEmpty())
                    showState(u"Belum ada transaksi"_s, true);
                else
                    showState(u"Tidak ada transaksi dengan no. invoice \""_s + m_query + u"\"."_s,
                              false);
                if (listHadFocus)
                    m_search->setFocus();
                return;
            }
            m_stack->setCurrentWidget(m_list);
            m_list->scrollToTop();
            if (listHadFocus)
                m_list->setCurrentIndex(m_model->index(0, 0));
            loadMoreIfAtEnd();
        });
    guarded::onFailed(loaded, this, [this, generation](const QString &error) {
        if (generation != m_generation)
            return;
        m_model->reset({});
        showState(u"Gagal memuat riwayat: "_s + error, false);
    });
}

void SalesHistoryScreen::loadMoreIfAtEnd()
{
    if (!m_next || m_loadingMore || m_stack->currentWidget() != m_list)
        return;
    const QScrollBar *bar = m_list->verticalScrollBar();
    if (bar->value() >= bar->maximum() - kLoadAheadRows * (kHistoryCardHeight + kHistoryCardGap))
        loadMore();
}

void SalesHistoryScreen::loadMore()
{
    if (!m_next || m_loadingMore)
        return;
    m_loadingMore = true;
    m_moreLoading->show();
    const int generation = m_generation;
    // Found from where the last page ended, not by counting past every newer
    // sale, so the thousandth page comes as fast as the first.
    const auto loaded = guarded::then(
        m_context.saleRepository().getTransactionsPage(
            m_query, m_next, SaleRepository::kRecentLimit, m_context.reportDevice().deviceId()),
        this, [this, generation](const SaleRepository::SalesPage &page) {
            if (generation != m_generation)
                return;
            m_loadingMore = false;
            m_moreLoading->hide();
            m_next = page.next;
            m_model->append(page.sales);
            loadMoreIfAtEnd();
        });
    guarded::onFailed(loaded, this, [this, generation](const QString &error) {
        if (generation != m_generation)
            return;
        m_loadingMore = false;
        m_moreLoading->hide();
        m_navigator.showMessage(u"Gagal memuat riwayat: "_s + error);
    });
}

void SalesHistoryScreen::reopen(int row)
{
    if (m_reopening || row < 0 || row >= m_model->rowCount())
        return;
    m_reopening = true;
    const QString id = m_model->at(row).id;
    // The receipt is rebuilt from the stored sale, in one read, and opened
    // over the history while it is still shown.
    const auto opened = guarded::then(
        m_context.saleRepository().getSaleReceipt(id), this, [this](const Receipt &receipt) {
            m_reopening = false;
            const auto &receiptScreen = m_navigator.appRoutes().receiptScreen;
            if (!receiptScreen || !m_navigator.isShown(this))
                return;
            m_navigator.push(receiptScreen(receipt, std::nullopt));
        });
    guarded::onFailed(opened, this, [this](const QString &error) {
        m_reopening = false;
        m_navigator.showMessage(u"Gagal membuka struk: "_s + error);
    });
}

bool SalesHistoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Down from the field goes into the list, Up from its first card back.
        if (watched == m_search && key->key() == Qt::Key_Down &&
            m_stack->currentWidget() == m_list && m_model->rowCount() > 0) {
            m_list->setFocus(Qt::TabFocusReason);
            if (!m_list->currentIndex().isValid())
                m_list->setCurrentIndex(m_model->index(0, 0));
            return true;
        }
        if (watched == m_list && key->key() == Qt::Key_Up &&
            (!m_list->currentIndex().isValid() || m_list->currentIndex().row() == 0)) {
            m_search->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == m_list) {
        if (!m_list->currentIndex().isValid() && m_model->rowCount() > 0)
            m_list->setCurrentIndex(m_model->index(0, 0));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
