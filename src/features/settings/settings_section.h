#pragma once

#include "data/repositories/store_settings.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace warmika {

class FormField;
class StoreImagePicker;
class ToggleSwitch;

// One section of the store settings screen: a heading in bold primary colour
// over its content. The screen is a column of these, listed in
// StoreSettingsSections.
//
// A section of the form takes part in three steps: it fills itself once from
// the stored StoreSettings (the screen reads them in one job), may refuse a
// save with a message, and puts its values into the record "Simpan
// Pengaturan" saves in one transaction. Fields made with addTextField,
// addTextArea and addPicture are bound to a field of the record and take part
// by themselves; a section with other controls overrides the steps (calling
// the base for its bound fields). A block whose buttons act at once (the
// owner PIN) has no bound fields and sits below the save button.
class SettingsSection : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsSection(const QString &heading, QWidget *parent = nullptr);

    QString heading() const;
    QVBoxLayout *body() const { return m_body; }

    // Called once, when the stored settings have been read.
    virtual void load(const StoreSettings &stored);
    // Before a save: empty to let it go ahead, otherwise the message that
    // stops it.
    virtual QString check() const { return {}; }
    // Puts the values to store into `settings`.
    virtual void collect(StoreSettings &settings) const;
    // The values collected were stored (the chosen pictures' copies stay).
    virtual void saved();

    // Whether the section is part of the form "Simpan Pengaturan" saves (it
    // stands above the button), or a block whose buttons act at once (below).
    virtual bool savesWithForm() const { return true; }

    // The first control of the section, for the keyboard.
    QWidget *firstInput() const { return m_firstInput; }
    // Where the cursor starts when this is the screen's first section.
    virtual QWidget *focusField() const { return m_firstInput; }

Q_SIGNALS:
    // Something the owner should read (a picture that was refused, say); the
    // screen shows it as a floating message.
    void message(const QString &text);

protected:
    // Where a bound field's text lives in the record: `Part`'s member
    // `field`, a text or an optional text.
    struct Binding
    {
        std::function<QString(const StoreSettings &)> read;
        std::function<void(StoreSettings &, const QString &)> write;
    };
    template <typename Part, typename Text>
    static Binding bind(Text Part::*field)
    {
        return {
            [field](const StoreSettings &s) { return textOf(s.part<Part>().*field); },
            [field](StoreSettings &s, const QString &text) { s.part<Part>().*field = Text(text); }};
    }

    // A single-line field with a leading icon under its label, named `name`:
    // filled from the stored text, stored trimmed, an emptied field as "".
    QLineEdit *addTextField(const QString &name, Binding field, const QString &iconName,
                            const QString &label);
    // The same for text of several lines, `lines` high.
    QPlainTextEdit *addTextArea(const QString &name, Binding field, const QString &label,
                                int lines);
    // A picture, named `name`: stored only when it holds one, so nothing
    // removes a stored picture. `label` empty: no label above it.
    void addPicture(const QString &name, Binding field, StoreImagePicker *picker,
                    const QString &label = {});
    FormField *addField(const QString &label, QWidget *input);
    // A card named `name` headed by an icon and `toggle` (the section's first
    // input); what else the card holds goes into the column it answers.
    QVBoxLayout *addSwitchCard(const QString &name, const QString &iconName, ToggleSwitch *toggle);
    void noteInput(QWidget *input);
    // A card in the section, an icon and a title at its top; its column, for
    // the blocks that act at once.
    QVBoxLayout *addCard(const QString &name, const QString &iconName, const QString &title);
    // A button of such a block: a Material icon and a label; `variant` is the
    // theme's ("outlined", "text").
    static QPushButton *actionButton(const QString &name, const QString &label,
                                     const QString &iconName, const QString &variant);

private:
    struct BoundInput
    {
        Binding field;
        std::function<void(const QString &)> show;
        std::function<QString()> typed;
    };

    static QString textOf(const QString &text) { return text; }
    static QString textOf(const std::optional<QString> &text) { return text.value_or(QString()); }

    QLabel *m_heading = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_firstInput = nullptr;
    QList<BoundInput> m_texts;
    QList<std::pair<Binding, StoreImagePicker *>> m_pictures;
};

} // namespace warmika
