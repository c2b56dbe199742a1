/*
 * Turns a QML value into optional text, keeping null and empty apart.
 */
#include "qml_inputs.h"

namespace tillora {

std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace tillora
