/*
 * Offers a searchable list of customers as a sheet and answers with the one chosen or newly added.
 * The search field feeds the shared search text, the live query built on it signals a change, and
 * rebuild() replaces the row buttons. A click on a row finishes the sheet with that row's
 * customer; the add row opens a dialog first and finishes with what it stored. One event filter on
 * the field, the add row and the customer rows turns Up and Down into steps through them.
 */
#include "features/customers/customer_picker_sheet.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/filtered_lists.h"
#include "data/providers/search_text_notifier.h"
#include "features/customers/add_customer_dialog.h"
#include "ui/app_theme.h"
#include "ui/list_page.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/search_field.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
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
    // The button has no text of its own, only labels inside it, so a screen reader needs the title
    // given here.
    row->setAccessibleName(title);
    row->setCursor(Qt::PointingHandCursor);
    // QPushButton works out its size from its own text and icon, not from labels laid inside it,
    // so the height is set by hand: 48 for one line, 58 for two.
    row->setMinimumHeight(subtitle.isEmpty() ? 48 : 58);
    row->setProperty("look", u"pickerRow"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(14);
    layout->addWidget(MaterialIcon::label(iconName, 24, AppTheme::color(AppTheme::kNavy), row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new QLabel(title, row);
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textSize", u"body"_s);
    texts->addWidget(name);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, row);
        sub->setTextFormat(Qt::PlainText);
        sub->setProperty("role", u"muted"_s);
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    // Without this the labels would take the mouse events and the button under them would miss
    // hover and clicks. It runs after the last label is added, since findChildren() finds just
    // those that exist.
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
    m_search = searchField(u"customerSearch"_s, u"Cari nama atau no. HP…"_s, this, false);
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

    // Made without a parent, as the list page built below receives it as its content.
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listWidget = new QWidget;
    m_list = new QVBoxLayout(listWidget);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_scroll->setWidget(listWidget);
    m_page = new ListPage(u"customerList"_s, m_scroll, this);
    m_page->setBusy(ListPage::Busy::Bar);
    m_page->message()->setMinimumHeight(64);
    m_page->setFailedWhat(u"pelanggan"_s);
    m_page->setEmptyText(u"Belum ada pelanggan."_s);
    column->addWidget(m_page);

    // Comes after the search text is emptied, so the query starts unfiltered, and after the list
    // and page exist, since rebuild() uses both.
    m_customers = watchFilteredCustomers(m_context.customerRepository(), search);
    connect(m_customers.get(), &LiveQueryBase::changed, this, &CustomerPickerSheet::rebuild);
    rebuild();
    m_search->setFocus();
}

CustomerPickerSheet::~CustomerPickerSheet() = default;

// The future gets its customer through finish(), called from a row's click or from addCustomer().
QFuture<std::optional<Customer>> CustomerPickerSheet::show(AppContext &context,
                                                           Navigator &navigator)
{
    return navigator.showSheet<Customer>(new CustomerPickerSheet(context, navigator));
}

// Starts from nothing on every change of the query instead of comparing old rows with new ones.
// m_rows and the layout are emptied together, so moveFocus() does not meet a row that is about to
// be deleted.
void CustomerPickerSheet::rebuild()
{
    for (QPushButton *row : std::as_const(m_rows)) {
        // Deletion waits for the event loop, because a row may still be handling an event; hiding
        // it now keeps it from showing among the new rows until then.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // Takes out the dividers and the stretch too. takeAt() passes ownership of the layout item,
    // hence the delete; asking for a row's deletion a second time changes nothing.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }

    QWidget *listWidget = m_scroll->widget();
    if (m_customers->hasValue() && !m_customers->hasError()) {
        for (const Customer &customer : m_customers->value()) {
            // Lines go between rows only: three customers get two.
            if (!m_rows.isEmpty()) {
                auto *line = new QFrame(listWidget);
                line->setProperty("divider", true);
                line->setFixedHeight(1);
                m_list->addWidget(line);
            }
            QPushButton *row = rowButton(u"customerRow"_s, u"person"_s, customer.name,
                                         customer.phone.value_or(QString()), listWidget);
            row->installEventFilter(this);
            // The customer is captured by value, so the click answers with what the row shows even
            // if the query's value has been replaced.
            connect(row, &QPushButton::clicked, this,
                    [this, customer] { m_navigator.finish(this, customer); });
            m_list->addWidget(row);
            m_rows.append(row);
        }
    }
    // Added anew each time, as the loop above removed it; it keeps a short list at the top.
    m_list->addStretch(1);
    listWidget->adjustSize();
    const int content = m_list->sizeHint().height();
    // The list is as tall as its content up to the limit, then scrolls. Three rows with phones and
    // their two lines need at least 3 × 58 + 2 = 176.
    m_scroll->setFixedHeight(std::min(kListMaxHeight, content));
    m_page->follow(*m_customers, m_rows.size());
}

void CustomerPickerSheet::addCustomer()
{
    // The dialog stores the customer (and says so when that fails); the new
    // customer comes back as stored and is the sheet's answer.
    guarded::then(AddCustomerDialog::ask(m_context.customerRepository(), m_navigator), this,
                  [this](const std::optional<Customer> &added) {
                      // The sheet may have gone while the dialog was open, so it is finished only
                      // if still shown. A cancelled dialog leaves it open for another choice.
                      if (added && m_navigator.isShown(this))
                          m_navigator.finish(this, *added);
                  });
}

// Steps through search field, add row and customer rows, stopping at the ends instead of wrapping.
// With two customers the positions are 0 to 3: Down on 3 stays on 3, Up on 0 stays on 0. When the
// focus is on none of them, either key goes to the search field.
void CustomerPickerSheet::moveFocus(int step)
{
    QList<QWidget *> order{m_search, m_add};
    for (QPushButton *row : std::as_const(m_rows))
        order.append(row);
    const auto at = order.indexOf(QApplication::focusWidget());
    const qsizetype next = std::clamp<qsizetype>(at < 0 ? 0 : at + step, 0, order.size() - 1);
    order.at(next)->setFocus(Qt::TabFocusReason);
    // The cast leaves out the search field. The add row passes it, but lies outside the scroll
    // area, which ignores widgets it does not contain.
    if (auto *row = qobject_cast<QPushButton *>(order.at(next)))
        m_scroll->ensureWidgetVisible(row);
}

bool CustomerPickerSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            moveFocus(key->key() == Qt::Key_Down ? 1 : -1);
            // Used up even at either end of the order, so the focused widget's own arrow handling
            // does not move the focus a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
