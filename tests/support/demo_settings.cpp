/*
 * Answers the settings and account routes under /users/me from one record in memory, and writes
 * that record into the user objects the demo shop sends. Each handler first takes the role from
 * the request's token and answers 401 when there is none; the shop-wide PUT routes then demand the
 * owner. Values are checked before they are stored, so a refused request leaves the settings as
 * they were. withDemoSettings() reads the record afresh at each call, which is how a change shows
 * in the next user answer.
 */
#include "demo_settings.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QString>

namespace tillora::testing {

namespace {

// What the handlers can change. Seeding assigns a default-constructed book, so the initial values
// here are the state of a freshly seeded shop, and a new member with a default is covered by the
// reset.
struct SettingsBook {
    bool taxEnabled = false;
    // Holds a JSON string or null, so it goes into the answer without conversion.
    QJsonValue taxId = QJsonValue::Null;
    double defaultRate = 5;
    bool pricesIncludeTax = true;
    int cashierDiscountPercent = 10;
    QJsonValue timezone = QJsonValue::Null; // null: the country's zone
    // Each demo account's own record as the account dialogs change it, by role; empty: as the demo shop has it.
    struct Account {
        QString name;
        QString email;
        bool hasSecurityPin = false;
        // Empty while no change is pending, which the verify route answers like a wrong code.
        QString requestedEmail; // the address the last code was "sent" to
    };
    // The key is the role text, such as "CASHIER", that roleOf() returns and the user object's
    // "role" carries.
    QHash<QString, Account> accounts;
};

// One book per back-end run; seeding starts it anew (tests seed a back-end each).
SettingsBook &book()
{
    static SettingsBook settings;
    return settings;
}

const QString kAutoZone = QStringLiteral("Asia/Dhaka");

// The answer to both reading and changing tax. Label, ID label, rate list and standard rate are
// fixed; the other four values come from the book.
QJsonObject taxJson()
{
    const SettingsBook &b = book();
    return QJsonObject{{QStringLiteral("enabled"), b.taxEnabled},
                       {QStringLiteral("taxId"), b.taxId},
                       {QStringLiteral("defaultRate"), b.defaultRate},
                       {QStringLiteral("pricesIncludeTax"), b.pricesIncludeTax},
                       {QStringLiteral("label"), QStringLiteral("VAT")},
                       {QStringLiteral("idLabel"), QStringLiteral("BIN")},
                       {QStringLiteral("rates"), QJsonArray{0, 5, 7.5, 10, 15}},
                       {QStringLiteral("standardRate"), 15}};
}

// The zone in force: the stored choice, or else the automatic one. With nothing chosen this gives
// Asia/Dhaka while timezoneJson() still sends "timezone" as null, so a client can tell a choice
// from the default.
QString organisationZone()
{
    return book().timezone.isString() ? book().timezone.toString() : kAutoZone;
}

QJsonObject timezoneJson()
{
    return QJsonObject{{QStringLiteral("country"), QStringLiteral("BD")},
                       {QStringLiteral("autoTimezone"), kAutoZone},
                       {QStringLiteral("timezone"), book().timezone},
                       {QStringLiteral("organizationTimezone"), organisationZone()}};
}

FakeResponse signInAgain()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

FakeResponse invalid(const QString &message)
{
    return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), message);
}

bool isOwner(const RecordedRequest &request)
{
    return DemoShop::roleOf(request) == QLatin1String("OWNER");
}

} // namespace

QJsonObject withDemoSettings(QJsonObject user)
{
    user.insert(QStringLiteral("organizationTax"), taxJson());
    user.insert(QStringLiteral("organizationTimezone"), organisationZone());
    // value() returns a default Account for a role nobody has changed and adds nothing to the
    // hash. Its empty name and email leave the caller's own in place.
    const SettingsBook::Account account = book().accounts.value(user.value(QStringLiteral("role")).toString());
    if (!account.name.isEmpty())
        user.insert(QStringLiteral("name"), account.name);
    if (!account.email.isEmpty())
        user.insert(QStringLiteral("email"), account.email);
    // Unlike the name and email, the flag is written on each call and so overrides what the caller
    // put there.
    user.insert(QStringLiteral("hasSecurityPin"), account.hasSecurityPin);
    return user;
}

void seedDemoSettings(FakeBackend &backend)
{
    // Handlers read book() when a request comes, not when they are registered, so this reset also
    // reaches back-ends seeded earlier in the same process.
    book() = SettingsBook{};

    backend.on(QStringLiteral("GET"), QStringLiteral("/users/me/tax"), [](const RecordedRequest &request) {
        return DemoShop::roleOf(request).isEmpty() ? signInAgain() : FakeResponse::json(taxJson());
    });
    // Owners only; the request's own vocabulary: a null "taxId" clears it, a missing one keeps it.
    backend.on(QStringLiteral("PUT"), QStringLiteral("/users/me/tax"), [](const RecordedRequest &request) {
        if (DemoShop::roleOf(request).isEmpty())
            return signInAgain();
        if (!isOwner(request))
            return FakeResponse::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Only the owner may change tax"));
        const QJsonObject body = request.json().toObject();
        // Edits go to a copy that replaces the book only after the rate has been checked. A body
        // with taxEnabled true and taxRateDefault 120 gets a 400, and taxEnabled keeps its old
        // value.
        SettingsBook next = book();
        if (body.contains(QStringLiteral("taxEnabled")))
            next.taxEnabled = body.value(QStringLiteral("taxEnabled")).toBool();
        if (body.contains(QStringLiteral("taxId"))) {
            // Text is trimmed; blank text, or a value that is not a string, is stored as null just
            // like an explicit null.
            const QJsonValue id = body.value(QStringLiteral("taxId"));
            next.taxId = id.isString() && !id.toString().trimmed().isEmpty() ? QJsonValue(id.toString().trimmed())
                                                                              : QJsonValue(QJsonValue::Null);
        }
        if (body.contains(QStringLiteral("taxRateDefault"))) {
            const QJsonValue rate = body.value(QStringLiteral("taxRateDefault"));
            // Both ends are allowed: 0 and 100 pass, 100.5 does not. A rate sent as text fails
            // too, because isDouble() is true only for JSON numbers.
            if (!rate.isDouble() || rate.toDouble() < 0 || rate.toDouble() > 100)
                return invalid(QStringLiteral("The rate must be between 0 and 100"));
            next.defaultRate = rate.toDouble();
        }
        if (body.contains(QStringLiteral("pricesIncludeTax")))
            next.pricesIncludeTax = body.value(QStringLiteral("pricesIncludeTax")).toBool();
        book() = next;
        return FakeResponse::json(taxJson());
    });

    // Cashiers are capped by the shop's limit; owners and admins are not.
    backend.on(QStringLiteral("GET"), QStringLiteral("/users/me/discount-limit"), [](const RecordedRequest &request) {
        const QString role = DemoShop::roleOf(request);
        if (role.isEmpty())
            return signInAgain();
        // With the limit at 10, a cashier or stock manager gets myLimitPercent 10, an owner or
        // admin 100.
        const bool capped = role == QLatin1String("CASHIER") || role == QLatin1String("STOCK_MANAGER");
        return FakeResponse::json(QJsonObject{{QStringLiteral("cashierDiscountPercent"), book().cashierDiscountPercent},
                                              {QStringLiteral("myLimitPercent"),
                                               capped ? book().cashierDiscountPercent : 100}});
    });
    backend.on(QStringLiteral("PUT"), QStringLiteral("/users/me/discount-limit"), [](const RecordedRequest &request) {
        if (DemoShop::roleOf(request).isEmpty())
            return signInAgain();
        if (!isOwner(request))
            return FakeResponse::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Only the owner may change this"));
        const QJsonValue percent = request.json().toObject().value(QStringLiteral("cashierDiscountPercent"));
        // toInt() yields 0 for a number that is not whole, so 7.5 is compared with 0 and refused,
        // while 12 equals 12.0 and passes. A missing or textual value already fails isDouble().
        if (!percent.isDouble() || percent.toDouble() != double(percent.toInt()) || percent.toInt() < 0
            || percent.toInt() > 100)
            return invalid(QStringLiteral("The limit must be a whole number from 0 to 100"));
        book().cashierDiscountPercent = percent.toInt();
        return FakeResponse::json(
            QJsonObject{{QStringLiteral("cashierDiscountPercent"), book().cashierDiscountPercent},
                        {QStringLiteral("myLimitPercent"), 100}});
    });

    backend.on(QStringLiteral("GET"), QStringLiteral("/users/me/shop-timezone"), [](const RecordedRequest &request) {
        return DemoShop::roleOf(request).isEmpty() ? signInAgain() : FakeResponse::json(timezoneJson());
    });
    backend.on(QStringLiteral("PUT"), QStringLiteral("/users/me/shop-timezone"), [](const RecordedRequest &request) {
        if (DemoShop::roleOf(request).isEmpty())
            return signInAgain();
        if (!isOwner(request))
            return FakeResponse::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Only the owner may change this"));
        const QJsonValue zone = request.json().toObject().value(QStringLiteral("timezone"));
        // Only an explicit null returns to the automatic zone. A missing key is undefined, not
        // null, and is refused, as is blank text.
        if (!zone.isNull() && !(zone.isString() && !zone.toString().trimmed().isEmpty()))
            return invalid(QStringLiteral("Unknown time zone"));
        book().timezone = zone;
        return FakeResponse::json(timezoneJson());
    });

    // The account dialogs. A wrong password is a 400, not a 401, which would end the session.
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/users/me"), [](const RecordedRequest &request) {
        if (DemoShop::roleOf(request).isEmpty())
            return signInAgain();
        const QJsonObject body = request.json().toObject();
        // A missing or non-string name reads as empty text, so the name is required even when the
        // request is meant to change only the password.
        const QString name = body.value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty())
            return invalid(QStringLiteral("Name is required"));
        // The demo password never changes, so the printed sign-in details keep working.
        if (body.contains(QStringLiteral("password")) && body.value(QStringLiteral("password")).toString().size() < 6)
            return invalid(QStringLiteral("Password must be at least 6 characters"));
        const QString role = DemoShop::roleOf(request);
        // Stored before userFor() builds the answer, so the reply already carries the new name.
        // operator[] creates the role's record on its first change.
        book().accounts[role].name = name;
        return FakeResponse::json(DemoShop::userFor(role));
    });
    // The one PIN route, for the account dialog and the PIN prompt alike: 4 to 6 digits set the PIN, null removes it.
    backend.on(QStringLiteral("POST"), QStringLiteral("/users/me/security-pin"), [](const RecordedRequest &request) {
        if (DemoShop::roleOf(request).isEmpty())
            return signInAgain();
        const QJsonObject body = request.json().toObject();
        const QJsonValue pin = body.value(QStringLiteral("securityPin"));
        // \A and \z bind the match to the whole text: "1234" and "123456" pass, while "123",
        // "1234567" and a PIN followed by a newline do not.
        static const QRegularExpression pinPattern(QStringLiteral("\\A[0-9]{4,6}\\z"));
        // A number or a missing key turns into empty text and fails the pattern, so a PIN must be
        // sent as a string.
        if (!pin.isNull() && !pinPattern.match(pin.toString()).hasMatch())
            return invalid(QStringLiteral("The PIN must be 4 to 6 digits"));
        const QString role = DemoShop::roleOf(request);
        if (body.value(QStringLiteral("currentPassword")).toString() != DemoShop::passwordFor(role))
            return FakeResponse::error(400, QStringLiteral("INVALID_PASSWORD"),
                                       QStringLiteral("Current password is incorrect"));
        // Only whether a PIN exists is kept, not its digits.
        book().accounts[role].hasSecurityPin = !pin.isNull();
        return FakeResponse::json(QJsonObject{});
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/users/me/request-email-change"),
               [](const RecordedRequest &request) {
                   if (DemoShop::roleOf(request).isEmpty())
                       return signInAgain();
                   const QJsonObject body = request.json().toObject();
                   const QString email = body.value(QStringLiteral("newEmail")).toString().trimmed();
                   if (!email.contains(QLatin1Char('@')))
                       return invalid(QStringLiteral("Please enter a valid e-mail address"));
                   const QString role = DemoShop::roleOf(request);
                   if (body.value(QStringLiteral("currentPassword")).toString() != DemoShop::passwordFor(role))
                       return FakeResponse::error(400, QStringLiteral("INVALID_PASSWORD"),
                                                  QStringLiteral("Current password is incorrect"));
                   // A second request replaces the pending address, so the earlier one can no
                   // longer be confirmed. The account's email stays the same until the code is
                   // verified.
                   book().accounts[role].requestedEmail = email;
                   return FakeResponse::json(QJsonObject{});
               });
    backend.on(QStringLiteral("POST"), QStringLiteral("/users/me/verify-email-change"),
               [](const RecordedRequest &request) {
                   if (DemoShop::roleOf(request).isEmpty())
                       return signInAgain();
                   const QJsonObject body = request.json().toObject();
                   const QString email = body.value(QStringLiteral("newEmail")).toString();
                   // A role without a record gets an empty one here, and its empty requestedEmail
                   // leads to the 400 below. The reference points into the hash, so no other
                   // record may be added while it is in use.
                   SettingsBook::Account &account = book().accounts[DemoShop::roleOf(request)];
                   if (account.requestedEmail.isEmpty() || email != account.requestedEmail
                       || body.value(QStringLiteral("code")).toString() != DemoShop::emailCode())
                       return FakeResponse::error(400, QStringLiteral("INVALID_OTP"),
                                                  QStringLiteral("Invalid or expired code"));
                   account.email = email;
                   // Clearing the pending address lets a confirmation succeed once; repeating the
                   // request gets INVALID_OTP.
                   account.requestedEmail.clear();
                   return FakeResponse::json(QJsonObject{});
               });
    // The demo checks tokens by equality, so "this device's new token" is the one it already has.
    backend.on(QStringLiteral("POST"), QStringLiteral("/users/me/revoke-sessions"), [](const RecordedRequest &request) {
        const QString role = DemoShop::roleOf(request);
        if (role.isEmpty())
            return signInAgain();
        return FakeResponse::json(QJsonObject{{QStringLiteral("token"), DemoShop::tokenFor(role)}});
    });
}

} // namespace tillora::testing
