#include "active_store.h"

#include "platform/preferences.h"

namespace tillora {

QCoro::Task<std::optional<QString>> activeStoreId()
{
    return activeStoreId(Preferences::shared());
}

QCoro::Task<std::optional<QString>> activeStoreId(const Preferences &preferences)
{
    try {
        co_return preferences.getString(QStringLiteral("active_store_id"));
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace tillora
