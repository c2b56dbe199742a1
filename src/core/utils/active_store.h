#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class Preferences;
class SaleSubmitter;

// The active store as the session stored it ("active_store_id"), for code that has no
// session holder at hand. Nothing when it is missing or the store cannot be read.
QCoro::Task<std::optional<QString>> activeStoreId();
QCoro::Task<std::optional<QString>> activeStoreId(const Preferences &preferences);
// The store a write goes into the outbox under: the active one, none when no store is active
// (missing or empty) and none without an outbox (`submitter` null), where a write is posted
// directly.
QCoro::Task<std::optional<QString>> outboxStoreId(const SaleSubmitter *submitter, const Preferences &preferences);

} // namespace tillora
