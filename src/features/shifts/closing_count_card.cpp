/*
 * Shows a cash count next to the expected cash and keeps the difference up to date. Two inputs
 * drive it, edits in the form and the expected amount from setExpected(), in either order, and
 * both end in update(). difference() does the calculation, and update() puts its result into the
 * rows.
 */
#include "features/shifts/closing_count_card.h"

#include "core/formatters.h"
#include "data/repositories/shift_report.h"
#include "features/shifts/cash_count_form.h"
#include "ui/report_line_row.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ClosingCountCard::ClosingCountCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"closingCountCard"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    auto *heading = new QLabel(u"Hitung Uang di Laci"_s, this);
    heading->setProperty("role", u"title"_s);
    column->addWidget(heading);
    m_form = new CashCountForm(u"countedCash"_s, this);
    column->addWidget(m_form);
    auto *rule = new QFrame(this);
    rule->setProperty("divider", true);
    column->addWidget(rule);
    // The ellipsis stands until setExpected() brings the amount; the dashes in the other two rows
    // stand for nothing counted yet.
    m_expected = new ReportLineRow(u"Kas seharusnya"_s, u"…"_s, false, {}, this);
    m_expected->setObjectName(u"closingExpected"_s);
    m_counted = new ReportLineRow(u"Kas dihitung"_s, u"-"_s, false, {}, this);
    m_counted->setObjectName(u"closingCounted"_s);
    m_difference = new ReportLineRow(u"Selisih"_s, u"-"_s, true, {}, this);
    m_difference->setObjectName(u"closingDifference"_s);
    for (QWidget *row : {m_expected, m_counted, m_difference})
        column->addWidget(row);
    connect(m_form, &CashCountForm::changed, this, &ClosingCountCard::update);
    setFocusProxy(m_form);
}

// The count may have been typed before this arrives, so the difference is worked out again here.
void ClosingCountCard::setExpected(qint64 expected)
{
    m_expectedCash = expected;
    m_expected->setValue(formatRupiah(expected));
    update();
}

std::optional<qint64> ClosingCountCard::difference() const
{
    const std::optional<qint64> counted = m_form->amount();
    // An untouched form gives no difference; otherwise the whole expected amount could show as
    // missing before anyone has counted.
    if (!counted || !m_expectedCash || m_form->isEmpty())
        return std::nullopt;
    return *counted - *m_expectedCash;
}

// Hides QWidget::update(), so a plain update() in this class refreshes the rows and does not ask
// for a repaint.
void ClosingCountCard::update()
{
    const std::optional<qint64> counted = m_form->amount();
    m_counted->setValue(m_form->isEmpty() || !counted ? u"-"_s : formatRupiah(*counted));
    const std::optional<qint64> difference = this->difference();
    if (!difference) {
        m_difference->setValue(u"-"_s);
        return;
    }
    // With 50000 expected, 48000 counted gives -2000 in the error role, 52000 gives 2000 in the
    // success role, and 50000 gives 0 with an empty role.
    m_difference->setValue(ShiftReport::differenceText(*difference), *difference < 0 ? u"error"_s
                                                                     : *difference > 0
                                                                         ? u"success"_s
                                                                         : QString());
}

} // namespace warmika
