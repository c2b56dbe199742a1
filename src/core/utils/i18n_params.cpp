#include "i18n_params.h"

#include <QCoreApplication>

namespace tillora {

QString trParams(const QString &key, const TrParams &params)
{
    return fillTrParams(QCoreApplication::translate("tillora", key.toUtf8().constData()), params);
}

QString fillTrParams(QString text, const TrParams &params)
{
    for (const auto &[name, value] : params)
        text.replace(QStringLiteral("{{") + name + QStringLiteral("}}"), value);
    return text;
}

} // namespace tillora
