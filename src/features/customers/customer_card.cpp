/*
 * Builds a framed card once in the constructor and from then on only changes the texts, visibility
 * and direction of the widgets made there. setCustomer() fills the contact rows and points,
 * setDebt() the amount and the two actions, and fitWidth() turns the debt block; none reads what
 * another left, so their order does not matter. Clicks leave as signals, and the owner does the
 * work behind them.
 */
#include "features/customers/customer_card.h"

#include "core/formatters.h"
#include "core/responsive.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Takes over a label made without a parent, so that hiding the returned row hides icon and text
// together.
QWidget *infoRow(const QString &iconName, QLabel *text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        MaterialIcon::label(iconName, 20, AppTheme::color(AppTheme::kOnSurfaceVariant), row));
    text->setParent(row);
    // A note is free text; left on automatic detection, QLabel would render something like
    // "<b>x</b>" as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setProperty("textSize", u"body"_s);
    layout->addWidget(text, 1);
    return row;
}

QPushButton *textButton(const QString &label, const QString &iconName, const QString &objectName,
                        QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", u"text"_s);
    button->setIcon(MaterialIcon::icon(iconName, AppTheme::color(AppTheme::kPrimary), 20));
    button->setIconSize({20, 20});
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    return button;
}

} // namespace

CustomerCard::CustomerCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"customerCard"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(10);
    m_phone = new QLabel;
    m_phone->setObjectName(u"customerPhone"_s);
    m_phoneRow = infoRow(u"phone"_s, m_phone, this);
    column->addWidget(m_phoneRow);
    m_note = new QLabel;
    m_note->setObjectName(u"customerNote"_s);
    m_noteRow = infoRow(u"notes"_s, m_note, this);
    column->addWidget(m_noteRow);
    m_points = new QLabel;
    m_points->setObjectName(u"customerPoints"_s);
    column->addWidget(infoRow(u"stars"_s, m_points, this));
    auto *line = new QFrame(this);
    line->setProperty("divider", true);
    column->addWidget(line);

    m_debtBlock = new QBoxLayout(QBoxLayout::LeftToRight);
    m_debtBlock->setSpacing(4);
    m_debt = new QLabel(this);
    m_debt->setObjectName(u"customerDebt"_s);
    m_debt->setTextFormat(Qt::PlainText);
    // As tall as the action buttons, so the block keeps its height beside them when setDebt()
    // hides both.
    m_debt->setMinimumHeight(40);
    m_debt->setProperty("textSize", u"larger"_s);
    m_debt->setProperty("textWeight", u"semibold"_s);
    m_debtBlock->addWidget(m_debt, 1);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->addStretch(1);
    m_reminder = textButton(u"Kirim pengingat"_s, u"chat"_s, u"sendReminder"_s, this);
    connect(m_reminder, &QPushButton::clicked, this, &CustomerCard::reminderRequested);
    actions->addWidget(m_reminder);
    m_pay = textButton(u"Catat Pembayaran"_s, u"payments"_s, u"recordPayment"_s, this);
    connect(m_pay, &QPushButton::clicked, this, &CustomerCard::paymentRequested);
    actions->addWidget(m_pay);
    m_debtBlock->addLayout(actions);
    column->addLayout(m_debtBlock);
    setTabOrder(m_reminder, m_pay);
}

void CustomerCard::setCustomer(const Customer &customer)
{
    m_phone->setText(customer.phone.value_or(QString()));
    // Goes by presence, not by content: a stored but empty phone would still show its row.
    m_phoneRow->setVisible(customer.phone.has_value());
    m_note->setText(customer.note.value_or(QString()));
    m_noteRow->setVisible(customer.note.has_value());
    m_points->setText(QString::number(customer.points) + u" poin"_s);
}

void CustomerCard::setDebt(qint64 debt, bool canRemind)
{
    m_debt->setText(u"Hutang: "_s + formatRupiah(debt));
    AppTheme::setProperty(m_debt, "role", debt > 0 ? u"error"_s : QString());
    // With a debt of 15000 and no usable phone, payment shows alone; with a debt of 0 neither
    // button shows, whatever `canRemind` says.
    m_pay->setVisible(debt > 0);
    m_reminder->setVisible(debt > 0 && canRemind);
}

// `width` is whatever the owner measures by; the detail page passes its own full width, not the
// card's narrower one.
void CustomerCard::fitWidth(int width)
{
    m_debtBlock->setDirection(Responsive::isTablet(width) ? QBoxLayout::LeftToRight
                                                          : QBoxLayout::TopToBottom);
}

} // namespace warmika
