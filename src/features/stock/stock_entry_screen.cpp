/*
 * Carries a stock form from the choice of a product to the written entry. Edits, selection changes
 * and changes of the saving state all lead to refresh, which sets the button from canSave. A
 * derived constructor adds its fields through the input helpers and then calls finishForm; before
 * that there is no button and refresh does nothing. A successful save empties the form for the
 * next entry, while a failed one only shows a message.
 */
#include "features/stock/stock_entry_screen.h"

#include "data/db/text_limits.h"
#include "features/stock/product_picker_field.h"
#include "ui/busy_save.h"
#include "ui/form_field.h"
#include "ui/kasir_app_bar.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/unsaved_typing.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr int kEntryFormWidth = 760;

} // namespace

StockEntryScreen::StockEntryScreen(AppContext &context, Navigator &navigator, const QString &title,
                                   QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    // Esc goes back, unless a sheet or dialog above takes it first.
    m_escape = navigator.keyHub().closeOnEscape(this);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new KasirAppBar(title, this);
    m_appBar->addBackButton();
    outer->addWidget(m_appBar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"formScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto *formHost = new QWidget(page);
    formHost->setMaximumWidth(kEntryFormWidth);
    // The host fills the width up to kEntryFormWidth and stays at the top when the window is
    // taller than the form.
    centre->addWidget(formHost, 1, Qt::AlignTop);
    m_form = new QVBoxLayout(formHost);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setSpacing(14);
    scroll->setWidget(page);

    m_picker = new ProductPickerField(context, navigator, formHost);
    connect(m_picker, &ProductPickerField::picked, this, &StockEntryScreen::choose);
    m_form->addWidget(m_picker);

    setFocusProxy(m_picker);
    m_picker->setFocus();
}

StockEntryScreen::~StockEntryScreen() = default;

QLineEdit *StockEntryScreen::addNumberInput(const QString &objectName)
{
    QLineEdit *field = addTextInput(objectName);
    // Only a hint for on-screen keyboards: letters can still be typed or pasted, so the screens
    // have to check the text themselves.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

QLineEdit *StockEntryScreen::addTextInput(const QString &objectName)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setMaxLength(TextLimits::kNote);
    // Errors are shown without the strict flag here, so a field not yet reached is not reported as
    // missing while another is being typed in.
    connect(field, &QLineEdit::textChanged, this, [this] {
        showFieldErrors(false);
        refresh();
    });
    // Enter goes through saveOrExplain and not through the button, which has no action on an
    // incomplete form and so could not say what is missing.
    connect(field, &QLineEdit::returnPressed, this, &StockEntryScreen::saveOrExplain);
    return field;
}

void StockEntryScreen::finishForm()
{
    m_form->addSpacing(6);
    m_save = new PrimaryButton(u"Simpan"_s, {}, m_form->parentWidget());
    m_save->setObjectName(u"saveButton"_s);
    m_busy = new BusySave(m_save, this);
    connect(m_busy, &BusySave::savingChanged, this, &StockEntryScreen::refresh);
    m_form->addWidget(m_save);
    m_form->addStretch(1);
    // Puts the new button in its disabled state through refresh. As this runs inside the derived
    // constructor, selectionChanged reaches the derived override, whose widgets must exist by now.
    setSelection(std::nullopt);
    // Esc asks before throwing away what was typed.
    new UnsavedTyping(this);
}

bool StockEntryScreen::canSave() const
{
    // The saving test keeps a second Enter or click from submitting the same entry again while the
    // first is being written.
    return m_selection.has_value() && !isSaving() && fieldsReady();
}

void StockEntryScreen::refresh()
{
    if (!m_save)
        return;
    // An empty action disables the button, so refresh has to run after every change that can alter
    // canSave.
    if (canSave())
        m_save->setAction([this] { save(); });
    else
        m_save->setAction({});
}

// Unlike setSelection, this also moves the focus on to the fields. The reset after a save uses
// setSelection, because there the focus belongs on the picker.
void StockEntryScreen::choose(const StockPickerSelection &selection)
{
    setSelection(selection);
    if (QWidget *field = firstField())
        field->setFocus(Qt::OtherFocusReason);
}

void StockEntryScreen::setSelection(const std::optional<StockPickerSelection> &selection)
{
    // Stored before selectionChanged is called, since the overrides read it back through
    // selection().
    m_selection = selection;
    m_picker->setSelection(selection);
    if (selection)
        m_picker->field()->setErrorText({});
    selectionChanged();
    refresh();
}

bool StockEntryScreen::isSaving() const
{
    // m_busy is null until finishForm has run, which counts as not saving.
    return m_busy && m_busy->isSaving();
}

void StockEntryScreen::saveOrExplain()
{
    if (canSave()) {
        save();
        return;
    }
    if (isSaving())
        return;
    // Enter on an incomplete form: say what is missing instead of nothing.
    if (!m_selection)
        m_picker->field()->setErrorText(u"Pilih produk dulu"_s);
    showFieldErrors(true);
}

void StockEntryScreen::save()
{
    // Tested again because save() is public and can be called without the button; it also
    // guarantees that m_selection holds a value when it is dereferenced below.
    if (!canSave())
        return;
    m_busy->run(
        submit(*m_selection),
        [this](const QString &message) {
            clearFields();
            setSelection(std::nullopt);
            if (UnsavedTyping *typing = UnsavedTyping::of(this))
                typing->clear(); // stored: nothing is left to lose
            m_picker->setFocus(Qt::OtherFocusReason);
            m_navigator.showMessage(message);
        },
        [this](const QString &error) {
            // Everything stays as typed, to try again.
            m_navigator.showMessage(u"Gagal menyimpan: "_s + error);
        });
}

} // namespace warmika
