#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tillora {

// The kind of a printing failure; only the names are used (translation keys, text form).
enum class PrintFailureCode { unavailable, permissionDenied, notFound, connectFailed, writeFailed, invalidProfile, unknown };

QString printFailureCodeName(PrintFailureCode code);

// Every printing operation fails with this one exception; screens show the translation of
// i18nKey(), and "printers.err.unknown" for anything else.
class PrintFailure : public std::exception {
public:
    explicit PrintFailure(PrintFailureCode code, QString message = {});

    PrintFailureCode code() const { return m_code; }
    // Detail for logs and error reports; may be empty.
    const QString &message() const { return m_message; }
    // "printers.err." + the code's name.
    QString i18nKey() const;
    // "PrintFailure(code)" or "PrintFailure(code: message)".
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    PrintFailureCode m_code;
    QString m_message;
    QByteArray m_what;
};

} // namespace tillora
