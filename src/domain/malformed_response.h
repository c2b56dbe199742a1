#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tillora {

// A back-end answer (or a stored record) lacks a required key or holds a value of a type no
// coercion accepts. The message names the key; screens never show it.
class MalformedResponseException : public std::exception {
public:
    explicit MalformedResponseException(QString message);

    const QString &message() const { return m_message; }
    // "MalformedResponseException: " followed by the message.
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace tillora
