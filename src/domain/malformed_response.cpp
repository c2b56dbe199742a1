/*
 * Prepares the full error text once, at construction, so what() only returns a pointer.
 */
#include "malformed_response.h"

namespace tillora {

// toString() reads m_message, so that field must stay declared before m_what.
MalformedResponseException::MalformedResponseException(QString message)
    : m_message(std::move(message)), m_what(toString().toUtf8())
{
}

QString MalformedResponseException::toString() const
{
    return QStringLiteral("MalformedResponseException: ") + m_message;
}

} // namespace tillora
