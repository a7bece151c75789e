/*
 * Raises the first character of each word, and can keep doing so while a line edit is being typed
 * in.
 */
#include "ui/capitalised_field.h"

#include <QLineEdit>

namespace warmika {

QString capitaliseWords(const QString &text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

void capitaliseWordsAsTyped(QLineEdit *field)
{
    // textEdited is sent for the user's edits and not for setText(), so the correction below does
    // not call this again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const QString capitalised = capitaliseWords(text);
        if (capitalised != text) {
            // setText() moves the cursor to the end. Capitalising swaps characters one for one, so
            // the old position still fits.
            const int cursor = field->cursorPosition();
            field->setText(capitalised);
            field->setCursorPosition(cursor);
        }
    });
}

} // namespace warmika
