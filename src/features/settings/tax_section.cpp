/*
 * Shows the sales tax switch and its rate, and turns them into TaxSettings for the settings form.
 * load() puts stored values into the two inputs, check() and collect() both read them back through
 * typed(), so what was checked is also what gets saved. A change of either input runs update(),
 * which derives the state line, the visibility of the rate and the worked example from the inputs.
 */
#include "features/settings/tax_section.h"

#include "core/formatters.h"
#include "ui/app_theme.h"
#include "ui/form_field.h"
#include "ui/material_icon.h"
#include "ui/toggle_switch.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr qint64 kExampleTotal = 100000;

} // namespace

TaxSection::TaxSection(QWidget *parent)
    : SettingsSection(u"Pajak"_s, parent)
{
    setObjectName(u"taxSection"_s);
    m_switch = new ToggleSwitch(u"Pajak Penjualan"_s);
    m_switch->setObjectName(u"tax_enabled"_s);
    QVBoxLayout *column = addSwitchCard(u"taxBox"_s, u"percent"_s, m_switch);
    QWidget *box = column->parentWidget();
    m_state = new QLabel(box);
    m_state->setObjectName(u"taxState"_s);
    m_state->setWordWrap(true);
    m_state->setProperty("role", u"muted"_s);
    column->addWidget(m_state);

    m_rate = new QLineEdit;
    m_rate->setObjectName(u"tax_rate"_s);
    m_rate->setPlaceholderText(u"mis. 11"_s);
    m_rate->setText(QString::number(TaxSettings().rate));
    // Digits alone, three at most, so 0 to 999 can be typed and the field can be left empty;
    // judging the number is left to problem() in check().
    m_rate->setMaxLength(3);
    m_rate->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), m_rate));
    m_rate->setInputMethodHints(Qt::ImhDigitsOnly);
    m_rate->addAction(
        MaterialIcon::icon(u"percent"_s, AppTheme::color(AppTheme::kOnSurfaceVariant), 20),
        QLineEdit::TrailingPosition);
    m_rateField = new FormField(u"Persentase Pajak (%)"_s, m_rate, box);
    m_rateField->setObjectName(u"taxRateField"_s);
    column->addSpacing(4);
    column->addWidget(m_rateField);
    m_example = new QLabel(box);
    m_example->setObjectName(u"taxExample"_s);
    m_example->setWordWrap(true);
    m_example->setProperty("role", u"caption"_s);
    m_example->setProperty("textSize", u"small"_s);
    column->addWidget(m_example);

    connect(m_switch, &ToggleSwitch::toggled, this, &TaxSection::update);
    connect(m_rate, &QLineEdit::textChanged, this, &TaxSection::update);
    update();
}

void TaxSection::load(const StoreSettings &stored)
{
    // The rate the counter charges: a stored rate that is no number shows as 11.
    m_switch->setChecked(stored.tax.enabled);
    m_rate->setText(QString::number(stored.tax.rate));
    // setText() sends no textChanged when the text stays the same, so the labels are brought up to
    // date here in any case.
    update();
}

TaxSettings TaxSection::typed() const
{
    // The rate is read even while the switch is off and its field is hidden, so it is saved along
    // with the off state.
    return {m_switch->isChecked(), TaxSettings::rateOrDefault(m_rate->text())};
}

QString TaxSection::check() const
{
    return typed().problem();
}

void TaxSection::collect(StoreSettings &settings) const
{
    settings.tax = typed();
}

// The tax is computed as if the switch were on, and the rate is printed as typed. An empty text
// gives "Rp100.000 × 0% = pajak Rp0".
QString TaxSection::exampleText(const QString &rateText)
{
    // An empty or unreadable field taxes nothing in the example.
    const TaxSettings tax{true, TaxSettings::parseRate(rateText).value_or(0)};
    const QLocale locale = indonesianLocale();
    return u"Contoh: total belanja Rp"_s + locale.toString(kExampleTotal) + u" × "_s +
           (rateText.isEmpty() ? u"0"_s : rateText) + u"% = pajak Rp"_s +
           locale.toString(tax.taxFor(kExampleTotal));
}

// Hides QWidget::update(), so a repaint asked for inside this class needs the qualified name. The
// example is rewritten while hidden too, and is therefore current when the switch goes on.
void TaxSection::update()
{
    const bool on = m_switch->isChecked();
    m_state->setText(on ? u"Pajak akan ditampilkan dan ditambahkan ke total di kasir & struk."_s
                        : u"Pajak dinonaktifkan — tidak ada tambahan pajak di kasir."_s);
    m_rateField->setVisible(on);
    m_example->setVisible(on);
    m_example->setText(exampleText(m_rate->text()));
}

} // namespace warmika
