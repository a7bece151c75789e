#pragma once

class QCoreApplication;

namespace warmika::ProgramLanguage {

// Makes what Qt itself shows Indonesian, as the rest of the program is: its own
// texts (the file and print dialogs, message-box buttons, a field's context
// menu) from the program's translation, compiled in, and the calendar's
// months and days from the id_ID locale. Debian ships no Indonesian
// translation of Qt, so the program brings its own. False when the
// translation could not be loaded (the texts then stay English).
bool install(QCoreApplication &app);

} // namespace warmika::ProgramLanguage
