#pragma once

#include "data/repositories/sales_person.h"

#include <QObject>

namespace warmika {

// Whose sales the sales summary and the best sellers show: everyone's until
// the owner picks one person, then that person's until the program ends.
class ReportPersonNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const SalesPerson &value() const { return m_person; }
    void setPerson(const SalesPerson &person);

Q_SIGNALS:
    void changed();

private:
    SalesPerson m_person;
};

} // namespace warmika
