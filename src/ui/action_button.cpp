/*
 * Builds a push button whose visible content is a row of child labels, leaving QPushButton's own
 * text empty. A click runs the stored action, and setAction() ties the enabled state to it. A
 * change of that state comes back through changeEvent() to refreshContent(), which recolours text
 * and icon from foreground(). The size hints are read from the row, so a new label or badge
 * changes the width.
 */
#include "ui/action_button.h"

#include "ui/app_theme.h"
#include "ui/key_badge.h"
#include "ui/material_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace warmika {

ActionButton::ActionButton(const QString &label, Action action, int height, int fontPx, int iconPx,
                           QWidget *parent)
    : QPushButton(parent)
    , m_height(height)
    , m_iconPx(iconPx)
{
    setAttribute(Qt::WA_Hover);
    // The body is painted by the subclass; the theme's button rules must not
    // draw a second background under it.
    setStyleSheet(u"QPushButton { background: transparent; border: none; padding: 0;"
                  " min-height: 0; }"_s);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
    setAccessibleName(label);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 0, 16, 0);
    m_row->setSpacing(8);
    m_row->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(iconPx, iconPx);
    m_icon->hide();
    m_text = new QLabel(label, this);
    m_text->setObjectName(u"actionButtonLabel"_s);
    m_text->setStyleSheet(u"font-size: %1px; font-weight: 600;"_s.arg(fontPx));
    m_row->addWidget(m_icon);
    m_row->addWidget(m_text);
    m_row->addStretch(1);
    for (QWidget *child : {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_text)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    // Goes last: an empty action disables the button, which reaches refreshContent() through
    // changeEvent(), and that needs both labels to exist. Inside this constructor foreground()
    // still resolves to the white default.
    setAction(std::move(action));
}

void ActionButton::setAction(Action action)
{
    m_action = std::move(action);
    setEnabled(bool(m_action));
}

void ActionButton::setLabel(const QString &label)
{
    m_text->setText(label);
    setAccessibleName(label);
    updateGeometry();
}

QString ActionButton::label() const
{
    return m_text->text();
}

void ActionButton::setIconName(const QString &iconName)
{
    m_iconName = iconName;
    refreshContent();
}

void ActionButton::setKeyBadge(const QString &keyText)
{
    if (keyText.isEmpty()) {
        delete m_badge;
        m_badge = nullptr;
        return;
    }
    if (!m_badge) {
        m_badge = new KeyBadge(keyText, 8, this);
        // The row holds stretch, icon, text, stretch, so the text is at 2 and the badge goes in at
        // 3, ahead of the closing stretch that keeps the group centred.
        m_row->insertWidget(m_row->indexOf(m_text) + 1, m_badge);
    } else {
        m_badge->setKeyText(keyText);
    }
}

QSize ActionButton::sizeHint() const
{
    const int width = m_row->sizeHint().width();
    return {std::max(width, 64), m_height};
}

QSize ActionButton::minimumSizeHint() const
{
    return sizeHint();
}

void ActionButton::refreshContent()
{
    const QColor color = foreground();
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, color);
    m_text->setPalette(pal);
    // Keeps only what stands before the first "color:", so "font-size: 16px; font-weight: 600;"
    // survives and the colour of the last call is dropped. Without the cut the sheet would grow
    // with each refresh.
    m_text->setStyleSheet(m_text->styleSheet().section(u"color:"_s, 0, 0) +
                          u"color: %1;"_s.arg(color.name(QColor::HexArgb)));
    if (m_iconName.isEmpty()) {
        m_icon->hide();
    } else {
        m_icon->setPixmap(MaterialIcon::pixmap(m_iconName, m_iconPx, color));
        m_icon->show();
    }
    update();
}

void ActionButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refreshContent();
}

} // namespace warmika
