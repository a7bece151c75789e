/*
 * Builds the frame and the small widgets that report screens are put together from. The
 * constructor nests an app bar, a scroll area and a column of limited width, and a subclass then
 * fills the layout it gets from column(). The static helpers keep no state: they make or style a
 * widget or layout for the caller to place, with dynamic properties such as role marking the look
 * of texts.
 */
#include "features/reports/report_page.h"

#include "ui/app_theme.h"
#include "ui/kasir_app_bar.h"
#include "ui/material_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ReportPage::ReportPage(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new KasirAppBar(title, this);
    m_appBar->addBackButton();
    outer->addWidget(m_appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus); // the controls inside are the stops
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *body = new QWidget(page);
    body->setObjectName(u"reportColumn"_s);
    // A page 1000 px wide leaves 1000 - 32 = 968 px for the body; it stops at 760 and the layout
    // centres it, with 104 px spare on either side.
    body->setMaximumWidth(kMaxWidth);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    centre->addWidget(body, 1);
    // Comes after the layouts are in place, as QScrollArea expects; from here on the scroll area
    // owns page.
    m_scroll->setWidget(page);
    outer->addWidget(m_scroll, 1);
}

QLabel *ReportPage::heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", u"title"_s);
    return label;
}

QLabel *ReportPage::stateText(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    styleStateText(label);
    return label;
}

void ReportPage::styleStateText(QLabel *label)
{
    label->setWordWrap(true);
    // Plain text, so that a message with angle brackets in it is shown as it is and not read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("role", u"muted"_s);
}

QWidget *ReportPage::divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    return line;
}

QPushButton *ReportPage::entryRow(const QString &objectName, const QString &iconName,
                                  const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    // The button has no text of its own, only labels laid over it, so assistive tools get the name
    // and description from here.
    button->setAccessibleName(title);
    button->setAccessibleDescription(subtitle);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setProperty("focusRadius", AppTheme::kCardRadius);
    button->setProperty("look", u"cardEntry"_s);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(16);
    row->addWidget(MaterialIcon::label(iconName, 28, AppTheme::color(AppTheme::kPrimary), button));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, button);
    titleLabel->setProperty("textSize", u"large"_s);
    titleLabel->setProperty("textWeight", u"semibold"_s);
    texts->addWidget(titleLabel);
    auto *subtitleLabel = new QLabel(subtitle, button);
    subtitleLabel->setProperty("role", u"muted"_s);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    row->addWidget(MaterialIcon::label(u"chevron_right"_s, 24,
                                       AppTheme::color(AppTheme::kOnSurfaceVariant), button));
    // Lets clicks and hover reach the button through its labels and icons. It must run after the
    // last child is added, since findChildren sees only those that exist by then.
    for (QWidget *child : button->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

QHBoxLayout *ReportPage::filterRow(const QList<QWidget *> &choosers)
{
    // The layout has no parent yet, so the caller has to add it to its own. The final stretch
    // takes the spare width.
    auto *filters = new QHBoxLayout;
    filters->setSpacing(8);
    for (QWidget *chooser : choosers)
        filters->addWidget(chooser);
    filters->addStretch(1);
    return filters;
}

} // namespace warmika
