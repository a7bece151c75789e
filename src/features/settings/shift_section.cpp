/*
 * Offers one switch with an explanation under it, and carries its state between the control and
 * `shifts.requireOpenShift` in the settings record: load() sets the switch, collect() writes it
 * back.
 */
#include "features/settings/shift_section.h"

#include "ui/toggle_switch.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ShiftSection::ShiftSection(QWidget *parent)
    : SettingsSection(u"Shift Kasir"_s, parent)
{
    setObjectName(u"shiftSection"_s);
    m_require = new ToggleSwitch(u"Wajib buka shift sebelum berjualan"_s);
    m_require->setObjectName(u"requireOpenShift"_s);
    QVBoxLayout *column = addSwitchCard(u"shiftBox"_s, u"point_of_sale"_s, m_require);
    // The card, needed as the explanation's parent.
    QWidget *box = column->parentWidget();
    auto *explain =
        new QLabel(u"Bila aktif, kasir harus membuka shift (F11 di layar kasir) dengan modal awal "
                   u"sebelum transaksi pertama, dan hanya berjualan di shift miliknya sendiri. "
                   u"Biarkan mati bila toko dijaga satu orang."_s,
                   box);
    explain->setObjectName(u"shiftExplain"_s);
    explain->setWordWrap(true);
    explain->setProperty("role", u"muted"_s);
    column->addWidget(explain);
}

// The base isn't called here or in collect(), because this section has no bound fields; adding one
// would make those calls necessary.
void ShiftSection::load(const StoreSettings &stored)
{
    m_require->setChecked(stored.shifts.requireOpenShift);
}

void ShiftSection::collect(StoreSettings &settings) const
{
    settings.shifts.requireOpenShift = m_require->isChecked();
}

} // namespace warmika
