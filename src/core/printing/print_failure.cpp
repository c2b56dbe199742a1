/*
 * Gives a printing failure its text forms: the code's name is the base of both the translation key
 * and the readable text, and the latter is stored as UTF-8 for what().
 */
#include "print_failure.h"

namespace tillora {

QString printFailureCodeName(PrintFailureCode code)
{
    // Without a default label, the compiler can warn when a new code lacks a name here.
    switch (code) {
    case PrintFailureCode::unavailable:
        return QStringLiteral("unavailable");
    case PrintFailureCode::permissionDenied:
        return QStringLiteral("permissionDenied");
    case PrintFailureCode::notFound:
        return QStringLiteral("notFound");
    case PrintFailureCode::connectFailed:
        return QStringLiteral("connectFailed");
    case PrintFailureCode::writeFailed:
        return QStringLiteral("writeFailed");
    case PrintFailureCode::invalidProfile:
        return QStringLiteral("invalidProfile");
    case PrintFailureCode::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// m_what is built from the other two members, so it must stay declared after them. Keeping the
// bytes lets what() return a pointer that lives as long as the exception.
PrintFailure::PrintFailure(PrintFailureCode code, QString message)
    : m_code(code), m_message(std::move(message)), m_what(toString().toUtf8())
{
}

QString PrintFailure::i18nKey() const
{
    return QStringLiteral("printers.err.") + printFailureCodeName(m_code);
}

QString PrintFailure::toString() const
{
    QString text = QStringLiteral("PrintFailure(") + printFailureCodeName(m_code);
    if (!m_message.isEmpty())
        text += QStringLiteral(": ") + m_message;
    return text + QLatin1Char(')');
}

} // namespace tillora
