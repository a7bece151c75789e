/*
 * Builds a button whose face is a row of child labels in a layout rather than the button's own
 * text. The title and subtitle labels hold the strings, and the getters read them back from there.
 */
#include "ui/menu_entry.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

MenuEntry::MenuEntry(const QString &iconName, const QString &title, const QString &subtitle,
                     QWidget *parent)
    : QPushButton(parent)
{
    setProperty("look", u"menuEntry"_s);
    // The button's own text stays empty, so a screen reader needs the name and description set
    // here.
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(18);

    auto *badge = new QLabel(this);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(MaterialIcon::pixmap(iconName, 24, AppTheme::color(AppTheme::kNavy)));
    badge->setProperty("look", u"iconBadge"_s);
    row->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(u"entryTitle"_s);
    m_title->setProperty("textSize", u"large"_s);
    m_title->setProperty("textWeight", u"semibold"_s);
    texts->addWidget(m_title);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setObjectName(u"entrySubtitle"_s);
    m_subtitle->setProperty("role", u"muted"_s);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_subtitle);
    // The stretch gives the texts all the spare width, which pushes the chevron to the far end.
    row->addLayout(texts, 1);
    QLabel *chevron = MaterialIcon::label(u"chevron_right"_s, 24,
                                          AppTheme::color(AppTheme::kOnSurfaceVariant), this);
    row->addWidget(chevron);
    // Without this the labels would be the mouse's target instead of the button; now hover and
    // presses anywhere on the row reach it directly.
    for (QLabel *part : {badge, m_title, m_subtitle, chevron})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString MenuEntry::title() const
{
    return m_title->text();
}

QString MenuEntry::subtitle() const
{
    return m_subtitle->text();
}

} // namespace warmika
