#pragma once

#include <QString>

#include <optional>

namespace tillora {

// The "returnTo" query parameter of an address, decoded once, when it is an application
// path: it starts with "/" but not "//" and holds no "\" and no control character. Anything
// else (an absolute or protocol-relative address) is ignored. The router alone follows it;
// it never reaches the URL launcher.
std::optional<QString> returnToOf(const QString &address);

// True for a location the app may be sent to from outside text, by the rules above.
bool isSafeReturnTo(const QString &value);

// The parent page of an address, or nothing for a top-level page: a valid "returnTo";
// "/purchases/<id>" for a purchase's payment page; "/reports" with the period for the
// product-sales report; "/<first segment>" for any deeper page.
std::optional<QString> backTargetFor(const QString &address);

} // namespace tillora
