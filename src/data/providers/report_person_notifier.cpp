/*
 * Stores the chosen person and signals only when it differs.
 */
#include "data/providers/report_person_notifier.h"

namespace warmika {

void ReportPersonNotifier::setPerson(const SalesPerson &person)
{
    if (m_person == person)
        return;
    m_person = person;
    Q_EMIT changed();
}

} // namespace warmika
