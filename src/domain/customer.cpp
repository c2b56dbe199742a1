/*
 * Turns JSON objects into customer records, and a Customer back into JSON. Each fromJson wraps its
 * object in a JsonReader, which throws MalformedResponseException when a value has a wrong type or
 * a required key is missing, so the caller gets a filled record or none.
 */
#include "customer.h"

#include "json_reader.h"

namespace tillora {

Customer Customer::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    Customer c;
    c.id = r.str(QStringLiteral("id"));
    c.storeId = r.str(QStringLiteral("storeId"));
    c.name = r.str(QStringLiteral("name"));
    c.phone = r.strOrNull(QStringLiteral("phone"));
    c.address = r.strOrNull(QStringLiteral("address"));
    // A missing or null due counts as 0, and numeric text such as "12.5" is accepted too.
    c.totalDue = r.dbl(QStringLiteral("totalDue"), 0);
    // No fallback is given, so a missing or null time throws.
    c.createdAt = r.date(QStringLiteral("createdAt"));
    c.updatedAt = r.date(QStringLiteral("updatedAt"));
    return c;
}

OrderedJson Customer::toJson() const
{
    return OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("storeId"), storeId},
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("address"), address},
        {QStringLiteral("totalDue"), totalDue},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("updatedAt"), updatedAt},
    });
}

CustomerStats CustomerStats::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    CustomerStats s;
    s.totalCustomers = r.integer(QStringLiteral("totalCustomers"), 0);
    s.customersWithDue = r.integer(QStringLiteral("customersWithDue"), 0);
    s.totalDue = r.dbl(QStringLiteral("totalDue"), 0);
    return s;
}

namespace customer {

CustomerTransaction CustomerTransaction::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    CustomerTransaction t;
    // Read only for the check: an entry without an id is rejected.
    r.str(QStringLiteral("id"));
    r.strOrNull(QStringLiteral("saleId"));
    t.type = r.str(QStringLiteral("type"), QStringLiteral("CREDIT"));
    t.amount = r.dbl(QStringLiteral("amount"), 0);
    t.paymentMethod = r.str(QStringLiteral("paymentMethod"), QStringLiteral("CASH"));
    r.strOrNull(QStringLiteral("notes"));
    t.createdAt = r.str(QStringLiteral("createdAt"), QString());
    // A missing or null user leaves userName empty; a user that is not an object throws.
    if (const auto user = r.objOrNull(QStringLiteral("user")))
        t.userName = JsonReader(*user).strOrNull(QStringLiteral("name"));
    return t;
}

} // namespace customer

} // namespace tillora
