#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class Preferences;

// The active store as the session stored it ("active_store_id"), for code that has no
// session holder at hand. Nothing when it is missing or the store cannot be read.
QCoro::Task<std::optional<QString>> activeStoreId();
QCoro::Task<std::optional<QString>> activeStoreId(const Preferences &preferences);

} // namespace tillora
