/*
 * Lays out a bar as one row: an optional leading widget, the title, then the actions, of which the
 * sync sign is the first. The sign starts with built-in defaults, because the navigator that owns
 * the real status can be looked up only once the bar sits in a window. The first show that finds
 * it connects its change signal to showSign(), which redraws icon, tooltip and optional text from
 * the current source. Buttons are built by makeIconButton() and enter the row through
 * addActionWidget() or setLeading().
 */
#include "ui/kasir_app_bar.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/status_sign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace warmika {

KasirAppBar::KasirAppBar(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"kasirAppBar"_s);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 0, 8, 0);
    m_row->setSpacing(4);
    m_title = new QLabel(title, this);
    m_title->setObjectName(u"appBarTitle"_s);
    m_title->setStyleSheet(u"color: #FFFFFF; font-size: 20px; font-weight: 600;"_s);
    m_title->setTextFormat(Qt::PlainText);
    // Stretch 1 gives the title all spare width, which pushes the actions to the right edge.
    m_row->addWidget(m_title, 1);

    m_sign = new QWidget(this);
    m_sign->setObjectName(u"syncStatus"_s);
    auto *signRow = new QHBoxLayout(m_sign);
    signRow->setContentsMargins(0, 0, 0, 0);
    signRow->setSpacing(4);
    m_signIcon = new QLabel(m_sign);
    m_signIcon->setFixedSize(40, 40);
    m_signIcon->setAlignment(Qt::AlignCenter);
    signRow->addWidget(m_signIcon);
    m_signText = new QLabel(m_sign);
    m_signText->setObjectName(u"syncStatusText"_s);
    m_signText->setTextFormat(Qt::PlainText);
    m_signText->setStyleSheet(u"color: #FFFFFF; font-size: 13px;"_s);
    m_signText->setMaximumWidth(240);
    m_signText->hide();
    signRow->addWidget(m_signText);
    // Added through the same path as the screen's own actions, so it also comes first in
    // actionWidgets().
    addActionWidget(m_sign);
    showSign();
}

void KasirAppBar::setStatusTextShown(bool shown)
{
    m_signTextShown = shown;
    showSign();
}

QString KasirAppBar::statusText() const
{
    // The tooltip holds the full text even when the label beside the icon is hidden or cut short.
    return m_sign->toolTip();
}

void KasirAppBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window's sign, once the bar is in it.
    if (m_signSource)
        return;
    // With no navigator found the source stays null, so the next show tries again; once it is set,
    // the check above prevents a second connection.
    if (Navigator *navigator = Navigator::of(this)) {
        m_signSource = &navigator->statusSign();
        connect(m_signSource, &StatusSign::changed, this, &KasirAppBar::showSign);
        showSign();
    }
}

void KasirAppBar::showSign()
{
    // The source is a QPointer: before the first lookup, or after the sign object is destroyed,
    // the defaults apply.
    const QString icon = m_signSource ? m_signSource->iconName() : u"cloud_done"_s;
    const QString text = m_signSource ? m_signSource->text() : u"Tersinkron"_s;
    const bool attention = m_signSource && m_signSource->needsAttention();
    const QColor color = attention ? QColor::fromRgba(AppTheme::kErrorContainer) : Qt::white;
    m_signIcon->setPixmap(MaterialIcon::pixmap(icon, 24, color));
    m_sign->setToolTip(text);
    m_sign->setAccessibleName(text);
    m_signText->setVisible(m_signTextShown);
    if (m_signTextShown) {
        const QFontMetrics metrics(m_signText->font());
        // Cut to the label's maximum width of 240, so a long status ends in an ellipsis instead of
        // being clipped.
        m_signText->setText(metrics.elidedText(text, Qt::ElideRight, m_signText->maximumWidth()));
    }
}

QString KasirAppBar::title() const
{
    return m_title->text();
}

void KasirAppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QToolButton *KasirAppBar::makeIconButton(const QString &iconName, const QString &toolTip,
                                         QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setProperty("variant", u"onDark"_s);
    button->setIcon(MaterialIcon::icon(iconName, Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QToolButton *KasirAppBar::addAction(const QString &iconName, const QString &toolTip,
                                    std::function<void()> onClicked)
{
    auto *button = makeIconButton(iconName, toolTip, this);
    // An empty function leaves the button unconnected; the caller can still connect to the
    // returned button.
    if (onClicked)
        connect(button, &QToolButton::clicked, this, [onClicked] { onClicked(); });
    addActionWidget(button);
    return button;
}

void KasirAppBar::addActionWidget(QWidget *widget)
{
    widget->setParent(this);
    m_row->addWidget(widget);
    m_actions.append(widget);
}

void KasirAppBar::setLeading(QWidget *widget)
{
    const bool hadLeading = m_leading != nullptr;
    if (m_leading) {
        m_row->removeWidget(m_leading);
        // Deleted later, not at once, since the call may come from this widget's own click.
        m_leading->deleteLater();
    }
    m_leading = widget;
    if (widget) {
        widget->setParent(this);
        m_row->insertWidget(0, widget);
        m_row->setContentsMargins(8, 0, 8, 0);
        // The gap of 8 goes in with the first leading widget. When one widget directly replaces
        // another, the spacer is still in the row and the new widget is inserted before it at
        // index 0.
        if (!hadLeading)
            m_row->insertSpacing(1, 8);
    }
}

QToolButton *KasirAppBar::addBackButton()
{
    auto *back = makeIconButton(u"arrow_back"_s, u"Kembali"_s, this);
    back->setObjectName(u"backButton"_s);
    connect(back, &QToolButton::clicked, this, [this] {
        // Looked up at the click, not when the button is made, as the bar may not be in a window
        // yet then.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(this);
    });
    setLeading(back);
    return back;
}

void KasirAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::color(AppTheme::kNavy));
}

} // namespace warmika
