/*
 * Reads the active store's id from the preferences and decides which store, if any, an outbox
 * write is filed under.
 */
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
        // A failed read looks like a missing id to the caller.
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> outboxStoreId(const SaleSubmitter *submitter, const Preferences &preferences)
{
    if (!submitter)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> read = activeStoreId(preferences);
    std::optional<QString> storeId = co_await std::move(read);
    // activeStoreId() passes an empty id on unchanged; here it means no store.
    if (storeId && storeId->isEmpty())
        storeId.reset();
    co_return storeId;
}

} // namespace tillora
