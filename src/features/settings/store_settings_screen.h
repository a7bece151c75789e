#pragma once

#include "data/repositories/store_settings.h"
#include "ui/key_hub.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace warmika {

class AppContext;
class KasirAppBar;
class Navigator;
class PrimaryButton;
class SettingsSection;
class TaxSection;
class UnsavedTyping;

// "Pengaturan Toko": the shop's identity, contacts, payment details, pictures
// and sales tax, read into a form once and written back by "Simpan
// Pengaturan" in one transaction; under it the owner PIN block ("Keamanan"),
// whose buttons act at once. Unsaved edits are lost on leaving. Esc closes it.
//
// The screen is a column of SettingsSection widgets, each in its own file and
// all listed in StoreSettingsSections::make. The form's StoreSettings are read
// in one job and saved in one transaction.
class StoreSettingsScreen : public QWidget
{
    Q_OBJECT

public:
    StoreSettingsScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);
    ~StoreSettingsScreen() override;

    KasirAppBar *appBar() const { return m_appBar; }
    const QList<SettingsSection *> &formSections() const { return m_formSections; }
    const QList<SettingsSection *> &sections() const { return m_sections; }
    SettingsSection *section(const QString &heading) const;
    TaxSection *taxSection() const;
    // Where the cursor starts: "Nama Toko".
    QWidget *nameField() const;
    PrimaryButton *saveButton() const { return m_save; }
    // The form has been filled from the stored values.
    bool isLoaded() const { return m_loaded; }
    bool isSaving() const { return m_saving; }
    // What stands on the screen: the form, or the loading or failure page.
    QWidget *currentPage() const;
    QLabel *loadError() const { return m_loadError; }

    // What "Simpan Pengaturan" does.
    void save();

private:
    void addSection(SettingsSection *section);
    void load();
    void fill(const StoreSettings &stored);
    void setSaving(bool saving);

    AppContext &m_context;
    Navigator &m_navigator;
    KasirAppBar *m_appBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_loadError = nullptr;
    QWidget *m_form = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<SettingsSection *> m_formSections;
    QList<SettingsSection *> m_sections;
    PrimaryButton *m_save = nullptr;
    // As read: what no section shows is saved as it was.
    StoreSettings m_stored;
    bool m_loaded = false;
    bool m_saving = false;
    KeyHub::Registration m_keys;
    UnsavedTyping *m_typing = nullptr;
};

} // namespace warmika
