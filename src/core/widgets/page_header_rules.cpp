#include "page_header_rules.h"

#include <algorithm>

namespace tillora {

PageHeaderRules::PageHeaderRules(QObject *parent)
    : QObject(parent)
{
}

double PageHeaderRules::refreshSide(double actionsHeight, double maxHeight)
{
    // At least the button's own size, unless the space itself is smaller.
    return std::min(std::max(actionsHeight, double(kRefreshSide)), std::max(0.0, maxHeight));
}

} // namespace tillora
