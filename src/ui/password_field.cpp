/*
 * A line edit whose trailing action flips between hidden and readable text. The echo mode is the
 * only record of the state, so setRevealed() changes it together with the action's icon and texts.
 */
#include "ui/password_field.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace warmika {

PasswordField::PasswordField(QWidget *parent)
    : QLineEdit(parent)
{
    m_toggle = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_toggle->setObjectName(u"togglePasswordVisibility"_s);
    connect(m_toggle, &QAction::triggered, this, [this] { setRevealed(!isRevealed()); });
    // Uses m_toggle, so it has to follow addAction(); it also gives the action its first icon.
    setRevealed(false);
}

void PasswordField::setRevealed(bool revealed)
{
    setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    const QColor color = AppTheme::color(AppTheme::kOnSurfaceVariant);
    m_toggle->setIcon(
        MaterialIcon::icon(revealed ? u"visibility_off"_s : u"visibility"_s, color, 22));
    m_toggle->setToolTip(revealed ? u"Sembunyikan"_s : u"Tampilkan"_s);
    m_toggle->setText(m_toggle->toolTip());
}

} // namespace warmika
