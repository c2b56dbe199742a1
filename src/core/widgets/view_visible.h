#pragma once

#include <QObject>
#include <QQuickItem>

namespace tillora {

// Whether a page's view is on screen: an item while it is visible; a view that is no item (a
// state driven from C++ or a test) counts as shown. `view` is not null.
inline bool viewVisible(const QObject *view)
{
    const auto *item = qobject_cast<const QQuickItem *>(view);
    return !item || item->isVisible();
}

} // namespace tillora
