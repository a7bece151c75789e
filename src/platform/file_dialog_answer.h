#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class QFileDialog;

namespace warmika {

// Opens `dialog` (already set up, deleted when it closes) without a nested
// event loop; the future gives the one path chosen, or nothing when the
// dialog was closed without a choice.
QFuture<std::optional<QString>> askForOnePath(QFileDialog *dialog);

} // namespace warmika
