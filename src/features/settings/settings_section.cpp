/*
 * Gives settings sections their common frame, a heading above a body column, and the helpers that
 * fill it with fields, cards and pictures. Inputs added through addTextField, addTextArea and
 * addPicture are registered with a binding that reads and writes one value of StoreSettings.
 * load() then runs over the bindings to fill the inputs, and collect() runs over them the other
 * way. Inputs placed with addField alone are not bound, so a subclass has to load and collect
 * those itself.
 */
#include "features/settings/settings_section.h"

#include "data/db/text_limits.h"
#include "features/settings/store_image_picker.h"
#include "ui/app_theme.h"
#include "ui/form_field.h"
#include "ui/material_icon.h"
#include "ui/toggle_switch.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

SettingsSection::SettingsSection(const QString &heading, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(u"sectionHeading"_s);
    m_heading->setProperty("role", u"accent"_s);
    m_heading->setProperty("textSize", u"large"_s);
    m_heading->setProperty("textWeight", u"bold"_s);
    column->addWidget(m_heading);
    m_body = new QVBoxLayout;
    m_body->setSpacing(14);
    column->addLayout(m_body);
}

QString SettingsSection::heading() const
{
    return m_heading->text();
}

void SettingsSection::load(const StoreSettings &stored)
{
    // An override of load() replaces these loops, so a section that has bound inputs must also
    // call this version. std::as_const keeps the loop from detaching the shared list.
    for (const BoundInput &input : std::as_const(m_texts))
        input.show(input.field.read(stored));
    for (const auto &[field, picker] : std::as_const(m_pictures))
        picker->setPath(field.read(stored));
}

void SettingsSection::saved()
{
    for (const auto &picture : std::as_const(m_pictures))
        picture.second->keepChosen();
}

void SettingsSection::collect(StoreSettings &settings) const
{
    // The record trims the texts and never writes a picture that is empty.
    for (const BoundInput &input : m_texts)
        input.field.write(settings, input.typed());
    for (const auto &[field, picker] : m_pictures)
        field.write(settings, picker->path());
}

void SettingsSection::noteInput(QWidget *input)
{
    // Only the first input added is kept, so the order in which a subclass adds its fields decides
    // which one it is.
    if (!m_firstInput)
        m_firstInput = input;
}

QVBoxLayout *SettingsSection::addSwitchCard(const QString &name, const QString &iconName,
                                            ToggleSwitch *toggle)
{
    auto *box = new QFrame(this);
    box->setObjectName(name);
    box->setProperty("card", true);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(MaterialIcon::label(iconName, 24, AppTheme::color(AppTheme::kPrimary)));
    toggle->setFont(AppTheme::font(15, QFont::DemiBold));
    header->addWidget(toggle, 1);
    column->addLayout(header);
    body()->addWidget(box);
    noteInput(toggle);
    // The column already holds the header with the switch; the caller adds what belongs under it.
    return column;
}

FormField *SettingsSection::addField(const QString &label, QWidget *input)
{
    auto *field = new FormField(label, input, this);
    // The name is derived from the input, so the input must be named before this call:
    // "return_days_limit" gives "return_days_limitField".
    field->setObjectName(input->objectName() + u"Field"_s);
    m_body->addWidget(field);
    noteInput(input);
    return field;
}

QVBoxLayout *SettingsSection::addCard(const QString &name, const QString &iconName,
                                      const QString &title)
{
    auto *card = new QFrame(this);
    card->setObjectName(name);
    card->setProperty("card", true);
    body()->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(MaterialIcon::label(iconName, 22, AppTheme::color(AppTheme::kPrimary)));
    auto *heading = new QLabel(title, card);
    heading->setProperty("textSize", QStringLiteral("body"));
    heading->setProperty("textWeight", QStringLiteral("semibold"));
    header->addWidget(heading, 1);
    // Unlike addSwitchCard, this header holds no input, so nothing is noted as the first one.
    column->addLayout(header);
    return column;
}

QPushButton *SettingsSection::actionButton(const QString &name, const QString &label,
                                           const QString &iconName, const QString &variant)
{
    auto *button = new QPushButton(label);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    button->setIcon(MaterialIcon::icon(iconName, AppTheme::color(AppTheme::kPrimary), 20));
    button->setCursor(Qt::PointingHandCursor);
    // Inside a dialog an auto-default button can be pressed by Enter typed in a text field, which
    // must not start an action here.
    button->setAutoDefault(false);
    return button;
}

QLineEdit *SettingsSection::addTextField(const QString &name, Binding field,
                                         const QString &iconName, const QString &label)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    // The limit also cuts text set by the program, so a longer stored value is shown shortened and
    // collected that way.
    edit->setMaxLength(TextLimits::kProfileLine);
    edit->addAction(MaterialIcon::icon(iconName, AppTheme::color(AppTheme::kOnSurfaceVariant)),
                    QLineEdit::LeadingPosition);
    addField(label, edit);
    // The two lambdas hide the kind of widget from load() and collect(), which can treat line
    // edits and text areas alike. They hold a bare pointer to the input, so it must live as long
    // as the section uses its bindings.
    m_texts.append({std::move(field), [edit](const QString &text) { edit->setText(text); },
                    [edit] { return edit->text(); }});
    return edit;
}

QPlainTextEdit *SettingsSection::addTextArea(const QString &name, Binding field,
                                             const QString &label, int lines)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(name);
    // A text area has no length of its own: what goes past it is cut off.
    connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        // characterCount() includes the paragraph separator that ends every document, so five
        // letters count as six and one is taken off.
        if (edit->document()->characterCount() - 1 <= TextLimits::kProfileText)
            return;
        QTextCursor cut(edit->document());
        cut.setPosition(TextLimits::kProfileText);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        // Removing text emits textChanged again; that second run finds the length within the limit
        // and returns. The end of the document is what goes, even when the new text was inserted
        // in the middle.
        cut.removeSelectedText();
    });
    // Tab moves on: the form is filled from the keyboard.
    edit->setTabChangesFocus(true);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    // Room for the given number of lines plus 24 for frame and margins: 3 lines of 18 make 78.
    edit->setFixedHeight(lines * lineHeight + 24);
    addField(label, edit);
    m_texts.append({std::move(field), [edit](const QString &text) { edit->setPlainText(text); },
                    [edit] { return edit->toPlainText(); }});
    return edit;
}

void SettingsSection::addPicture(const QString &name, Binding field, StoreImagePicker *picker,
                                 const QString &label)
{
    picker->setObjectName(name);
    connect(picker, &StoreImagePicker::pickFailed, this, [this](const QString &error) {
        Q_EMIT message(u"Gagal menyimpan gambar: "_s + error);
    });
    if (label.isEmpty()) {
        // A picture without a label stands centred and without a form field. As addField() is
        // skipped, the input has to be noted here.
        m_body->addWidget(picker, 0, Qt::AlignHCenter);
        noteInput(picker);
    } else {
        picker->setAccessibleName(label);
        addField(label, picker);
    }
    // The binding is moved away, so field must not be used after this.
    m_pictures.append({std::move(field), picker});
}

} // namespace warmika
