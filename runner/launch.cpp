#include "launch.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace tillora {

void *loadAppEntry(const char *module, const char *entry, QString *error)
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = QFileInfo(program).absolutePath();
    const QString name = QString::fromLatin1(module);
    QStringList tried;
    for (const QString &path : {folder + QLatin1Char('/') + name, folder + QStringLiteral("/../lib/tillora/") + name}) {
        if (!QFileInfo::exists(path)) {
            tried.append(path);
            continue;
        }
        // Global and lazy, as if the program were linked with it: the app's QML plugin and Qt's
        // plugins find what it loaded.
        void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_GLOBAL);
        if (!handle) {
            *error = QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
        void *address = dlsym(handle, entry);
        if (!address)
            *error = QString::fromLocal8Bit(dlerror());
        return address;
    }
    *error = QStringLiteral("%1 not found (looked at %2)").arg(name, tried.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace tillora
