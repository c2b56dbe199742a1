/*
 * Converts a StoreInfo from JSON and back, with the same five keys in both directions.
 */
#include "domain/store_info.h"

#include "domain/json_reader.h"

namespace tillora {

StoreInfo StoreInfo::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    StoreInfo s;
    s.id = r.str(QStringLiteral("id"));
    s.name = r.str(QStringLiteral("name"));
    s.address = r.strOrNull(QStringLiteral("address"));
    s.phone = r.strOrNull(QStringLiteral("phone"));
    // Stays optional so that an unset value is not mistaken for false; toJson passes it on in the
    // same form.
    s.quickSaleEnabled = r.flagOrNull(QStringLiteral("quickSaleEnabled"));
    return s;
}

OrderedJson StoreInfo::toJson() const
{
    return OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("address"), address},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("quickSaleEnabled"), quickSaleEnabled},
    });
}

} // namespace tillora
