/*
 * Builds a dialog's content as three stacked parts: a header with icon and title, a body for the
 * caller's widgets, and a button row. The constructor creates the layouts, and addText() and
 * addButton() append to them. The card is the parent of what they return, so callers connect
 * signals but do not delete.
 */
#include "ui/dialog_card.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

DialogCard::DialogCard(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dialogCard"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->hide();
    m_title = new QLabel(title, this);
    m_title->setObjectName(u"dialogTitle"_s);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(u"font-size: 20px; font-weight: 600;"_s);
    header->addWidget(m_icon);
    header->addWidget(m_title, 1);
    layout->addLayout(header);

    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    layout->addLayout(m_body);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    // The stretch comes first and pushes the buttons right; they then stand from left to right in
    // the order they are added.
    m_buttons->addStretch(1);
    layout->addSpacing(4);
    layout->addLayout(m_buttons);
}

void DialogCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString DialogCard::title() const
{
    return m_title->text();
}

void DialogCard::setTitleIcon(const QString &iconName)
{
    m_icon->setPixmap(MaterialIcon::pixmap(iconName, 24, AppTheme::color(AppTheme::kNavy)));
    m_icon->setFixedSize(24, 24);
    // An empty name hides the icon again, and a hidden label takes no room, so the title moves to
    // the left edge.
    m_icon->setVisible(!iconName.isEmpty());
}

QLabel *DialogCard::addText(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    // Plain text keeps characters such as "<" in the message from being read as markup.
    label->setTextFormat(Qt::PlainText);
    // The grey comes from the theme's "muted" rule; the label's own sheet below sets just the
    // size.
    label->setProperty("role", u"muted"_s);
    label->setStyleSheet(u"font-size: 15px;"_s);
    m_body->addWidget(label);
    return label;
}

QPushButton *DialogCard::addButton(const QString &label, Role role)
{
    auto *button = new QPushButton(label, this);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(88);
    // An Action button gets no variant, which leaves it the theme's filled primary look.
    switch (role) {
    case Role::Cancel:
    case Role::Text:
        button->setProperty("variant", u"text"_s);
        break;
    case Role::Action:
        button->setDefault(true);
        break;
    case Role::Destructive:
        button->setProperty("variant", u"danger"_s);
        break;
    }
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

} // namespace warmika
