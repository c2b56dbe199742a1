#include "core/theme/app_fonts.h"

#include "core/observability/error_reporter.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace tillora {

QStringList loadShippedFonts()
{
    QStringList families;
    QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                    QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    files.sort(); // a fixed order, so the same family wins a fallback on every start
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            ErrorReporter::report(QStringLiteral("Font file could not be loaded: %1").arg(file),
                                  QStringLiteral("fonts"));
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    return families;
}

} // namespace tillora
