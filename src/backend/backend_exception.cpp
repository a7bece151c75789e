/*
 * Stores the text twice: as UTF-8 for what() and as a QString.
 */
#include "backend/backend_exception.h"

namespace warmika {

BackendException::BackendException(const QString &message, bool retryable)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_retryable(retryable)
{
}

} // namespace warmika
