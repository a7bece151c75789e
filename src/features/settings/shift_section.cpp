#include "features/settings/shift_section.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"
#include "ui/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ShiftSection::ShiftSection(QWidget *parent)
    : SettingsSection(u"Shift Kasir"_s, parent)
{
    setObjectName(u"shiftSection"_s);
    auto *box = new QFrame(this);
    box->setObjectName(u"shiftBox"_s);
    box->setProperty("card", true);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(
        MaterialIcon::label(u"point_of_sale"_s, 24, AppTheme::color(AppTheme::kPrimary)));
    m_require = new ToggleSwitch(u"Wajib buka shift sebelum berjualan"_s);
    m_require->setObjectName(u"requireOpenShift"_s);
    m_require->setProperty("textWeight", u"semibold"_s);
    header->addWidget(m_require, 1);
    column->addLayout(header);
    auto *explain =
        new QLabel(u"Bila aktif, kasir harus membuka shift (F11 di layar kasir) dengan modal awal "
                   u"sebelum transaksi pertama, dan hanya berjualan di shift miliknya sendiri. "
                   u"Biarkan mati bila toko dijaga satu orang."_s,
                   box);
    explain->setObjectName(u"shiftExplain"_s);
    explain->setWordWrap(true);
    explain->setProperty("role", u"muted"_s);
    column->addWidget(explain);
    body()->addWidget(box);
    noteInput(m_require);
}

void ShiftSection::load(const StoreSettings &stored)
{
    m_require->setChecked(stored.shifts.requireOpenShift);
}

void ShiftSection::collect(StoreSettings &settings) const
{
    settings.shifts.requireOpenShift = m_require->isChecked();
}

} // namespace warmika
