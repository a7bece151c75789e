#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace warmika {

class Navigator;

// What the owner-PIN dialog gives back: the typed PIN, or the forgot-PIN choice.
struct OwnerPinResult
{
    bool forgot = false;
    QString pin;
};

namespace PinDialogs {

// One PIN field and "Batal"/"Masuk"; "Masuk" is always enabled and gives back
// the text as typed (possibly empty). `fieldLabel` empty leaves the field bare.
QFuture<std::optional<QString>> askPin(Navigator &navigator, const QString &title,
                                       const QString &fieldLabel);

// "PIN Pemilik" with "Lupa PIN?"; "Masuk" only while the field is not empty.
QFuture<std::optional<OwnerPinResult>> askOwnerPin(Navigator &navigator);

// "Buat PIN Pemilik": a new PIN of at least four digits, typed twice.
QFuture<std::optional<QString>> askNewOwnerPin(Navigator &navigator);

} // namespace PinDialogs

} // namespace warmika
