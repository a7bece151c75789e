/*
 * Shows a label on the left and a rupiah amount on the right, in a plain or an emphasised style.
 * The setters update both the stored state and the labels, so the two stay in step.
 */
#include "ui/summary_row.h"

#include "core/formatters.h"
#include "ui/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace warmika {

SummaryRow::SummaryRow(const QString &label, qint64 amount, bool emphasis, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    m_label = new QLabel(label, this);
    m_label->setObjectName(u"summaryLabel"_s);
    m_value = new QLabel(this);
    m_value->setObjectName(u"summaryAmount"_s);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label takes all spare width, which pushes the amount to the right edge.
    layout->addWidget(m_label, 1);
    layout->addWidget(m_value);
    setAmount(amount);
    m_emphasis = !emphasis; // so setEmphasis applies the fonts
    setEmphasis(emphasis);
}

void SummaryRow::setLabel(const QString &label)
{
    m_label->setText(label);
}

void SummaryRow::setAmount(qint64 amount)
{
    m_amount = amount;
    m_value->setText(formatRupiah(amount));
}

void SummaryRow::setEmphasis(bool emphasis)
{
    // Repeated calls with the same value skip the restyling, which is why the constructor has to
    // invert the flag first.
    if (m_emphasis == emphasis)
        return;
    m_emphasis = emphasis;
    // Sizes and weights here must match the style strings below; change them together.
    const QFont font = emphasis ? AppTheme::font(22, QFont::Bold) : AppTheme::font(15);
    m_label->setFont(font);
    m_value->setFont(font);
    // Style sheets set fonts by rule; the explicit font must win.
    const QString style = emphasis ? u"font-size: 22px; font-weight: 700;"_s
                                   : u"font-size: 15px; font-weight: 400;"_s;
    m_label->setStyleSheet(style);
    m_value->setStyleSheet(style);
}

QString SummaryRow::labelText() const
{
    return m_label->text();
}

// Returns the formatted text as displayed, not the number held in m_amount.
QString SummaryRow::amountText() const
{
    return m_value->text();
}

} // namespace warmika
