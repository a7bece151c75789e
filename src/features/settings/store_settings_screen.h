#pragma once

#include "data/repositories/store_settings.h"
#include "ui/key_hub.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace warmika {

class AppContext;
class BusySave;
class Navigator;
class PrimaryButton;
class SettingsSection;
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

    // The form has been filled from the stored values.
    bool isLoaded() const { return m_loaded; }
    bool isSaving() const;

    // What "Simpan Pengaturan" does.
    void save();

private:
    QLabel *makeLoadError();
    QScrollArea *makeForm();
    void addSection(SettingsSection *section);
    // Where the cursor starts: "Nama Toko".
    QWidget *nameField() const;
    void load();
    void fill(const StoreSettings &stored);
    void updateSave();

    AppContext &m_context;
    Navigator &m_navigator;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_loadError = nullptr;
    QWidget *m_form = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<SettingsSection *> m_formSections;
    PrimaryButton *m_save = nullptr;
    // As read: what no section shows is saved as it was.
    StoreSettings m_stored;
    bool m_loaded = false;
    BusySave *m_busy = nullptr;
    KeyHub::Registration m_keys;
    UnsavedTyping *m_typing = nullptr;
};

} // namespace warmika
