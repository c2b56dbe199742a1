#pragma once

namespace tillora {

class Preferences;

// Opens the preference store once at start-up. A corrupt file (not a JSON object) is moved
// aside as "<file>.corrupt", reported, and the store starts empty so that start-up goes on.
// Any other failure (PreferencesIoError) propagates: start-up then shows its fallback screen,
// and the file stays where it is.
void recoverCorruptPrefs(Preferences &preferences);

} // namespace tillora
