#pragma once

#include <QString>
#include <QUrl>

namespace warmika {

// WhatsApp's click-to-chat link: a receipt, a reminder of what a customer owes.
namespace WhatsAppLink {

inline constexpr const char *kBaseUrl = "https://wa.me/";

// Keeps the digits; one leading "0" becomes Indonesia's "62".
QString normalizePhoneForWhatsApp(const QString &phone);

// The text as a URI component: everything but letters, digits and
// - _ . ! ~ * ' ( ) is percent-encoded from UTF-8.
QByteArray encodeUriComponent(const QString &text);

// https://wa.me/<normalised number>?text=<encoded text>
QUrl build(const QString &phone, const QString &text);

} // namespace WhatsAppLink

} // namespace warmika
