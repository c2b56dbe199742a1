#pragma once

#include <QList>
#include <QUrl>

#include <QCoroTask>

#include <optional>

namespace tillora {

// The platform's picker of several images. It answers the chosen files in the order the user
// chose them, or nothing when the user cancelled; a picker that cannot open fails (throws).
// maxWidth and maxHeight are a hint for pickers that can scale while they hand the files over;
// the caller bounds the result itself in any case.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    virtual QCoro::Task<std::optional<QList<QUrl>>> pickImages(int maxCount, int maxWidth, int maxHeight) = 0;
};

} // namespace tillora
