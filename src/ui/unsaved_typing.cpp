/*
 * Notes whether the person has edited a form, by listening to signals of its input widgets. Each
 * connection ends in touched(), which sets one flag; clear() resets it, and askToLeave() reads it
 * to decide whether a question is needed.
 */
#include "ui/unsaved_typing.h"

#include "ui/navigator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace warmika {

UnsavedTyping::UnsavedTyping(QWidget *form)
    : QObject(form)
{
    setObjectName(u"unsavedTyping"_s);
    watch(form);
}

// Finds descendants at any depth that exist now, not root itself. Watching a field twice does no
// more than set the flag twice.
void UnsavedTyping::watch(QWidget *root)
{
    for (QLineEdit *field : root->findChildren<QLineEdit *>())
        connect(field, &QLineEdit::textEdited, this, &UnsavedTyping::touched);
    for (QPlainTextEdit *field : root->findChildren<QPlainTextEdit *>()) {
        connect(field, &QPlainTextEdit::textChanged, this, [this, field] {
            // textChanged also fires when code sets the text, so only a change under the keyboard
            // focus counts.
            if (field->hasFocus())
                touched();
        });
    }
    for (QTextEdit *field : root->findChildren<QTextEdit *>()) {
        connect(field, &QTextEdit::textChanged, this, [this, field] {
            if (field->hasFocus())
                touched();
        });
    }
    for (QComboBox *box : root->findChildren<QComboBox *>())
        connect(box, &QComboBox::activated, this, &UnsavedTyping::touched);
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        // clicked is not emitted by setChecked(), so a switch the form sets itself is not counted.
        if (button->isCheckable())
            connect(button, &QAbstractButton::clicked, this, &UnsavedTyping::touched);
    }
}

UnsavedTyping *UnsavedTyping::of(const QWidget *form)
{
    // The guard is a direct child of its form; one belonging to a form nested deeper is not taken
    // for it.
    return form ? form->findChild<UnsavedTyping *>(u"unsavedTyping"_s, Qt::FindDirectChildrenOnly)
                : nullptr;
}

QFuture<bool> UnsavedTyping::askToLeave(Navigator &navigator, const QWidget *form)
{
    const UnsavedTyping *typing = of(form);
    // No form, no guard or no edits: the answer is ready at once and no dialog opens.
    if (!typing || !typing->hasTyping())
        return QtFuture::makeReadyFuture(true);
    return navigator.confirm({u"Buang isian?"_s,
                              u"Yang sudah Anda ketik di sini belum disimpan dan akan hilang."_s,
                              u"Buang"_s, true});
}

} // namespace warmika
