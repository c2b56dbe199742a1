#include "rtl_language.h"

#include <QRegularExpression>

namespace tillora {

bool isRtlLanguage(const QString &code)
{
    QString base = code.toLower();
    const qsizetype cut = base.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    if (cut >= 0)
        base.truncate(cut);
    return base == QLatin1String("ar") || base == QLatin1String("ur");
}

} // namespace tillora
