#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tillora {

// A request the client refuses to send (an absolute address, a dot segment, an empty id, a
// header value with a line break, a base that is not https). Nothing was sent.
class InvalidRequest : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Query parameters in the order they are written.
using QueryParams = QList<QPair<QString, QString>>;

// One id, code or barcode as a single path segment: every byte outside the unreserved set
// is percent-encoded, "/" included, so "a/b" stays one segment. "", "." and ".." are refused
// (InvalidRequest): they would name another resource.
QString pathSegment(const QString &value);
// One item of a collection: "/sales" and "a/b" → "/sales/a%2Fb" (the id as pathSegment sends it).
QString itemPath(const QString &collection, const QString &id);

// "k=v&k2=v2" with every key and value fully percent-encoded ("C++" → "C%2B%2B", a space
// → "%20"), so the server reads back exactly what was given. Empty for no parameters.
QString encodeQuery(const QueryParams &params);

// The parts of a list query that are left out when not set, appended in the order of the calls.
// key=value only when a value is given.
void addIfGiven(QueryParams &params, const QString &key, const std::optional<QString> &value);
// key=value only when the text is not empty: an empty search or filter narrows nothing.
void addIfNotEmpty(QueryParams &params, const QString &key, const QString &value);
// "from" and "to" of a date range, each only when given.
void addDateRange(QueryParams &params, const std::optional<QString> &from, const std::optional<QString> &to);
// The head of a paged list's query: "page", then "limit".
QueryParams pageQuery(int page, int limit);

// Checks a path relative to the API base ("/products/a%2Fb"): it starts with one "/", holds
// no query, fragment, backslash, empty inner segment or dot segment (also when encoded).
// Throws InvalidRequest naming the fault.
void checkRelativePath(const QString &path);

} // namespace tillora
