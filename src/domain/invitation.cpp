/*
 * Reads a staff invitation from JSON and counts the whole days to its expiry. The current time
 * comes from the shared Clock, both for that count and as the substitute for an unreadable expiry.
 */
#include "invitation.h"

#include "clock.h"
#include "json_reader.h"

namespace tillora {

namespace {

DateTime now()
{
    return DateTime(Clock::shared().now());
}

qint64 microsSinceEpoch(const DateTime &t)
{
    return t.toMSecsSinceEpoch() * 1000 + t.microsecond();
}

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

} // namespace

InvitationData InvitationData::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    InvitationData inv;
    const std::optional<QStringList> roles = r.stringsOrNull(QStringLiteral("roles"));
    // Read even when a list is present, so a role of a wrong type throws either way.
    const QString role = r.str(QStringLiteral("role"), QStringLiteral("CASHIER"));
    // A missing, null or empty list falls back to the single role.
    inv.roles = roles && !roles->isEmpty() ? *roles : QStringList{role};
    inv.id = r.str(QStringLiteral("id"));
    inv.email = r.str(QStringLiteral("email"), QString());
    inv.name = r.strOrNull(QStringLiteral("name"));
    r.strOrNull(QStringLiteral("phone"));
    r.strOrNull(QStringLiteral("assignedStoreId"));
    inv.storeName = r.strOrNull(QStringLiteral("storeName"));
    r.str(QStringLiteral("status"), QStringLiteral("PENDING"));
    const QString expiresAt = r.str(QStringLiteral("expiresAt"), QString());
    inv.expiresAt = DateTime::parseIsoLocal(expiresAt).value_or(now());
    return inv;
}

qint64 InvitationData::daysLeft() const
{
    return daysLeft(now());
}

// An expiry 47 hours after the given time yields 1, and one 23 hours before it yields 0.
qint64 InvitationData::daysLeft(const DateTime &at) const
{
    // Integer division truncates toward zero, as the count of whole days must.
    return (microsSinceEpoch(expiresAt) - microsSinceEpoch(at)) / kMicrosPerDay;
}

} // namespace tillora
