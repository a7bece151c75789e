#include "features/settings/store_settings_screen.h"

#include "ui/unsaved_typing.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"
#include "features/settings/settings_section.h"
#include "features/settings/store_settings_sections.h"
#include "features/settings/tax_section.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/progress_spinner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kMaxColumnWidth = 560;

} // namespace

StoreSettingsScreen::StoreSettingsScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"storeSettingsScreen"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new KasirAppBar(u"Pengaturan Toko"_s, this);
    m_appBar->addBackButton();
    outer->addWidget(m_appBar);

    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages, 1);
    m_pages->addWidget(ProgressSpinner::centredPage(u"settingsLoading"_s));
    m_loadError = new QLabel;
    m_loadError->setObjectName(u"settingsLoadError"_s);
    m_loadError->setAlignment(Qt::AlignCenter);
    m_loadError->setWordWrap(true);
    m_loadError->setTextFormat(Qt::PlainText);
    m_loadError->setProperty("role", u"error"_s);
    m_loadError->setContentsMargins(24, 24, 24, 24);
    m_pages->addWidget(m_loadError);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"settingsScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the fields are the stops, and scroll into view
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 20, 16, 32);
    m_form = new QWidget(page);
    m_form->setObjectName(u"settingsForm"_s);
    m_form->setMaximumWidth(kMaxColumnWidth);
    centre->addWidget(m_form, 1, Qt::AlignTop);
    m_column = new QVBoxLayout(m_form);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(28);
    scroll->setWidget(page);
    m_pages->addWidget(scroll);

    // The form's sections above the button, the blocks that act at once below;
    // made in that order, so Tab follows the layout.
    const QList<SettingsSection *> sections = StoreSettingsSections::make(context, navigator);
    for (SettingsSection *section : sections) {
        if (section->savesWithForm())
            addSection(section);
    }
    m_save = new PrimaryButton(u"Simpan Pengaturan"_s, {}, m_form);
    m_save->setObjectName(u"saveSettings"_s);
    m_column->addWidget(m_save);
    for (SettingsSection *section : sections) {
        if (!section->savesWithForm())
            addSection(section);
    }
    m_column->addStretch(1);

    setFocusProxy(nameField());
    setSaving(false);
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    // Esc asks before throwing away what was typed (the back arrow does not).
    m_typing = new UnsavedTyping(this);
    load();
}

StoreSettingsScreen::~StoreSettingsScreen() = default;

void StoreSettingsScreen::addSection(SettingsSection *section)
{
    section->setParent(m_form);
    m_column->addWidget(section);
    m_sections.append(section);
    if (section->savesWithForm())
        m_formSections.append(section);
    connect(section, &SettingsSection::message, this,
            [this](const QString &text) { m_navigator.showMessage(text); });
}

SettingsSection *StoreSettingsScreen::section(const QString &heading) const
{
    for (SettingsSection *section : m_sections) {
        if (section->heading() == heading)
            return section;
    }
    return nullptr;
}

QWidget *StoreSettingsScreen::nameField() const
{
    return m_formSections.isEmpty() ? nullptr : m_formSections.first()->focusField();
}

TaxSection *StoreSettingsScreen::taxSection() const
{
    return m_form->findChild<TaxSection *>();
}

QWidget *StoreSettingsScreen::currentPage() const
{
    return m_pages->currentIndex() == 2 ? m_form : m_pages->currentWidget();
}

void StoreSettingsScreen::load()
{
    const auto read = guarded::then(m_context.settingsRepository().storeSettings(), this,
                                    [this](const StoreSettings &stored) { fill(stored); });
    guarded::onFailed(read, this, [this](const QString &error) {
        m_loadError->setText(u"Gagal memuat: "_s + error);
        m_pages->setCurrentWidget(m_loadError);
    });
}

void StoreSettingsScreen::fill(const StoreSettings &stored)
{
    m_stored = stored;
    for (SettingsSection *section : std::as_const(m_formSections))
        section->load(stored);
    m_loaded = true;
    m_pages->setCurrentIndex(2);
    setSaving(false);
    // The cursor starts in "Nama Toko", unless the keyboard is already
    // somewhere on this screen (the back button, say).
    QWidget *focus = QApplication::focusWidget();
    if (m_navigator.isOnTop(this) && (!focus || focus == this || !isAncestorOf(focus)))
        nameField()->setFocus(Qt::OtherFocusReason);
}

void StoreSettingsScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setLabel(saving ? u"Menyimpan…"_s : u"Simpan Pengaturan"_s);
    if (saving || !m_loaded)
        m_save->setAction({});
    else
        m_save->setAction([this] { save(); });
}

void StoreSettingsScreen::save()
{
    if (m_saving || !m_loaded)
        return;
    for (const SettingsSection *section : std::as_const(m_formSections)) {
        const QString refusal = section->check();
        if (!refusal.isEmpty()) {
            m_navigator.showMessage(refusal);
            return;
        }
    }
    StoreSettings values = m_stored;
    for (const SettingsSection *section : std::as_const(m_formSections))
        section->collect(values);

    setSaving(true);
    // All the values in one transaction: a full or read-only disk leaves the
    // stored settings as they were, and the form stays as typed to try again.
    const auto saved =
        guarded::then(m_context.settingsRepository().saveStoreSettings(values), this, [this] {
            for (SettingsSection *section : std::as_const(m_formSections))
                section->saved();
            setSaving(false);
            m_typing->clear();
            m_navigator.showMessage(u"Pengaturan toko berhasil disimpan."_s);
        });
    guarded::onFailed(saved, this, [this](const QString &error) {
        setSaving(false);
        m_navigator.showMessage(u"Gagal menyimpan pengaturan: "_s + error);
    });
}

} // namespace warmika
