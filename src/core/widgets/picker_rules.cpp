/*
 * Builds the add bar's caption by filling the count into a translated text and upper-casing the
 * result.
 */
#include "picker_rules.h"

#include "core/utils/i18n_params.h"

namespace tillora {

PickerRules::PickerRules(QObject *parent)
    : QObject(parent)
{
}

QString PickerRules::addSelectedLabel(int count)
{
    return trParams(QStringLiteral("common.addSelected"), {{QStringLiteral("count"), QString::number(count)}})
        .toUpper();
}

} // namespace tillora
