#include "i18n_params.h"

#include <QCoreApplication>

namespace tillora {

QString trParams(const QString &key, const TrParams &params)
{
    QString text = QCoreApplication::translate("tillora", key.toUtf8().constData());
    for (const auto &[name, value] : params)
        text.replace(QStringLiteral("{{") + name + QStringLiteral("}}"), value);
    return text;
}

} // namespace tillora
