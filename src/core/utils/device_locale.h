#pragma once

#include <QString>
#include <QStringList>

namespace tillora {

// The interface language to start with: the first of the device's preferred languages (in the
// device's order) that the app speaks, as a language-only code ("pt" for "pt-BR"); "en" when
// none matches. Deprecated language tags are read the way QLocale reads them.
QString detectDeviceLocale(const QStringList &preferredLanguages);
// The same for this device (QLocale::system().uiLanguages()).
QString detectDeviceLocale();

} // namespace tillora
