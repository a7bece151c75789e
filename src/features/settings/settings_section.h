#pragma once

#include "data/repositories/settings_repository.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace warmika {

class FormField;
class StoreImagePicker;

// One section of the store settings screen: a heading in bold primary colour
// over its content. The screen is a column of these, listed in
// StoreSettingsSections.
//
// A section of the form takes part in four steps: it names the settings keys
// it shows (the screen reads every section's keys in one read), fills itself
// from their stored values once, may refuse a save with a message, and adds
// its values to the one transaction "Simpan Pengaturan" writes. Fields made
// with addTextField, addTextArea and addPicture are bound to their key and
// take part by themselves; a section with other controls overrides the steps
// (calling the base for its bound fields). A block whose buttons act at once
// (the owner PIN) has no bound fields and sits below the save button.
class SettingsSection : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsSection(const QString &heading, QWidget *parent = nullptr);

    QString heading() const;
    QVBoxLayout *body() const { return m_body; }

    virtual QStringList keys() const;
    // Called once, when the stored values have been read; a missing key is
    // not in `stored`.
    virtual void load(const SettingValues &stored);
    // Before a save: empty to let it go ahead, otherwise the message that
    // stops it.
    virtual QString check() const { return {}; }
    // Adds the values to store to `values`.
    virtual void collect(SettingValues &values) const;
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
    // A single-line field with a leading icon under its label, bound to `key`
    // (also its object name): filled from the stored text, stored trimmed,
    // an emptied field as "".
    QLineEdit *addTextField(const QString &key, const QString &iconName, const QString &label);
    // The same for text of several lines, `lines` high.
    QPlainTextEdit *addTextArea(const QString &key, const QString &label, int lines);
    // A picture bound to `key`: stored only when it holds one, so a key
    // without a picture is not written. `label` empty: no label above it.
    void addPicture(const QString &key, StoreImagePicker *picker, const QString &label = {});
    FormField *addField(const QString &label, QWidget *input);
    void noteInput(QWidget *input);

private:
    struct BoundText
    {
        std::function<void(const QString &)> set;
        std::function<QString()> get;
    };

    QLabel *m_heading = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_firstInput = nullptr;
    QMap<QString, BoundText> m_texts;
    QMap<QString, StoreImagePicker *> m_pictures;
};

} // namespace warmika
