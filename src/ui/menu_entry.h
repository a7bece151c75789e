#pragma once

#include <QPushButton>

class QLabel;

namespace warmika {

// One entry of a menu page or sheet: an icon in a tinted badge, a title and a
// line under it, a chevron at the end; the whole row is the button, styled by
// the theme's "menuEntry" look. Arrow keys between entries: ArrowKeyFocus.
class MenuEntry : public QPushButton
{
    Q_OBJECT

public:
    MenuEntry(const QString &iconName, const QString &title, const QString &subtitle,
              QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

} // namespace warmika
