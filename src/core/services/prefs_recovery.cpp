/*
 * Loads the preferences and turns a format error into a report and an empty start, letting other
 * exceptions through.
 */
#include "prefs_recovery.h"

#include "platform/error_reporter.h"
#include "platform/preferences.h"

namespace tillora {

void recoverCorruptPrefs(Preferences &preferences)
{
    try {
        preferences.load();
    } catch (const PreferencesFormatError &e) {
        // An empty path means no file was moved, and the report says so.
        const QString aside = preferences.setAsideCorruptFile();
        ErrorReporter::report(e, aside.isEmpty() ? QStringLiteral("recoverCorruptPrefs: started empty")
                                                 : QStringLiteral("recoverCorruptPrefs: moved to ") + aside);
    }
}

} // namespace tillora
