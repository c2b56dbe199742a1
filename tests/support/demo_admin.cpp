/*
 * Answers a fake back-end's store, staff and invitation requests out of one in-memory AdminBook,
 * and changes that book as clients write to it. A handler turns away callers without the right
 * role, then checks what was sent, and only then changes the book, so a refused request leaves the
 * records as they were. The book is one static object behind book(), so two back-ends in a process
 * serve the same data and seeding either resets both. Staff and invitations stay empty until
 * seedDemoAdmin has run.
 */
#include "demo_admin.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora::testing {

namespace {

const QString kStoreId = QStringLiteral("st-demo-main");
// OWNER is not in the list, so createInvitation answers a request for that role with "Unknown
// role". Matching is exact, capitals included.
const QStringList kInvitableRoles{QStringLiteral("CASHIER"), QStringLiteral("STOCK_MANAGER"), QStringLiteral("ADMIN")};

QJsonArray firstStores()
{
    return QJsonArray{QJsonObject{
        {QStringLiteral("id"), kStoreId},
        {QStringLiteral("name"), QStringLiteral("Corner Mart - Main")},
        {QStringLiteral("address"), QStringLiteral("12 Market Road")},
        {QStringLiteral("phone"), QStringLiteral("+8801700000000")},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("quickSaleEnabled"), true},
        {QStringLiteral("createdAt"), QStringLiteral("2024-03-12T09:30:00.000Z")},
    }};
}

// A deadline (an invitation's expiry): a real instant, which the client counts against its clock.
QString isoIn(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs);
}

// When a record was made: the asking shop's wall clock with a "Z", as the shop back-end writes
// its times.
QString shopStampNow()
{
    // The offset moves the clock reading but not the time zone, so the text still ends in "Z".
    // With an offset of 21600 seconds, 03:00 UTC is written as 09:00 with a "Z"; read as a real
    // instant it would be six hours out.
    return QDateTime::currentDateTimeUtc().addSecs(DemoShop::clockOffsetSecs()).toString(Qt::ISODateWithMs);
}

QJsonArray firstUsers()
{
    const auto member = [](const QJsonObject &account) {
        return QJsonObject{{QStringLiteral("id"), account.value(QStringLiteral("id"))},
                           {QStringLiteral("name"), account.value(QStringLiteral("name"))},
                           {QStringLiteral("email"), account.value(QStringLiteral("email"))},
                           {QStringLiteral("role"), account.value(QStringLiteral("role"))},
                           {QStringLiteral("roles"), account.value(QStringLiteral("roles"))},
                           {QStringLiteral("assignedStoreId"), account.value(QStringLiteral("assignedStoreId"))},
                           {QStringLiteral("isActive"), true}};
    };
    return QJsonArray{member(DemoShop::user()), member(DemoShop::cashierUser())};
}

// Built at seeding rather than kept as a constant, because the expiry counts from now. 3 * 86400 +
// 3600 is 262800 seconds; the spare hour keeps the whole-day count at 3 during the first hour.
QJsonArray firstInvitations()
{
    // Three whole days and a bit: the card reads "3 days".
    return QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("inv-demo-1")},
                                  {QStringLiteral("email"), QStringLiteral("nadia@example.com")},
                                  {QStringLiteral("name"), QStringLiteral("Nadia Islam")},
                                  {QStringLiteral("role"), QStringLiteral("STOCK_MANAGER")},
                                  {QStringLiteral("roles"), QJsonArray{QStringLiteral("STOCK_MANAGER")}},
                                  {QStringLiteral("storeName"), QStringLiteral("Corner Mart - Main")},
                                  {QStringLiteral("expiresAt"), isoIn(3 * 86400 + 3600)}}};
}

struct AdminBook {
    QJsonArray stores = firstStores();
    QJsonArray users;
    QJsonArray invitations;
    // The counters only go up, so an id is not handed out twice between seedings, even after a
    // removal. The first created store is st-demo-2 and the first new invitation inv-demo-2.
    int nextStore = 2;
    int nextInvitation = 2;
};

// Returned by reference so that handlers change the one copy. They call this afresh at each
// request, which is why a new seeding takes effect under routes already registered.
AdminBook &book()
{
    static AdminBook admin;
    return admin;
}

FakeResponse signInAgain()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

// Owners and admins administer; anyone else signed in is refused, as the shop back-end does.
std::optional<FakeResponse> refused(const RecordedRequest &request)
{
    // An empty result means go on; otherwise the caller returns the reply at once. The empty role
    // has to be tested first, or a request without a sign-in would get the 403 meant for cashiers.
    const QString role = DemoShop::roleOf(request);
    if (role.isEmpty())
        return signInAgain();
    if (role != QLatin1String("OWNER") && role != QLatin1String("ADMIN"))
        return FakeResponse::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("You do not have access to this"));
    return std::nullopt;
}

FakeResponse invalid(const QString &message)
{
    return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), message);
}

int indexById(const QJsonArray &list, const QString &id)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    }
    return -1;
}

// A text member that is missing or null is "not given"; anything else must be text.
bool readOptionalText(const QJsonObject &body, const QString &key, QJsonValue *out)
{
    // Absent, null and blank members all give true with null in *out; real text gives true with
    // its trimmed form; a number, list or object gives false and leaves *out alone. So " 12 Market
    // Road " becomes "12 Market Road", and "   " clears the value instead of storing spaces.
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull()) {
        *out = QJsonValue();
        return true;
    }
    if (!value.isString())
        return false;
    *out = value.toString().trimmed().isEmpty() ? QJsonValue() : QJsonValue(value.toString().trimmed());
    return true;
}

// A store's name, address and phone as a create or an edit sends them, or the refusal of a
// missing name or of an address or phone that is not text.
struct StoreFields {
    QString name;
    QJsonValue address;
    QJsonValue phone;
};

// Fills *out field by field, so after a refusal it may be half written; callers pass a local and
// drop it then.
std::optional<FakeResponse> readStoreFields(const QJsonObject &body, StoreFields *out)
{
    out->name = body.value(QStringLiteral("name")).toString().trimmed();
    if (out->name.isEmpty())
        return invalid(QStringLiteral("Store name is required"));
    if (!readOptionalText(body, QStringLiteral("address"), &out->address) ||
        !readOptionalText(body, QStringLiteral("phone"), &out->phone))
        return invalid(QStringLiteral("Address and phone must be text"));
    return std::nullopt;
}

FakeResponse createStore(const RecordedRequest &request)
{
    if (auto no = refused(request))
        return *no;
    StoreFields fields;
    if (auto no = readStoreFields(request.json().toObject(), &fields))
        return *no;
    AdminBook &b = book();
    // The number is taken only after the checks have passed, so refused requests leave no gaps in
    // the ids.
    const QJsonObject store{{QStringLiteral("id"), QStringLiteral("st-demo-%1").arg(b.nextStore++)},
                            {QStringLiteral("name"), fields.name},
                            {QStringLiteral("address"), fields.address},
                            {QStringLiteral("phone"), fields.phone},
                            {QStringLiteral("isActive"), true},
                            {QStringLiteral("quickSaleEnabled"), true},
                            {QStringLiteral("createdAt"), shopStampNow()}};
    b.stores.append(store);
    return FakeResponse::json(201, store);
}

// An unknown id gives 404 before the body is looked at. Name, address and phone are replaced as a
// set, so a body without a phone clears the stored one, while the two switches keep their value
// unless the body carries them as booleans.
FakeResponse updateStore(const RecordedRequest &request)
{
    if (auto no = refused(request))
        return *no;
    AdminBook &b = book();
    const int at = indexById(b.stores, request.params.value(QStringLiteral("id")));
    if (at < 0)
        return FakeResponse::error(404, QStringLiteral("STORE_NOT_FOUND"), QStringLiteral("Store not found"));
    const QJsonObject body = request.json().toObject();
    StoreFields fields;
    if (auto no = readStoreFields(body, &fields))
        return *no;
    // A copy: nothing reaches the book until the replace at the end, so the quick sale refusal
    // below also drops the new name, address, phone and active state.
    QJsonObject store = b.stores.at(at).toObject();
    store.insert(QStringLiteral("name"), fields.name);
    store.insert(QStringLiteral("address"), fields.address);
    store.insert(QStringLiteral("phone"), fields.phone);
    const QJsonValue active = body.value(QStringLiteral("isActive"));
    if (active.isBool())
        store.insert(QStringLiteral("isActive"), active.toBool());
    // Only the owner turns quick sale on or off.
    const QJsonValue quickSale = body.value(QStringLiteral("quickSaleEnabled"));
    if (quickSale.isBool()) {
        // An admin is refused for sending the member at all, even with the value the store already
        // has.
        if (DemoShop::roleOf(request) != QLatin1String("OWNER"))
            return FakeResponse::error(403, QStringLiteral("FORBIDDEN"),
                                       QStringLiteral("Only the owner can change quick sale"));
        store.insert(QStringLiteral("quickSaleEnabled"), quickSale.toBool());
    }
    b.stores.replace(at, store);
    return FakeResponse::json(store);
}

FakeResponse deleteUser(const RecordedRequest &request)
{
    if (auto no = refused(request))
        return *no;
    AdminBook &b = book();
    const int at = indexById(b.users, request.params.value(QStringLiteral("id")));
    if (at < 0)
        return FakeResponse::error(404, QStringLiteral("USER_NOT_FOUND"), QStringLiteral("User not found"));
    // The roles list decides, not the single role member, so an owner who also holds other roles
    // is still kept.
    if (b.users.at(at).toObject().value(QStringLiteral("roles")).toArray().contains(QStringLiteral("OWNER")))
        return FakeResponse::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("The owner cannot be deleted"));
    b.users.removeAt(at);
    return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("User deleted")}});
}

FakeResponse createInvitation(const RecordedRequest &request)
{
    if (auto no = refused(request))
        return *no;
    AdminBook &b = book();
    const QJsonObject body = request.json().toObject();
    const QString email = body.value(QStringLiteral("email")).toString().trimmed();
    const int at = email.indexOf(QLatin1Char('@'));
    // Needs something on both sides of the first "@". A missing "@" gives -1 and "@shop" gives 0,
    // both caught by the first test; "nadia@" has its "@" at 5 in 6 characters, caught by the
    // second.
    if (at <= 0 || at == email.size() - 1 || email.contains(QLatin1Char(' ')))
        return invalid(QStringLiteral("Please enter a valid email address"));
    const QJsonValue rolesValue = body.value(QStringLiteral("roles"));
    QJsonArray roles;
    for (const QJsonValue &role : rolesValue.toArray()) {
        if (!kInvitableRoles.contains(role.toString()))
            return invalid(QStringLiteral("Unknown role"));
        roles.append(role);
    }
    if (roles.isEmpty())
        return invalid(QStringLiteral("Choose at least one role"));
    const int store = indexById(b.stores, body.value(QStringLiteral("assignedStoreId")).toString());
    if (store < 0)
        return invalid(QStringLiteral("Choose a store"));
    for (const QJsonArray *list : {&b.users, &b.invitations}) {
        for (const QJsonValue &entry : *list) {
            if (entry.toObject().value(QStringLiteral("email")).toString().compare(email, Qt::CaseInsensitive) == 0)
                return FakeResponse::error(409, QStringLiteral("ALREADY_INVITED"),
                                           QStringLiteral("This email is already a member or invited"));
        }
    }
    // The first role sent becomes the single role member, so their order counts. The store's name
    // is copied as it stands; renaming the store later does not change the invitation.
    const QJsonObject invitation{
        {QStringLiteral("id"), QStringLiteral("inv-demo-%1").arg(b.nextInvitation++)},
        {QStringLiteral("email"), email.toLower()},
        {QStringLiteral("name"), QJsonValue()},
        {QStringLiteral("role"), roles.first()},
        {QStringLiteral("roles"), roles},
        {QStringLiteral("storeName"), b.stores.at(store).toObject().value(QStringLiteral("name"))},
        {QStringLiteral("expiresAt"), isoIn(7 * 86400)}};
    b.invitations.append(invitation);
    return FakeResponse::json(201, invitation);
}

// Resend and revoke share the role check and the lookup. Resending only sets the expiry to seven
// days from now, also for an invitation already past its date.
FakeResponse invitationAction(const RecordedRequest &request, bool revoking)
{
    if (auto no = refused(request))
        return *no;
    AdminBook &b = book();
    const int at = indexById(b.invitations, request.params.value(QStringLiteral("id")));
    if (at < 0)
        return FakeResponse::error(404, QStringLiteral("INVITATION_NOT_FOUND"), QStringLiteral("Invitation not found"));
    if (revoking) {
        b.invitations.removeAt(at);
        return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Invitation revoked")}});
    }
    QJsonObject invitation = b.invitations.at(at).toObject();
    invitation.insert(QStringLiteral("expiresAt"), isoIn(7 * 86400));
    b.invitations.replace(at, invitation);
    return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Invitation sent")}});
}

} // namespace

QJsonArray demoAdminStores()
{
    return book().stores;
}

void seedDemoAdmin(FakeBackend &backend)
{
    // A new book also sets the id counters back to 2. It has to come before the next two lines,
    // whose lists it would otherwise empty.
    book() = AdminBook();
    book().users = firstUsers();
    book().invitations = firstInvitations();

    // Every signed-in user reads the stores (the session's store list); only owners and admins change them.
    backend.on(QStringLiteral("GET"), QStringLiteral("/stores"), [](const RecordedRequest &request) {
        // Any non-empty role will do here, so a cashier, whom refused() would turn away, gets the
        // list too.
        return DemoShop::roleOf(request).isEmpty() ? signInAgain() : FakeResponse::json(book().stores);
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/stores"), &createStore);
    backend.on(QStringLiteral("PUT"), QStringLiteral("/stores/:id"), &updateStore);
    backend.on(QStringLiteral("GET"), QStringLiteral("/users"), [](const RecordedRequest &request) {
        if (auto no = refused(request))
            return *no;
        return FakeResponse::json(QJsonObject{{QStringLiteral("data"), book().users}});
    });
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/users/:id"), &deleteUser);
    backend.on(QStringLiteral("GET"), QStringLiteral("/invitations"), [](const RecordedRequest &request) {
        if (auto no = refused(request))
            return *no;
        return FakeResponse::json(book().invitations);
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/invitations"), &createInvitation);
    backend.on(QStringLiteral("POST"), QStringLiteral("/invitations/:id/resend"),
               [](const RecordedRequest &request) { return invitationAction(request, false); });
    backend.on(QStringLiteral("POST"), QStringLiteral("/invitations/:id/revoke"),
               [](const RecordedRequest &request) { return invitationAction(request, true); });
}

} // namespace tillora::testing
