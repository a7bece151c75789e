#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace warmika {

class Navigator;

// The dialogs of the cashier management screen. Each one stores what was typed
// through the write it is given and closes only once that has succeeded: a
// failed write shows its message and leaves the dialog open as typed.
namespace CashierDialogs {

using CreateCashier = std::function<QFuture<void>(const QString &name, const QString &pin)>;
using Rename = std::function<QFuture<void>(const QString &name)>;
using ResetPin = std::function<QFuture<void>(const QString &pin)>;

// "Tambah Kasir": a name and a new PIN typed twice. "Simpan" is enabled for a
// name that is not blank and a PIN of at least four digits repeated exactly;
// the trimmed name is stored. Gives the stored name.
QFuture<std::optional<QString>> addCashier(Navigator &navigator, CreateCashier create);

// "Edit Nama Kasir": the name, pre-filled. A blank name cannot be saved; the
// same name (after trimming) closes the dialog without writing. Gives the
// trimmed name.
QFuture<std::optional<QString>> editName(Navigator &navigator, const QString &currentName,
                                         Rename rename);

// "Reset PIN — <name>": a new PIN typed twice; the old one is not asked for.
QFuture<std::optional<bool>> resetPin(Navigator &navigator, const QString &cashierName,
                                      ResetPin reset);

} // namespace CashierDialogs

} // namespace warmika
