/*
 * Converts the signed-in user to and from JSON and maps roles and languages to their wire texts.
 * Parsing goes through the same functions that write the texts, by comparing the input with the
 * wire text of each listed value, so reading and writing cannot drift apart. fromJson and copyWith
 * both see to it that the list of roles is never left empty, falling back to the primary role.
 */
#include "domain/user_info.h"

#include "domain/json_reader.h"

#include <array>

namespace tillora {

namespace {

// parseRole can find only the roles listed here; one left out would be written correctly but read
// back as cashier.
constexpr std::array kRoles{Role::owner, Role::admin, Role::cashier, Role::stockManager, Role::superAdmin};
constexpr std::array kLanguages{Language::en, Language::bn};

} // namespace

QString roleWire(Role role)
{
    switch (role) {
    case Role::owner: return QStringLiteral("OWNER");
    case Role::admin: return QStringLiteral("ADMIN");
    case Role::cashier: return QStringLiteral("CASHIER");
    case Role::stockManager: return QStringLiteral("STOCK_MANAGER");
    case Role::superAdmin: return QStringLiteral("SUPER_ADMIN");
    }
    // Reached only when the value is none of the enumerators; the same fallback as in parseRole.
    return QStringLiteral("CASHIER");
}

Role parseRole(const std::optional<QString> &text)
{
    // Case is ignored on input: "stock_manager" becomes "STOCK_MANAGER" and matches.
    const QString upper = text.value_or(QString()).toUpper();
    for (Role role : kRoles) {
        if (roleWire(role) == upper)
            return role;
    }
    return Role::cashier;
}

QString languageWire(Language language)
{
    return language == Language::bn ? QStringLiteral("BN") : QStringLiteral("EN");
}

// One shared role is enough. An empty list of wanted roles gives false, not true.
bool UserInfo::hasAnyRole(const QList<Role> &wanted) const
{
    for (Role role : wanted) {
        if (roles.contains(role))
            return true;
    }
    return false;
}

UserInfo UserInfo::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    UserInfo u;
    const std::optional<QStringList> roleTexts = r.stringsOrNull(QStringLiteral("roles"));
    u.id = r.str(QStringLiteral("id"));
    u.name = r.str(QStringLiteral("name"));
    u.email = r.str(QStringLiteral("email"));
    u.role = parseRole(r.strOrNull(QStringLiteral("role")));
    QList<Role> parsed;
    if (roleTexts) {
        for (const QString &text : *roleTexts)
            parsed.append(parseRole(text));
    }
    u.organizationId = r.str(QStringLiteral("organizationId"));
    u.assignedStoreId = r.strOrNull(QStringLiteral("assignedStoreId"));

    // An absent language reads as EN, and "bn" is accepted as BN because the text is upper-cased
    // first.
    const QString language = r.str(QStringLiteral("language"), QStringLiteral("EN")).toUpper();
    u.language = Language::en;
    for (Language candidate : kLanguages) {
        if (languageWire(candidate) == language) {
            u.language = candidate;
            break;
        }
    }

    u.country = r.strOrNull(QStringLiteral("country"));
    u.organizationTimezone = r.strOrNull(QStringLiteral("organizationTimezone"));
    u.organizationCurrency = r.strOrNull(QStringLiteral("organizationCurrency"));
    u.organizationCountry = r.strOrNull(QStringLiteral("organizationCountry"));
    u.organizationName = r.strOrNull(QStringLiteral("organizationName"));

    const QJsonValue tax = json.value(QStringLiteral("organizationTax"));
    if (tax.isObject())
        u.organizationTax = ShopTaxSettings::fromJson(tax.toObject());

    u.hasSecurityPin = r.flagOrNull(QStringLiteral("hasSecurityPin"));
    // An absent or empty list becomes the primary role alone. A list of unknown texts is not
    // empty: with role "ADMIN" and one unrecognised entry in roles, the result is admin as primary
    // role and cashier as the only listed one.
    u.roles = parsed.isEmpty() ? QList<Role>{u.role} : parsed;
    return u;
}

OrderedJson UserInfo::toJson() const
{
    QStringList roleTexts;
    for (Role r : roles)
        roleTexts.append(roleWire(r));
    // These are the keys that fromJson reads, so a key renamed here has to be renamed there as
    // well.
    return OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("role"), roleWire(role)},
        {QStringLiteral("roles"), OrderedJson::strings(roleTexts)},
        {QStringLiteral("organizationId"), organizationId},
        {QStringLiteral("assignedStoreId"), assignedStoreId},
        {QStringLiteral("language"), languageWire(language)},
        {QStringLiteral("country"), country},
        {QStringLiteral("organizationTimezone"), organizationTimezone},
        {QStringLiteral("organizationCurrency"), organizationCurrency},
        {QStringLiteral("organizationCountry"), organizationCountry},
        {QStringLiteral("organizationName"), organizationName},
        {QStringLiteral("organizationTax"), organizationTax ? organizationTax->toJson() : OrderedJson()},
        {QStringLiteral("hasSecurityPin"), hasSecurityPin},
    });
}

// An unset change means keep, so this call can replace an optional setting such as the time zone
// but cannot clear it.
UserInfo UserInfo::copyWith(const UserInfoChanges &changes) const
{
    UserInfo u = *this;
    if (changes.name)
        u.name = *changes.name;
    if (changes.email)
        u.email = *changes.email;
    // Set before the list, because the fallback below builds the list from the new primary role:
    // admin and cashier changed by role owner alone gives just owner. A list given without a role
    // leaves the primary role as it was, even if the list does not contain it.
    if (changes.role)
        u.role = *changes.role;
    if (changes.roles && !changes.roles->isEmpty())
        u.roles = *changes.roles;
    else if (changes.role || changes.roles)
        // A role alone, or an empty list: the roles are the primary role alone, never empty.
        u.roles = {u.role};
    if (changes.organizationTimezone)
        u.organizationTimezone = *changes.organizationTimezone;
    if (changes.organizationTax)
        u.organizationTax = *changes.organizationTax;
    if (changes.hasSecurityPin)
        u.hasSecurityPin = *changes.hasSecurityPin;
    return u;
}

} // namespace tillora
