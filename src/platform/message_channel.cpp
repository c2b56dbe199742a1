/*
 * Carries asynchronous method calls by channel name to a registered handler. invoke first goes
 * through the event loop, then looks the handler up and awaits its task, so a handler registered
 * or replaced before that lookup is the one that counts. A ChannelError from the handler reaches
 * the caller unchanged; other exceptions arrive as kNativeFailure.
 */
#include "message_channel.h"

#include <QCoroTimer>

#include <chrono>

namespace tillora {

// m_what is declared last, so m_code and m_message are already set when it is built from them. It
// is stored so that what() can return a pointer that stays valid as long as the error: code "a"
// with message "b" gives "a: b", with an empty message just "a".
ChannelError::ChannelError(QString code, QString message, QVariant details)
    : m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details)),
      m_what((m_code + (m_message.isEmpty() ? QString() : QStringLiteral(": ") + m_message)).toUtf8())
{
}

ChannelError ChannelError::notImplemented(const QString &method)
{
    return ChannelError(kNotImplemented, QStringLiteral("unknown method \"%1\"").arg(method));
}

ChannelRegistry &ChannelRegistry::shared()
{
    static ChannelRegistry registry;
    return registry;
}

void ChannelRegistry::setHandler(const QString &channel, ChannelHandler handler)
{
    // An empty function is removed, not stored, so hasHandler does not answer true for a channel
    // that cannot be called.
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void ChannelRegistry::removeHandler(const QString &channel) { m_handlers.remove(channel); }

bool ChannelRegistry::hasHandler(const QString &channel) const { return m_handlers.contains(channel); }

// An unknown channel gives an empty function, which invoke reports as kNoHandler.
ChannelHandler ChannelRegistry::handler(const QString &channel) const { return m_handlers.value(channel); }

MessageChannel::MessageChannel(QString name, ChannelRegistry *registry)
    : m_name(std::move(name)), m_registry(registry ? registry : &ChannelRegistry::shared())
{
}

QCoro::Task<QVariant> MessageChannel::invoke(QString method) const
{
    return invoke(std::move(method), QVariantMap());
}

QCoro::Task<QVariant> MessageChannel::invoke(QString method, QVariantMap arguments) const
{
    // Copy what the call needs first: the channel object may go away while we wait.
    const QString channel = m_name;
    // Only the pointer is copied: the registry itself must outlive the wait.
    ChannelRegistry *registry = m_registry;

    // Let the caller's stack unwind first, as a call across to native code would.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));

    // A copy, so the function object lives through the whole call even if the handler is replaced
    // or removed meanwhile.
    const ChannelHandler handler = registry->handler(channel);
    if (!handler)
        throw ChannelError(ChannelError::kNoHandler,
                           QStringLiteral("no native end for channel \"%1\"").arg(channel));
    try {
        // Awaited inside the try block, because a failure after the handler has suspended surfaces
        // only at the co_await.
        co_return co_await handler(method, arguments);
    } catch (const ChannelError &) {
        throw;
    } catch (const std::exception &e) {
        throw ChannelError(ChannelError::kNativeFailure, QString::fromUtf8(e.what()));
    } catch (...) {
        throw ChannelError(ChannelError::kNativeFailure, QStringLiteral("unknown failure"));
    }
}

} // namespace tillora
