#pragma once

#include <QString>

class QDialog;

namespace warmika {

// How the operating system's own dialogs (save, open, print, share) sit in the
// program: over the window, which is dimmed while they are open, so it is
// plain that the window waits for them; and starting in the person's own
// Documents folder, not in the program's data folder.
namespace DialogHost {

// The person's Documents folder (their home folder when there is none).
QString documentsFolder();

// Dims the dialog's window until the dialog closes or goes.
void dimWhileOpen(QDialog *dialog);

} // namespace DialogHost

} // namespace warmika
