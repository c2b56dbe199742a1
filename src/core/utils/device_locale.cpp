#include "device_locale.h"

#include "core/services/translations.h"

#include <QLocale>

namespace tillora {

QString detectDeviceLocale(const QStringList &preferredLanguages)
{
    for (const QString &name : preferredLanguages) {
        const QLocale locale(name);
        // An unknown tag gives the C locale, whose code matches nothing we speak.
        const QString language = QLocale::languageToCode(locale.language());
        for (const QString &supported : Translations::kSupportedLocales) {
            if (supported == language)
                return supported;
        }
    }
    return QStringLiteral("en");
}

QString detectDeviceLocale()
{
    return detectDeviceLocale(QLocale::system().uiLanguages());
}

} // namespace tillora
