/*
 * Builds the encoded parts of a request address and refuses paths that could lead elsewhere than
 * they read. Values are encoded one by one before being joined, so a separator inside a value
 * stays data; bad input throws InvalidRequest.
 */
#include "url_encoding.h"

#include <QUrl>

namespace tillora {

namespace {

bool isDotSegment(const QString &segment)
{
    return segment == QLatin1String(".") || segment == QLatin1String("..");
}

} // namespace

QString pathSegment(const QString &value)
{
    // Percent-encoding leaves dots as they are, so these values must be refused rather than
    // encoded.
    if (value.isEmpty() || isDotSegment(value))
        throw InvalidRequest("a path segment may not be empty, \".\" or \"..\"");
    // A slash is encoded too: "a/b" becomes "a%2Fb" and stays one segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString itemPath(const QString &collection, const QString &id)
{
    return collection + QLatin1Char('/') + pathSegment(id);
}

void addIfGiven(QueryParams &params, const QString &key, const std::optional<QString> &value)
{
    // A value that is given but empty is still added, and goes out as "key=".
    if (value)
        params.append({key, *value});
}

void addIfNotEmpty(QueryParams &params, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        params.append({key, value});
}

void addDateRange(QueryParams &params, const std::optional<QString> &from, const std::optional<QString> &to)
{
    addIfGiven(params, QStringLiteral("from"), from);
    addIfGiven(params, QStringLiteral("to"), to);
}

QueryParams pageQuery(int page, int limit)
{
    return {{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(limit)}};
}

// Pairs keep their order and repeated keys are kept. ("q", "a&b") and ("page", "2") give
// "q=a%26b&page=2".
QString encodeQuery(const QueryParams &params)
{
    QByteArray out;
    for (const auto &[key, value] : params) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key);
        out += '=';
        out += QUrl::toPercentEncoding(value);
    }
    return QString::fromLatin1(out);
}

void checkRelativePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")))
        throw InvalidRequest("the request path must be relative to the API base and start with one \"/\"");
    if (path.contains(QLatin1Char('?')) || path.contains(QLatin1Char('#')))
        throw InvalidRequest("the request path may not hold a query or fragment; pass query parameters");
    if (path.contains(QLatin1Char('\\')))
        throw InvalidRequest("the request path may not hold a backslash");
    // The leading slash is dropped first, or the split would begin with an empty segment. "/a/"
    // gives "a" and "", and the last one may be empty; "/a//b" has an empty one in the middle and
    // throws.
    const QStringList segments = path.mid(1).split(QLatin1Char('/'));
    for (int i = 0; i < segments.size(); ++i) {
        const QString &segment = segments[i];
        if (segment.isEmpty() && i + 1 < segments.size())
            throw InvalidRequest("the request path may not hold an empty segment");
        // Compared after decoding, so "%2e%2E" is refused just like "..".
        if (isDotSegment(QUrl::fromPercentEncoding(segment.toUtf8())))
            throw InvalidRequest("the request path may not hold \".\" or \"..\" segments");
    }
}

} // namespace tillora
