/*
 * Keeps a busy sign, a message, an optional empty page and the list side by side, and shows the
 * one partFor picks for the current state. State changes go through showPart, and setters that
 * swap a part call it again, so the new part is shown or hidden to match. In a column page the
 * layout makes the room; a page laid over a viewport has no layout, and place follows the parent's
 * size and positions the parts by hand.
 */
#include "ui/list_page.h"

#include "ui/progress_spinner.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

ListPage::ListPage(const QString &name, QWidget *list, QWidget *parent)
    : ListPage(name, list, -1, parent)
{
}

// `side` also picks the mode: the public constructor passes -1 for a column page, while 0 or more
// lays the page over its parent with that margin.
ListPage::ListPage(const QString &name, QWidget *list, int side, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_list(list)
    , m_over(side >= 0)
    , m_side(std::max(0, side))
{
    setObjectName(name + u"Page"_s);
    if (!m_over) {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
    }
    m_message = new QLabel(this);
    m_message->setObjectName(name + u"Message"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_messagePage = m_message;
    // The message has to exist by now: setBusy ends in showPart, which in over mode can go on to
    // place and position m_messagePage.
    setBusy(Busy::Spinner);
    if (m_column) {
        m_column->addWidget(m_message);
        if (m_list)
            m_column->addWidget(m_list);
    }
    showLoading();
}

// There is no list part here, since the view itself is the list. The page is a child of the
// viewport and filters its events to follow its size.
ListPage *ListPage::over(const QString &name, QAbstractScrollArea *view, int side)
{
    auto *page = new ListPage(name, nullptr, side, view->viewport());
    view->viewport()->installEventFilter(page);
    page->place();
    return page;
}

void ListPage::setBusy(Busy busy, int spinnerSide)
{
    QWidget *before = m_busy;
    const QString name = m_name + u"Loading"_s;
    if (busy == Busy::Bar) {
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setObjectName(name);
        m_busy = bar;
    } else if (m_over) {
        m_busy = new ProgressSpinner(spinnerSide, this);
        m_busy->setObjectName(name);
    } else if (busy == Busy::Inline) {
        m_busy = new QWidget(this);
        m_busy->setObjectName(name);
        auto *row = new QHBoxLayout(m_busy);
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(new ProgressSpinner(spinnerSide, m_busy), 0, Qt::AlignLeft);
    } else {
        m_busy = ProgressSpinner::centredPage(name, spinnerSide, this);
    }
    if (m_column)
        m_column->insertWidget(0, m_busy);
    // Deleting the old sign also takes it out of the column. On the first call there is none, and
    // deleting null does nothing.
    delete before;
    showPart(m_state);
}

// The new page goes in at the old one's index, and the old one is then deleted with its children.
// So `label` must not be the label being replaced, and text already set on that one is not carried
// over.
void ListPage::setMessagePage(QWidget *page, QLabel *label)
{
    const int at = m_column ? m_column->indexOf(m_messagePage) : -1;
    QWidget *before = m_messagePage;
    page->setParent(this);
    page->lower();
    m_messagePage = page;
    m_message = label;
    if (m_column)
        m_column->insertWidget(at, page);
    delete before;
    showPart(m_state);
}

void ListPage::setEmptyPage(QWidget *page)
{
    page->setParent(this);
    page->lower();
    if (m_column)
        m_column->insertWidget(m_column->indexOf(m_messagePage) + 1, page);
    m_emptyPage = page;
    showPart(m_state);
}

void ListPage::showLoading()
{
    showPart(State::Loading);
}

// With "produk" as the what and "disk penuh" as the reason this reads "Gagal memuat produk: disk
// penuh". A lead replaces everything before the colon, the what included.
void ListPage::showFailed(const QString &reason)
{
    const QString what = m_failedWhat.isEmpty() ? QString() : u" "_s + m_failedWhat;
    const QString lead = m_failureLead.isEmpty() ? u"Gagal memuat"_s + what : m_failureLead;
    m_message->setText(lead + u": "_s + reason);
    showPart(State::Failed);
}

void ListPage::showEmpty()
{
    if (m_emptyPage) {
        m_showsEmptyPage = true;
        showPart(State::Empty);
        return;
    }
    showText(m_emptyText);
}

// Shares the Empty state with the empty page; clearing the flag makes partFor choose the message
// even when an empty page is set.
void ListPage::showText(const QString &text)
{
    m_message->setText(text);
    m_showsEmptyPage = false;
    showPart(State::Empty);
}

void ListPage::showList()
{
    showPart(State::List);
}

void ListPage::showRows(qsizetype rows)
{
    if (rows == 0)
        showEmpty();
    else
        showList();
}

QWidget *ListPage::partFor(State state) const
{
    switch (state) {
    case State::Loading:
        return m_busy;
    case State::Failed:
        return m_messagePage;
    case State::Empty:
        return m_showsEmptyPage && m_emptyPage ? m_emptyPage : m_messagePage;
    case State::List:
        return m_list;
    }
    return nullptr;
}

void ListPage::showPart(State state)
{
    m_state = state;
    QWidget *part = partFor(state);
    // Hidden first, so the page never holds two parts at once.
    for (QWidget *other : {m_busy, m_messagePage, m_emptyPage, m_list}) {
        if (other && other != part)
            other->hide();
    }
    if (part)
        part->show();
    if (m_over) {
        setVisible(state != State::List);
        place();
    }
}

bool ListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_over && watched == parent() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_over)
        place();
}

// Works in two passes. If the page does not match its parent it is only resized, and resizeEvent
// calls back with equal rectangles, which ends the recursion. In a 400 by 300 viewport with a side
// of 24, the message is 352 wide and 200 high, and a busy sign 40 wide sits at (180, 100).
void ListPage::place()
{
    auto *area = parentWidget();
    if (!area)
        return;
    if (geometry() != area->rect()) {
        setGeometry(area->rect());
        return; // resizeEvent places the parts
    }
    const int w = width();
    const int h = height();
    const int inner = std::max(0, w - 2 * m_side);
    m_busy->move((w - m_busy->width()) / 2, h / 3);
    m_messagePage->setGeometry(m_side, 0, inner, std::max(0, h * 2 / 3));
    if (m_emptyPage)
        m_emptyPage->setGeometry(m_side, 0, inner, h);
}

} // namespace warmika
