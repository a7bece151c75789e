#pragma once

#include "features/settings/settings_section.h"

#include <optional>

class QLineEdit;

namespace warmika {

class FormField;

// "Retur & Pembatalan": how many days back goods of a sale may be returned
// (0: only today's sales; 7 unless the owner set it). Saved with the form.
class ReturnsSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit ReturnsSection(QWidget *parent = nullptr);

    QLineEdit *daysField() const { return m_days; }

    void load(const StoreSettings &stored) override;
    QString check() const override;
    void collect(StoreSettings &settings) const override;

private:
    std::optional<int> typed() const;
    void explain();

    QLineEdit *m_days = nullptr;
    FormField *m_field = nullptr;
};

} // namespace warmika
