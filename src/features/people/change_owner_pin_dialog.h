#pragma once

#include <QFuture>

#include <optional>

namespace warmika {

class AppContext;
class Navigator;

// "Ganti PIN Pemilik" (a PIN is set: the old one is asked for first) or "Buat
// PIN Pemilik" (none is set): a new PIN of at least four digits, typed twice.
// The old PIN is checked and the new one stored in one step; a wrong old PIN
// shows "PIN lama salah" under its field and the dialog stays, and so does a
// failed write, with its message. Gives true once the new PIN is stored.
namespace ChangeOwnerPinDialog {

QFuture<std::optional<bool>> ask(AppContext &context, Navigator &navigator, bool pinExists);

} // namespace ChangeOwnerPinDialog

} // namespace warmika
