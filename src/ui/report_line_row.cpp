/*
 * Builds a row of labels whose look comes from dynamic properties that the style sheet matches.
 * The texts, size and weight are set at construction; later only the value and its tone change,
 * through setValue().
 */
#include "ui/report_line_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace warmika {

ReportLineRow::ReportLineRow(const QString &label, const QString &value, bool total,
                             const QString &note, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(12);
    m_label = new QLabel(label, this);
    m_label->setObjectName(u"lineLabel"_s);
    m_label->setWordWrap(true);
    // The label alone has a stretch factor, so it takes the spare width and pushes the note and
    // value right.
    row->addWidget(m_label, 1);
    if (!note.isEmpty()) {
        auto *muted = new QLabel(note, this);
        muted->setObjectName(u"lineNote"_s);
        muted->setProperty("role", u"muted"_s);
        muted->setProperty("textSize", u"small"_s);
        row->addWidget(muted);
    }
    m_value = new QLabel(this);
    m_value->setObjectName(u"lineValue"_s);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_value);
    for (QLabel *part : {m_label, m_value}) {
        part->setProperty("textSize", u"body"_s);
        if (total)
            part->setProperty("textWeight", u"bold"_s);
    }
    // Comes after the size and weight properties, so the polish in setValue() already sees them.
    setValue(value);
}

void ReportLineRow::setValue(const QString &value, const QString &tone)
{
    m_value->setText(value);
    // An invalid QVariant removes the property, so an empty tone also clears an earlier one.
    m_value->setProperty("role", tone.isEmpty() ? QVariant() : QVariant(tone));
    // A style sheet does not look at a changed property by itself; unpolish and polish make it
    // match its rules again.
    m_value->style()->unpolish(m_value);
    m_value->style()->polish(m_value);
}

QString ReportLineRow::labelText() const
{
    return m_label->text();
}

QString ReportLineRow::valueText() const
{
    return m_value->text();
}

} // namespace warmika
