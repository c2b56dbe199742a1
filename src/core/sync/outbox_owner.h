#pragma once

#include <QString>

#include <QCoroTask>

namespace tillora {

class AppDatabase;
class Clock;
class Preferences;

inline const QString kOutboxOwnerKey = QStringLiteral("outbox_owner_user_id");

// The login hook's first step: makes the local database the signed-in user's.
//
// When another user's id is stored under "outbox_owner_user_id", that user's data is cleared
// (the new user must not deliver someone else's writes). The writes not delivered yet are
// taken first: every pending or failed outbox row goes to a recovery file beside the
// database, "unsent-<previous owner>-<UTC time>.json" (mode 0600), which is reported; only
// then is the whole database cleared. When that file cannot be written, the outbox is kept
// and only the product and list caches are cleared: takings are never destroyed. Then the
// user id is stored.
//
// recoveryDir: where the recovery file goes; empty means the database's folder.
QCoro::Task<void> claimOutboxFor(QString userId, AppDatabase &database);
QCoro::Task<void> claimOutboxFor(QString userId, AppDatabase &database, Preferences &preferences, const Clock &clock);
QCoro::Task<void> claimOutboxFor(QString userId, AppDatabase &database, Preferences &preferences, const Clock &clock,
                                 QString recoveryDir);

// The owner id as it appears in a recovery file name: [A-Za-z0-9_-] kept, others "_".
QString recoveryOwnerName(const QString &ownerId);

} // namespace tillora
