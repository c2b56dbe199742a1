#pragma once

#include <QString>

#include <exception>

namespace tillora {

// The one line of text a screen shows for a failed back-end call. `fallback` is the caller's
// own translated text for the action that failed; it is used when nothing more specific
// applies. Never throws.
QString writeErrorMessage(const std::exception &error, const QString &fallback) noexcept;
QString writeErrorMessage(std::exception_ptr error, const QString &fallback) noexcept;

// A write refused because the device's storage is full: the local database's (SQLITE_FULL) or
// the secret file's. Its text, "common.storageFull", says so instead of the caller's fallback.
bool isStorageFull(const std::exception &error) noexcept;

// An HttpClientError whose answer is a 503 with the body code "MAINTENANCE_MODE".
bool isMaintenanceError(const std::exception &error) noexcept;

// The maintenance text of such an error: resolveMaintenanceMessage(custom, message) with the
// body's "custom" (exactly true) and "message" (a text, else empty).
QString maintenanceMessageFrom(const std::exception &error) noexcept;

// The administrator's own text (trimmed) when `custom` is set and it is not blank, otherwise
// the standard maintenance notice.
QString resolveMaintenanceMessage(bool custom, const QString &message) noexcept;

} // namespace tillora
