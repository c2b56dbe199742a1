/*
 * Keeps a message as a function that is run at each read. The factories all end in written(), and
 * having no function is the one sign of nothing to show.
 */
#include "shown_text.h"

#include "error_text.h"

#include <optional>

namespace tillora {

ShownText ShownText::key(QString key, TrParams params)
{
    // Captured by value, because the function outlives this call.
    return written([key = std::move(key), params = std::move(params)] { return trParams(key, params); });
}

ShownText ShownText::failure(std::exception_ptr error, QString fallbackKey, TrParams fallbackParams)
{
    return written([error = std::move(error), key = std::move(fallbackKey), params = std::move(fallbackParams)] {
        return writeErrorMessage(error, trParams(key, params));
    });
}

ShownText ShownText::verbatim(QString text)
{
    // Without this, an empty text would still store a function and isEmpty() would answer false.
    if (text.isEmpty())
        return {};
    return written([text = std::move(text)] { return text; });
}

ShownText ShownText::written(std::function<QString()> write)
{
    ShownText shown;
    shown.m_write = std::move(write);
    return shown;
}

bool ShownText::isEmpty() const
{
    return !m_write;
}

QString ShownText::text() const
{
    return m_write ? m_write() : QString();
}

std::optional<QString> ShownText::optionalText() const
{
    if (!m_write)
        return std::nullopt;
    return m_write();
}

} // namespace tillora
