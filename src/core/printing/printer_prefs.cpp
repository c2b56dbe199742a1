/*
 * Keeps the printer profiles as one JSON array in the preferences, with a separate key per role
 * for the default printer's id. Nothing is cached: each read parses the stored text again, and
 * each change rewrites the whole array. Changes end in bump(), which tells listeners to read
 * again.
 */
#include "printer_prefs.h"

#include "core/db/stored_json.h"
#include "platform/preferences.h"
#include "platform/shared_instance_impl.h"

namespace tillora {

PrinterPrefs::PrinterPrefs(Preferences &preferences, QObject *parent) : QObject(parent), m_preferences(preferences)
{
}

QString PrinterPrefs::defaultKey(PrinterRole role)
{
    return role == PrinterRole::label ? kDefaultLabelKey : kDefaultReceiptKey;
}

// Missing, empty or non-array text gives an empty list; an element that can't be read is skipped
// and the others still load.
QList<PrinterProfile> PrinterPrefs::profiles() const
{
    QList<PrinterProfile> result;
    const auto stored = m_preferences.getString(kProfilesKey);
    if (!stored || stored->isEmpty())
        return result;
    // Read with the order-keeping reader, which also tells 80 from 80.0 (QJsonDocument does not).
    const QByteArray text = stored->toUtf8();
    const auto elements = StoredJson::splitArray(text);
    if (!elements)
        return result;
    for (const auto &element : *elements) {
        const auto value = StoredJson::parse(element.text);
        if (!value)
            continue;
        if (auto profile = PrinterProfile::fromJson(*value))
            result.append(std::move(*profile));
    }
    return result;
}

std::optional<QString> PrinterPrefs::defaultPrinterId(PrinterRole role) const
{
    return m_preferences.getString(defaultKey(role));
}

// Both id and role must match, so an id left over from a deleted profile gives nothing.
std::optional<PrinterProfile> PrinterPrefs::defaultPrinter(PrinterRole role) const
{
    const auto id = defaultPrinterId(role);
    if (!id)
        return std::nullopt;
    for (const auto &profile : profiles()) {
        if (profile.id == *id && profile.role == role)
            return profile;
    }
    return std::nullopt;
}

// Does not announce the change; the caller must call bump() afterwards.
bool PrinterPrefs::writeProfiles(const QList<PrinterProfile> &profiles)
{
    QList<OrderedJson> items;
    items.reserve(profiles.size());
    for (const auto &profile : profiles)
        items.append(profile.toJson());
    return m_preferences.setString(kProfilesKey, OrderedJson::array(items).toJsonString());
}

// The number rises before the signal, so a slot that reads it sees the new value.
void PrinterPrefs::bump()
{
    ++m_revision;
    emit revisionChanged();
}

// A known id is replaced in place and keeps its position; a new one goes to the end.
bool PrinterPrefs::saveProfile(const PrinterProfile &profile)
{
    QList<PrinterProfile> list = profiles();
    bool replaced = false;
    for (auto &stored : list) {
        if (stored.id == profile.id) {
            stored = profile;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        list.append(profile);
    bool written = writeProfiles(list);
    // Only a missing key hands the default over; a stored id naming a deleted or other-role
    // profile is the user's choice to repair, not to overwrite silently.
    const auto currentDefault = defaultPrinterId(profile.role);
    // Runs after the list is written, so listeners woken by setDefaultPrinter already find the
    // profile. The call stands left of && so that it runs even if that write failed.
    if (!currentDefault || currentDefault->isEmpty())
        written = setDefaultPrinter(profile.role, profile.id) && written;
    bump();
    return written;
}

// No id removes the key, which lets the next saved profile of that role become the default.
bool PrinterPrefs::setDefaultPrinter(PrinterRole role, const std::optional<QString> &id)
{
    const bool written = id ? m_preferences.setString(defaultKey(role), *id) : m_preferences.remove(defaultKey(role));
    bump();
    return written;
}

bool PrinterPrefs::deleteProfile(const QString &id)
{
    QList<PrinterProfile> removed;
    QList<PrinterProfile> remaining;
    for (auto &profile : profiles())
        (profile.id == id ? removed : remaining).append(profile);
    bool written = writeProfiles(remaining);
    for (const auto &gone : removed) {
        // A missing default also differs from the id, so only a default that pointed at the
        // deleted profile is moved.
        if (defaultPrinterId(gone.role) != gone.id)
            continue;
        // The first remaining profile of the same role takes over: with receipt A and B and label
        // C, deleting A picks B. If none is left, this stays empty and the key is removed.
        std::optional<QString> next;
        for (const auto &profile : remaining) {
            if (profile.role == gone.role) {
                next = profile.id;
                break;
            }
        }
        written = setDefaultPrinter(gone.role, next) && written;
    }
    bump();
    return written;
}

// Generates the template's members in this unit, where the included implementation header makes
// their definitions visible.
template class SharedInstance<PrinterPrefs>;

} // namespace tillora
