#include "features/customers/customer_picker_sheet.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/search_text_notifier.h"
#include "features/customers/add_customer_dialog.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QPushButton *rowButton(const QString &objectName, const QString &iconName, const QString &title,
                       const QString &subtitle, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(objectName);
    row->setProperty("variant", u"text"_s);
    row->setAccessibleName(title);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(subtitle.isEmpty() ? 48 : 58);
    row->setStyleSheet(u"QPushButton { text-align: left; padding: 0 8px; border-radius: 10px; }"
                       " QPushButton:focus { background: #E8EEF6; }"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(14);
    layout->addWidget(MaterialIcon::label(iconName, 24, AppTheme::color(AppTheme::kNavy), row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new QLabel(title, row);
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(u"font-size: 15px; color: #1A1C20;"_s);
    texts->addWidget(name);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, row);
        sub->setTextFormat(Qt::PlainText);
        sub->setProperty("role", u"muted"_s);
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    for (QLabel *label : row->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

CustomerPickerSheet::CustomerPickerSheet(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"customerPickerSheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *title = new QLabel(u"Pilih Pelanggan"_s, this);
    title->setProperty("role", u"title"_s);
    column->addWidget(title);

    // The field opens empty; so does the shared text, so field and list agree.
    SearchTextNotifier &search = m_context.customerSearch();
    search.setText(QString());
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"customerSearch"_s);
    m_search->setPlaceholderText(u"Cari nama atau no. HP…"_s);
    m_search->addAction(
        MaterialIcon::icon(u"search"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_context.customerSearch().setText(text); });
    column->addWidget(m_search);

    m_add = rowButton(u"addCustomerRow"_s, u"person_add"_s, u"Tambah pelanggan baru"_s, QString(),
                      this);
    m_add->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this, &CustomerPickerSheet::addCustomer);
    column->addWidget(m_add);

    auto *line = new QFrame(this);
    line->setProperty("divider", true);
    line->setFixedHeight(1);
    column->addWidget(line);

    m_busy = new QProgressBar(this);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    column->addWidget(m_busy);
    m_state = new QLabel(this);
    m_state->setObjectName(u"customerListState"_s);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    m_state->setTextFormat(Qt::PlainText);
    m_state->setMinimumHeight(64);
    column->addWidget(m_state);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listWidget = new QWidget;
    m_list = new QVBoxLayout(listWidget);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_scroll->setWidget(listWidget);
    column->addWidget(m_scroll);

    m_customers = watchFilteredCustomers(m_context.customerRepository(), search);
    connect(m_customers.get(), &LiveQueryBase::changed, this, &CustomerPickerSheet::rebuild);
    rebuild();
    m_search->setFocus();
}

CustomerPickerSheet::~CustomerPickerSheet() = default;

QFuture<std::optional<Customer>> CustomerPickerSheet::show(AppContext &context,
                                                           Navigator &navigator)
{
    return navigator.showSheet<Customer>(new CustomerPickerSheet(context, navigator));
}

QString CustomerPickerSheet::stateText() const
{
    return m_state->isHidden() ? QString() : m_state->text();
}

void CustomerPickerSheet::rebuild()
{
    for (QPushButton *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }

    m_busy->setVisible(m_customers->isLoading());
    QString state;
    if (m_customers->hasError())
        state = u"Gagal memuat pelanggan: "_s + m_customers->errorText();
    else if (m_customers->hasValue() && m_customers->value().isEmpty())
        state = u"Belum ada pelanggan."_s;
    m_state->setText(state);
    m_state->setVisible(!state.isEmpty());

    QWidget *listWidget = m_scroll->widget();
    if (m_customers->hasValue() && !m_customers->hasError()) {
        for (const Customer &customer : m_customers->value()) {
            if (!m_rows.isEmpty()) {
                auto *line = new QFrame(listWidget);
                line->setProperty("divider", true);
                line->setFixedHeight(1);
                m_list->addWidget(line);
            }
            QPushButton *row = rowButton(u"customerRow"_s, u"person"_s, customer.name,
                                         customer.phone.value_or(QString()), listWidget);
            row->installEventFilter(this);
            connect(row, &QPushButton::clicked, this,
                    [this, customer] { m_navigator.finish(this, customer); });
            m_list->addWidget(row);
            m_rows.append(row);
        }
    }
    m_list->addStretch(1);
    listWidget->adjustSize();
    const int content = m_list->sizeHint().height();
    m_scroll->setFixedHeight(std::min(kListMaxHeight, content));
    m_scroll->setVisible(!m_rows.isEmpty());
}

void CustomerPickerSheet::addCustomer()
{
    // The dialog stores the customer (and says so when that fails); the new
    // customer comes back as stored and is the sheet's answer.
    guarded::then(AddCustomerDialog::ask(m_context.customerRepository(), m_navigator), this,
                  [this](const std::optional<Customer> &added) {
                      if (added && m_navigator.isShown(this))
                          m_navigator.finish(this, *added);
                  });
}

void CustomerPickerSheet::moveFocus(int step)
{
    QList<QWidget *> order{m_search, m_add};
    for (QPushButton *row : std::as_const(m_rows))
        order.append(row);
    const auto at = order.indexOf(QApplication::focusWidget());
    const qsizetype next = std::clamp<qsizetype>(at < 0 ? 0 : at + step, 0, order.size() - 1);
    order.at(next)->setFocus(Qt::TabFocusReason);
    if (auto *row = qobject_cast<QPushButton *>(order.at(next)))
        m_scroll->ensureWidgetVisible(row);
}

bool CustomerPickerSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            moveFocus(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
