#include "core/whatsapp_link.h"

using namespace Qt::StringLiterals;

namespace warmika::WhatsAppLink {

QString normalizePhoneForWhatsApp(const QString &phone)
{
    QString digits;
    digits.reserve(phone.size());
    for (const QChar c : phone) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.startsWith(u'0'))
        digits = u"62"_s + digits.mid(1);
    return digits;
}

QByteArray encodeUriComponent(const QString &text)
{
    // toPercentEncoding keeps letters, digits and - . _ ~ already.
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()"));
}

QUrl build(const QString &phone, const QString &text)
{
    // The number holds digits only, so nothing from the prompt can change the
    // host or path of the link.
    const QByteArray encoded = QByteArray(kBaseUrl) + normalizePhoneForWhatsApp(phone).toLatin1() +
                               QByteArrayLiteral("?text=") + encodeUriComponent(text);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace warmika::WhatsAppLink
