/*
 * A drop-down whose rows each carry a SalesPerson as item data, with person() and setPerson()
 * translating between row and value. The constructor offers the fixed rows at once and replaces
 * the rest when the cashiers have been read. A change of row is announced by chosen(), except
 * while m_filling is set. forReports() joins that signal to the shared ReportPersonNotifier and
 * follows the notifier's changes in return.
 */
#include "features/reports/person_chooser.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/report_person_notifier.h"
#include "data/repositories/cashier_repository.h"

using namespace Qt::StringLiterals;

namespace warmika {

PersonChooser::PersonChooser(CashierRepository &cashiers, const SalesPerson &chosen,
                             QWidget *parent)
    : DropDownBox(parent)
{
    setObjectName(u"personChooser"_s);
    setAccessibleName(u"Penjualan oleh"_s);
    setMinimumWidth(200);
    m_filling = true;
    addPerson(u"Semua orang"_s, SalesPerson::everyone());
    addPerson(u"Pemilik"_s, SalesPerson::owner());
    // Without a row for the chosen cashier, setPerson() would fall back to "Semua orang" and the
    // choice would be lost before the names arrive.
    if (chosen.kind == SalesPerson::Kind::Cashier)
        addPerson(u"Kasir terpilih"_s, chosen); // named once the cashiers are read
    setPerson(chosen);
    m_filling = false;
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // The constructor's parameter has the same name as the signal, hence this->.
        if (!m_filling)
            Q_EMIT this->chosen(person());
    });
    guarded::then(cashiers.getEveryCashier(), this, [this](const QList<Cashier> &all) {
        // Taken now rather than from the constructor's argument, since the user may have picked
        // someone else during the read, and before the rows go, since removing the current one
        // moves the selection.
        const SalesPerson keep = person();
        m_filling = true;
        // The two fixed rows stay; a "Kasir terpilih" row goes and returns under the cashier's
        // name.
        while (count() > 2)
            removeItem(count() - 1);
        for (const Cashier &cashier : all) {
            addPerson(cashier.deletedAt ? QString(cashier.name + u" (dihapus)"_s) : cashier.name,
                      SalesPerson::cashier(cashier.id));
        }
        setPerson(keep);
        m_filling = false;
    });
}

PersonChooser *PersonChooser::forReports(AppContext &context, QWidget *screen,
                                         std::function<void()> reload)
{
    ReportPersonNotifier &shared = context.reportPerson();
    auto *chooser = new PersonChooser(context.cashierRepository(), shared.value(), screen);
    connect(chooser, &PersonChooser::chosen, &shared, &ReportPersonNotifier::setPerson);
    connect(&shared, &ReportPersonNotifier::changed, chooser,
            [chooser, &shared, reload = std::move(reload)] {
                // The row moves first, so that a reload calling titled() gets the new person.
                chooser->setPerson(shared.value());
                reload();
            });
    return chooser;
}

QString PersonChooser::titled(const QString &title) const
{
    // Until the cashiers are read, a chosen cashier's title ends in "Kasir terpilih".
    if (person().kind == SalesPerson::Kind::Everyone)
        return title;
    return title + u" — "_s + currentText();
}

void PersonChooser::addPerson(const QString &label, const SalesPerson &person)
{
    addItem(label, QVariant::fromValue(person));
}

SalesPerson PersonChooser::person() const
{
    return currentData().value<SalesPerson>();
}

// A person without a row selects row 0, "Semua orang". Outside a fill, a move to another row emits
// chosen() just as a user's pick does.
void PersonChooser::setPerson(const SalesPerson &person)
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).value<SalesPerson>() == person) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(0);
}

} // namespace warmika
