#pragma once

#include "core/router/return_to.h"

#include <QString>
#include <QStringList>

namespace tillora::testing {

// A screen's way to other pages: it stands at `current` (until the test moves it) and records
// where the screen went, oldest first.
class RecordingNavigator final : public LocationNavigator {
public:
    explicit RecordingNavigator(QString at = {}) : current(std::move(at)) {}
    QString currentLocation() const override { return current; }
    void go(const QString &location) override { visited.append(location); }

    QString current;
    QStringList visited;
};

} // namespace tillora::testing
