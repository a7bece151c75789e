#include "backend/backend_exception.h"

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

constexpr qsizetype kMaxMessageChars = 160;

} // namespace

BackendException::BackendException(const QString &message, bool retryable)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_retryable(retryable)
{
}

BackendException BackendException::sessionEnded(const QString &message)
{
    BackendException e(message, false);
    e.m_endsSession = true;
    return e;
}

bool BackendException::isRetryableStatus(int status)
{
    return status == 408 || status == 429 || status >= 500;
}

QString BackendException::httpStatusMessage(int status)
{
    if (status >= 500)
        return u"Server sedang bermasalah (%1). Coba lagi nanti."_s.arg(status);
    if (status == 429)
        return u"Terlalu banyak percobaan (429). Tunggu sebentar, lalu coba lagi."_s;
    if (status == 408)
        return u"Server tidak menjawab tepat waktu (408). Coba lagi."_s;
    return u"Server menolak permintaan (%1)."_s.arg(status);
}

QString BackendException::shortened(const QString &text)
{
    const QString folded = text.simplified();
    if (folded.size() <= kMaxMessageChars)
        return folded;
    return folded.left(kMaxMessageChars - 1).trimmed() + u'…';
}

} // namespace warmika
