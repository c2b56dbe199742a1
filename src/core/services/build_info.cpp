/*
 * Judges a URL by its parts alone, refusing at the first rule it breaks, without contacting the
 * address.
 */
#include "build_info.h"

namespace tillora {

bool isAcceptableApiBase(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return false;
    // The match is exact, so "/v1/api" passes while "/api/" with its trailing slash is refused.
    if (!url.path().endsWith(QLatin1String("/api")))
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
}

} // namespace tillora
