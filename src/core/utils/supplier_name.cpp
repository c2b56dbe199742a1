/*
 * Tidies supplier names and lower-cases them into keys, so " ACME  Ltd" matches "acme ltd".
 */
#include "supplier_name.h"

namespace tillora {

QString cleanSupplierName(const QString &name)
{
    return name.simplified();
}

QString supplierKey(const QString &name)
{
    return cleanSupplierName(name).toLower();
}

} // namespace tillora
