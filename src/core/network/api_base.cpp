/*
 * Keeps one API base for the whole process; once set it wins, and until then the build's value is
 * returned.
 */
#include "core/network/api_base.h"

#include "core/services/build_info.h"

#include <optional>

namespace tillora {

namespace {

std::optional<QString> &chosenApiBase()
{
    static std::optional<QString> base;
    return base;
}

} // namespace

QString apiBase()
{
    return chosenApiBase().value_or(configuredApiBase());
}

void setApiBase(const QString &base)
{
    chosenApiBase() = base;
}

} // namespace tillora
