#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoroTask>

#include <exception>
#include <functional>

namespace tillora {

// The failure of a channel call: a code the native end chose (or one of the codes below),
// a human-readable message and optional details.
class ChannelError : public std::exception {
public:
    // No native end is registered for the channel.
    static inline const QString kNoHandler = QStringLiteral("no_handler");
    // The native end does not know the method.
    static inline const QString kNotImplemented = QStringLiteral("not_implemented");
    // The native end failed with something other than a ChannelError.
    static inline const QString kNativeFailure = QStringLiteral("native_failure");

    ChannelError(QString code, QString message = {}, QVariant details = {});

    static ChannelError notImplemented(const QString &method);

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QVariant &details() const { return m_details; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QString m_message;
    QVariant m_details;
    QByteArray m_what;
};

// The native end of a channel: answers a method call with a value, or throws ChannelError.
// Arguments arrive as copies; neither side keeps the other's objects.
using ChannelHandler =
    std::function<QCoro::Task<QVariant>(const QString &method, const QVariantMap &arguments)>;

// Named native ends. The runner registers its ends at start; tests register fakes.
class ChannelRegistry {
public:
    static ChannelRegistry &shared();

    void setHandler(const QString &channel, ChannelHandler handler);
    void removeHandler(const QString &channel);
    bool hasHandler(const QString &channel) const;
    ChannelHandler handler(const QString &channel) const;

private:
    QHash<QString, ChannelHandler> m_handlers;
};

// The app's end of a named channel. Calls are asynchronous: the native end runs from the
// event loop, never inside the caller's stack.
class MessageChannel {
public:
    explicit MessageChannel(QString name, ChannelRegistry *registry = nullptr);

    const QString &name() const { return m_name; }

    // Throws ChannelError: kNoHandler when no native end is registered, kNotImplemented for
    // a method the end does not know, or the end's own code.
    QCoro::Task<QVariant> invoke(QString method) const;
    QCoro::Task<QVariant> invoke(QString method, QVariantMap arguments) const;

private:
    QString m_name;
    ChannelRegistry *m_registry;
};

} // namespace tillora
