/*
 * Matches two exact lower-case MIME types; "image/jpg" is not among them.
 */
#include "support_attachments.h"

namespace tillora {

bool isSupportImageMime(const QString &mimeType)
{
    return mimeType == QLatin1String("image/webp") || mimeType == QLatin1String("image/jpeg");
}

} // namespace tillora
