/*
 * Offers the usual reasons as an exclusive group of chips with kOther added last, and a text field
 * that shows only while kOther is chosen. A click on a chip or a change in the field emits
 * changed(), upon which the user of the picker reads reason(), worked out from the checked chip
 * and the field at each call rather than stored.
 */
#include "features/returns/reason_picker.h"

#include "ui/flow_layout.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ReasonPicker::ReasonPicker(const QStringList &usual, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"reasonPicker"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *caption = new QLabel(u"Alasan"_s, this);
    caption->setProperty("role", u"caption"_s);
    column->addWidget(caption);

    auto *chipsHost = new QWidget(this);
    auto *flow = new FlowLayout(chipsHost, 8);
    m_group = new QButtonGroup(this);
    // Once a chip is picked, clicking it again leaves it checked, so the choice can change but not
    // go back to none.
    m_group->setExclusive(true);
    for (const QString &text : usual + QStringList{kOther}) {
        auto *chip = new QPushButton(text, chipsHost);
        chip->setObjectName(u"reasonChip"_s);
        chip->setCheckable(true);
        chip->setProperty("chip", true);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        flow->addWidget(chip);
        m_group->addButton(chip);
        m_chips.append(chip);
    }
    column->addWidget(chipsHost);

    m_other = new QLineEdit(this);
    m_other->setObjectName(u"reasonOther"_s);
    m_other->setAccessibleName(u"Alasan lain"_s);
    m_other->setPlaceholderText(u"Tulis alasannya"_s);
    m_other->setMaxLength(200);
    m_other->hide();
    column->addWidget(m_other);

    connect(m_group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *chip) {
        const bool own = chip->text() == kOther;
        // Hiding keeps the typed words: going from kOther to a usual reason and back finds them
        // still there.
        m_other->setVisible(own);
        if (own)
            m_other->setFocus(Qt::OtherFocusReason);
        Q_EMIT changed();
    });
    connect(m_other, &QLineEdit::textChanged, this, &ReasonPicker::changed);
    connect(m_other, &QLineEdit::returnPressed, this, &ReasonPicker::submitted);
}

QString ReasonPicker::reason() const
{
    const QAbstractButton *chosen = m_group->checkedButton();
    if (!chosen)
        return {};
    // Spaces alone trim to an empty string, which counts as no reason.
    return chosen->text() == kOther ? m_other->text().trimmed() : chosen->text();
}

} // namespace warmika
