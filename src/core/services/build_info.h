#pragma once

#include <QString>
#include <QUrl>

namespace tillora {

// The version this build was made as ("0.1.0").
QString appVersion();

// The build number set at build time (TILLORA_BUILD_NUMBER); empty when none was given.
QString appBuildNumber();

// The API base set at build time (TILLORA_API_BASE), exactly as configured.
QString configuredApiBase();

// The product's web site set at build time (TILLORA_WEB_SITE): the terms and privacy pages live under it.
QString configuredWebSite();

// Whether an address may serve as the API base: https, or http on a loopback host
// (127.0.0.1, ::1, localhost) for the fake and demo back-ends; a host, no query, no fragment,
// no user info, and a path ending in "/api".
bool isAcceptableApiBase(const QUrl &url);

} // namespace tillora
