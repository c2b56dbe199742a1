#pragma once

#include <QString>

namespace tillora {

// The attachment types a ticket thread shows as pictures: WebP and JPEG, the two the photo upload produces.
bool isSupportImageMime(const QString &mimeType);

} // namespace tillora
