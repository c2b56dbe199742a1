#include "picker_rules.h"

#include "core/utils/i18n_params.h"

#include <QQmlEngine>

namespace tillora {

PickerRules::PickerRules(QObject *parent)
    : QObject(parent)
{
}

PickerRules *PickerRules::create(QQmlEngine *, QJSEngine *)
{
    return new PickerRules;
}

QString PickerRules::addSelectedLabel(int count)
{
    return trParams(QStringLiteral("common.addSelected"), {{QStringLiteral("count"), QString::number(count)}})
        .toUpper();
}

} // namespace tillora
