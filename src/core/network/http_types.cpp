/*
 * Backs the request and answer types with a header list, a cancel flag, the failure's text and the
 * reading of error bodies. Headers live in a plain list searched from the front, so repeated names
 * can coexist and order is kept. An error body is read leniently: a field of the wrong type is
 * treated like a missing one, so reading a failure does not raise another.
 */
#include "http_types.h"

#include <QJsonObject>

namespace tillora {

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) : m_fields(fields) {}

bool HttpHeaders::contains(const QByteArray &name) const
{
    return value(name).has_value();
}

std::optional<QByteArray> HttpHeaders::value(const QByteArray &name) const
{
    for (const Field &field : m_fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return std::nullopt;
}

QString HttpHeaders::text(const QByteArray &name) const
{
    return QString::fromUtf8(value(name).value_or(QByteArray()));
}

// The first match keeps its place and its own spelling of the name, and later matches are erased.
// With A:1, B:2, a:3, setting "a" to 9 leaves A:9, B:2. The loop has no step of its own because
// erase() already answers the next position.
void HttpHeaders::set(const QByteArray &name, const QByteArray &value)
{
    bool placed = false;
    for (auto it = m_fields.begin(); it != m_fields.end();) {
        if (it->first.compare(name, Qt::CaseInsensitive) != 0) {
            ++it;
        } else if (!placed) {
            it->second = value;
            placed = true;
            ++it;
        } else {
            it = m_fields.erase(it);
        }
    }
    if (!placed)
        m_fields.append({name, value});
}

void HttpHeaders::append(const QByteArray &name, const QByteArray &value)
{
    m_fields.append({name, value});
}

void HttpHeaders::remove(const QByteArray &name)
{
    m_fields.removeIf([&](const Field &field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void CancelHandle::cancel()
{
    if (m_cancelled)
        return;
    // Set before the signal, so a slot sees isCancelled() as true, and one that calls cancel()
    // again returns above instead of emitting twice.
    m_cancelled = true;
    emit cancelled();
}

QString errorKindName(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::ConnectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpErrorKind::SendTimeout: return QStringLiteral("sendTimeout");
    case HttpErrorKind::ReceiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpErrorKind::BadCertificate: return QStringLiteral("badCertificate");
    case HttpErrorKind::BadResponse: return QStringLiteral("badResponse");
    case HttpErrorKind::TooLarge: return QStringLiteral("tooLarge");
    case HttpErrorKind::Cancelled: return QStringLiteral("cancelled");
    case HttpErrorKind::ConnectionError: return QStringLiteral("connectionError");
    // Shares the return below the switch, which also catches a value outside the enum.
    case HttpErrorKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

HttpClientError::HttpClientError(HttpErrorKind kind, RequestOptions options, std::optional<ApiResponse> response,
                                 QString cause, QNetworkReply::NetworkError networkError)
    : m_kind(kind), m_options(std::move(options)), m_response(std::move(response)), m_cause(std::move(cause)),
      m_networkError(networkError)
{
    // Built here once because what() is noexcept and hands out a pointer into m_what, valid while
    // this error lives. It reads the members, as the parameters were moved from. A 404 on
    // /products gives "HttpClientError(badResponse) GET /products: status 404".
    QString text = QStringLiteral("HttpClientError(%1) %2 %3")
                       .arg(errorKindName(m_kind), QString::fromLatin1(m_options.method), m_options.path);
    if (m_response)
        text += QStringLiteral(": status %1").arg(m_response->statusCode);
    m_what = text.toUtf8();
}

ApiErrorBody ApiErrorBody::from(const QJsonValue &body)
{
    ApiErrorBody out;
    if (!body.isObject())
        return out;
    const QJsonObject object = body.toObject();
    const QJsonValue code = object.value(QStringLiteral("code"));
    const QJsonValue message = object.value(QStringLiteral("message"));
    if (code.isString())
        out.code = code.toString();
    if (message.isString())
        out.message = message.toString();
    const QJsonValue custom = object.value(QStringLiteral("custom"));
    // The number 1 and the text "true" both give false.
    out.custom = custom.isBool() && custom.toBool();
    return out;
}

ApiErrorBody ApiErrorBody::from(const HttpClientError &error)
{
    return error.response() ? from(error.response()->data) : ApiErrorBody{};
}

} // namespace tillora
