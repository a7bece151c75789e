/*
 * Edits a single number, the days within which goods may be returned, and explains its effect
 * under the field as it is typed. typed() is the one place that interprets the text, and check(),
 * collect() and explain() all build on it, so the message, the stored value and the helper text
 * follow the same reading.
 */
#include "features/settings/returns_section.h"

#include "ui/form_field.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace warmika {

ReturnsSection::ReturnsSection(QWidget *parent)
    : SettingsSection(u"Retur & Pembatalan"_s, parent)
{
    setObjectName(u"returnsSection"_s);
    m_days = new QLineEdit;
    m_days->setObjectName(u"return_days_limit"_s);
    m_days->setPlaceholderText(u"mis. 7"_s);
    m_days->setMaxLength(3);
    m_days->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), m_days));
    m_days->setInputMethodHints(Qt::ImhDigitsOnly);
    m_days->setText(QString::number(ReturnSettings().daysBack));
    m_field = addField(u"Batas Hari Retur"_s, m_days);
    // Connected after the first setText and after m_field is set, because explain() writes to that
    // field. The call below then fills in the first helper text.
    connect(m_days, &QLineEdit::textChanged, this, &ReturnsSection::explain);
    explain();
}

void ReturnsSection::load(const StoreSettings &stored)
{
    m_days->setText(QString::number(stored.returns.daysBack));
    explain();
}

// An emptied field stores the usual 7 days, as the tax rate's stores 11.
std::optional<int> ReturnsSection::typed() const
{
    if (m_days->text().trimmed().isEmpty())
        return ReturnSettings::kDefaultDaysBack;
    return ReturnSettings::parseDays(m_days->text());
}

QString ReturnsSection::check() const
{
    // A value of 0 counts as valid here: the optional is tested for holding a number, not for the
    // number itself.
    return typed() ? QString() : ReturnSettings::problemOf(m_days->text());
}

void ReturnsSection::collect(StoreSettings &settings) const
{
    // The fallback applies to text that cannot be read, which check() reports; an empty field has
    // already become the default in typed().
    settings.returns.daysBack = typed().value_or(ReturnSettings::kDefaultDaysBack);
}

void ReturnsSection::explain()
{
    const std::optional<int> days = typed();
    // Valid input makes check() return an empty text, which clears an earlier error. On invalid
    // input the method stops after this, and the helper text of the last valid number remains.
    m_field->setErrorText(check());
    if (!days)
        return;
    m_field->setHelperText(
        (*days == 0 ? u"Barang hanya bisa diretur pada hari transaksinya."_s
                    : u"Barang bisa diretur sampai %1 hari setelah transaksi."_s.arg(*days)) +
        u" Kasir perlu PIN Pemilik untuk retur dan pembatalan."_s);
}

} // namespace warmika
