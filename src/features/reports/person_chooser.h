#pragma once

#include "data/repositories/sales_person.h"
#include "ui/drop_down_box.h"

#include <functional>

namespace warmika {

class AppContext;
class CashierRepository;

// "Semua orang", "Pemilik" or one cashier (removed ones too, marked so): whose
// sales a report or the history shows. The cashiers are read once, when it is
// made; the choice stays while they load.
class PersonChooser : public DropDownBox
{
    Q_OBJECT

public:
    PersonChooser(CashierRepository &cashiers, const SalesPerson &chosen,
                  QWidget *parent = nullptr);

    // The one the sales summary and the best sellers share (the registry's
    // reportPerson): a choice here is theirs, and `reload` runs when it changes.
    static PersonChooser *forReports(AppContext &context, QWidget *screen,
                                     std::function<void()> reload);

    SalesPerson person() const;
    void setPerson(const SalesPerson &person);
    // "Ringkasan Penjualan — Ani" for one person's figures, the title alone
    // for everyone's.
    QString titled(const QString &title) const;

Q_SIGNALS:
    void chosen(const warmika::SalesPerson &person);

private:
    void addPerson(const QString &label, const SalesPerson &person);

    bool m_filling = false;
};

} // namespace warmika
