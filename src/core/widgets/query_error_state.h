#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <exception>

namespace tillora {

// A failure as a holder hands it to a view: QML passes the QVariant on to QueryErrorState
// without looking inside.
struct QueryError {
    Q_GADGET
public:
    std::exception_ptr error;

    static QVariant wrap(std::exception_ptr error);
    // The failure inside a wrapped value; null for anything else.
    static std::exception_ptr unwrap(const QVariant &value);

    friend bool operator==(const QueryError &a, const QueryError &b) { return a.error == b.error; }
};

// The text of a failed load: the message when one is given (not empty), else
// writeErrorMessage(error, "common.error"), else "common.error".
QString queryErrorText(const QString &message, std::exception_ptr error);

// Whether a banner tells the failure as "offline, will retry": no message was given, and the
// error is the HTTP client's own failure (not a malformed answer) without any answer from the
// server, of kind time-out, connection error or unknown.
bool isNetworkFailure(const QString &message, std::exception_ptr error);

// What QueryErrorState shows, computed from what the screen gave it.
class QueryErrorInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    // A QueryError (QueryError::wrap); any other value counts as none.
    Q_PROPERTY(QVariant error READ error WRITE setError NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool networkFailure READ networkFailure NOTIFY changed)

public:
    using QObject::QObject;

    const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    const QVariant &error() const { return m_error; }
    void setError(const QVariant &error);
    QString text() const;
    bool networkFailure() const;

signals:
    void changed();

private:
    QString m_message;
    QVariant m_error;
};

} // namespace tillora

Q_DECLARE_METATYPE(tillora::QueryError)
