/*
 * Builds the shop settings page and moves one StoreSettings value through it. The constructor
 * stacks the spinner, error and form pages, places the sections around the save button and starts
 * the read. When the read succeeds, fill() hands the values to the form's sections and opens the
 * form; when it fails, the error page appears. Saving runs the other way: the form's sections
 * check their input, then write it into a copy of what was read, and that copy goes to the
 * repository. m_loaded and BusySave together decide whether saving is possible, and updateSave()
 * passes that on to the button.
 */
#include "features/settings/store_settings_screen.h"

#include "ui/unsaved_typing.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"
#include "features/settings/settings_section.h"
#include "features/settings/store_settings_sections.h"
#include "ui/busy_save.h"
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

// The form stops growing once the page is 592 wide: 560 here plus the 16 margin on both sides set
// in makeForm().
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
    auto *appBar = new KasirAppBar(u"Pengaturan Toko"_s, this);
    appBar->addBackButton();
    outer->addWidget(appBar);

    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages, 1);
    // The order of the pages matters: the spinner, added first, is the one shown at the start, and
    // fill() opens the form by its index, 2.
    m_pages->addWidget(ProgressSpinner::centredPage(u"settingsLoading"_s));
    m_pages->addWidget(makeLoadError());
    m_pages->addWidget(makeForm());

    // The form's sections above the button, the blocks that act at once below;
    // made in that order, so Tab follows the layout.
    const QList<SettingsSection *> sections = StoreSettingsSections::make(context, navigator);
    // Two passes over one list keep the order of make() within both groups: form, at once, form
    // becomes form, form, button, at once.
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
    m_busy = new BusySave(m_save, this);
    connect(m_busy, &BusySave::savingChanged, this, &StoreSettingsScreen::updateSave);
    updateSave();
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_keys = m_navigator.keyHub().closeOnEscape(this);
    // Esc asks before throwing away what was typed (the back arrow does not).
    m_typing = new UnsavedTyping(this);
    // Comes last, since fill() works on the sections, the button and m_busy made above.
    load();
}

StoreSettingsScreen::~StoreSettingsScreen() = default;

QLabel *StoreSettingsScreen::makeLoadError()
{
    m_loadError = new QLabel;
    m_loadError->setObjectName(u"settingsLoadError"_s);
    m_loadError->setAlignment(Qt::AlignCenter);
    m_loadError->setWordWrap(true);
    // The error text is put in at run time; as plain text, a character such as < is shown instead
    // of being read as markup.
    m_loadError->setTextFormat(Qt::PlainText);
    m_loadError->setProperty("role", u"error"_s);
    m_loadError->setContentsMargins(24, 24, 24, 24);
    return m_loadError;
}

QScrollArea *StoreSettingsScreen::makeForm()
{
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
    return scroll;
}

void StoreSettingsScreen::addSection(SettingsSection *section)
{
    section->setParent(m_form);
    m_column->addWidget(section);
    // Membership in this list is what brings a section into load, check, collect and saved; a
    // block that acts at once gets its place and the message connection alone.
    if (section->savesWithForm())
        m_formSections.append(section);
    connect(section, &SettingsSection::message, this,
            [this](const QString &text) { m_navigator.showMessage(text); });
}

QWidget *StoreSettingsScreen::nameField() const
{
    return m_formSections.isEmpty() ? nullptr : m_formSections.first()->focusField();
}

void StoreSettingsScreen::load()
{
    const auto read = guarded::then(m_context.settingsRepository().storeSettings(), this,
                                    [this](const StoreSettings &stored) { fill(stored); });
    // After a failed read m_loaded stays false, so save() keeps refusing and cannot write an
    // unfilled form over the stored values.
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
    updateSave();
    // The cursor starts in "Nama Toko", unless the keyboard is already
    // somewhere on this screen (the back button, say).
    QWidget *focus = QApplication::focusWidget();
    // A read that ends after another screen was pushed on top must not pull the keyboard down
    // here. The screen itself needs its own test, because isAncestorOf() is also true for the
    // widget it is called on.
    if (m_navigator.isOnTop(this) && (!focus || focus == this || !isAncestorOf(focus)))
        nameField()->setFocus(Qt::OtherFocusReason);
}

bool StoreSettingsScreen::isSaving() const
{
    return m_busy->isSaving();
}

void StoreSettingsScreen::updateSave()
{
    if (m_busy->isSaving() || !m_loaded)
        m_save->setAction({});
    else
        m_save->setAction([this] { save(); });
}

void StoreSettingsScreen::save()
{
    // Tested again because save() is public and can be called without going through the button.
    if (m_busy->isSaving() || !m_loaded)
        return;
    // Every form section is checked before one value is collected; the first refusal, from the top
    // down, is shown and ends the save.
    for (const SettingsSection *section : std::as_const(m_formSections)) {
        const QString refusal = section->check();
        if (!refusal.isEmpty()) {
            m_navigator.showMessage(refusal);
            return;
        }
    }
    // The sections write into this copy, so a failed save leaves m_stored as it was read.
    StoreSettings values = m_stored;
    for (const SettingsSection *section : std::as_const(m_formSections))
        section->collect(values);

    // All the values in one transaction: a full or read-only disk leaves the
    // stored settings as they were, and the form stays as typed to try again.
    m_busy->run(
        m_context.settingsRepository().saveStoreSettings(values),
        [this] {
            // Runs on success alone: after a failure the typed text still counts as unsaved, and
            // Esc goes on asking.
            for (SettingsSection *section : std::as_const(m_formSections))
                section->saved();
            m_typing->clear();
            m_navigator.showMessage(u"Pengaturan toko berhasil disimpan."_s);
        },
        [this](const QString &error) {
            m_navigator.showMessage(u"Gagal menyimpan pengaturan: "_s + error);
        });
}

} // namespace warmika
