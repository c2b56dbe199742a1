/*
 * Checks how user and store records are read from JSON, copied with changes and written back.
 * Fixtures are JSON texts that pass through parse, and user() supplies a user with the required
 * keys already in place. Qt Test runs a slot once for each row of the slot named the same plus
 * "_data", so such a pair must keep matching names and column names. The tests compare wire texts
 * and exact error messages, so a change of wording, key order or default in the records shows up
 * here. The slots share no state and can run in any order.
 */
#include "domain/json_type_error.h"
#include "domain/malformed_response.h"
#include "domain/store_info.h"
#include "domain/user_info.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tillora;

namespace {
// Aborts the whole run on invalid JSON, so a typo in a fixture cannot pass for a record that was
// rightly rejected. Valid JSON that is not an object gives an empty object without complaint, so
// fixtures must have an object at the top.
QJsonObject parse(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", text.constData());
    return object;
}

// The required keys of a user, with extra members spliced in.
QJsonObject user(const QByteArray &extra = {})
{
    // The extra text is raw members without a leading comma: "role":"owner" becomes the fifth
    // member, after organizationId. The comma is added only when there is something to splice, as
    // JSON allows no trailing one.
    return parse("{\"id\":\"u1\",\"name\":\"Rina\",\"email\":\"rina@shop.test\",\"organizationId\":\"o1\"" +
                 (extra.isEmpty() ? QByteArray() : "," + extra) + "}");
}

// Joins the wire texts in list order, so one string comparison covers order, length and duplicates
// together.
QString roleList(const QList<Role> &roles)
{
    QStringList texts;
    for (Role r : roles)
        texts << roleWire(r);
    return texts.join(QLatin1Char(' '));
}
} // namespace

class TestSessionRecords : public QObject {
    Q_OBJECT

private slots:
    void userRolesAreParsedLeniently_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("roles");
        // Without a roles list, the single role also becomes the whole list.
        QTest::newRow("lower-case role, no roles") << QByteArray("\"role\":\"owner\"") << "OWNER"
                                                   << "OWNER";
        // BOSS turns into CASHIER rather than being dropped, so two texts give two entries. The
        // list is also taken as sent: ADMIN is the role here but does not appear among the roles.
        QTest::newRow("unknown texts are cashiers")
            << QByteArray("\"role\":\"ADMIN\",\"roles\":[\"CASHIER\",\"BOSS\"]") << "ADMIN"
            << "CASHIER CASHIER";
        // An empty list counts like a missing one and is filled from the role.
        QTest::newRow("empty roles list") << QByteArray("\"role\":\"stock_manager\",\"roles\":[]") << "STOCK_MANAGER"
                                          << "STOCK_MANAGER";
        QTest::newRow("no role at all") << QByteArray() << "CASHIER"
                                        << "CASHIER";
        QTest::newRow("roles list") << QByteArray("\"role\":\"OWNER\",\"roles\":[\"owner\",\"Super_Admin\"]") << "OWNER"
                                    << "OWNER SUPER_ADMIN";
    }

    void userRolesAreParsedLeniently()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, role);
        QFETCH(QString, roles);
        const UserInfo u = UserInfo::fromJson(user(extra));
        QCOMPARE(roleWire(u.role), role);
        QCOMPARE(roleList(u.roles), roles);
    }

    void userLanguage_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<Language>("language");
        QTest::newRow("bn in lower case") << QByteArray("\"language\":\"bn\"") << Language::bn;
        QTest::newRow("BN") << QByteArray("\"language\":\"BN\"") << Language::bn;
        // Missing, null and unknown languages all end as en; only a value that is not text is an
        // error, as the "language not a text" row shows.
        QTest::newRow("missing") << QByteArray() << Language::en;
        QTest::newRow("null") << QByteArray("\"language\":null") << Language::en;
        QTest::newRow("unknown") << QByteArray("\"language\":\"fr\"") << Language::en;
    }

    void userLanguage()
    {
        QFETCH(QByteArray, extra);
        QFETCH(Language, language);
        QCOMPARE(UserInfo::fromJson(user(extra)).language, language);
    }

    void userOrganizationTaxIsReadOnlyFromAnObject()
    {
        // A text or a list in place of the tax object leaves the optional empty instead of
        // throwing.
        QVERIFY(!UserInfo::fromJson(user("\"organizationTax\":\"none\"")).organizationTax);
        QVERIFY(!UserInfo::fromJson(user("\"organizationTax\":[1]")).organizationTax);
        const UserInfo taxed = UserInfo::fromJson(user("\"organizationTax\":{\"enabled\":true}"));
        QVERIFY(taxed.organizationTax);
        // The fixture says nothing about pricesIncludeTax, which then counts as true, so enabled
        // tax comes out as inclusive.
        QCOMPARE(taxed.organizationTax->mode, TaxMode::inclusive);
        // Inside a present tax object a wrong type is an error, of the tax settings' own kind.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, UserInfo::fromJson(user("\"organizationTax\":{\"taxId\":1}")));
    }

    void userRejectsMissingOrIllTypedKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("no id") << QByteArray("{\"name\":\"R\",\"email\":\"e\",\"organizationId\":\"o\"}")
                               << "missing \"id\" (want String)";
        QTest::newRow("no organization") << QByteArray("{\"id\":\"u\",\"name\":\"R\",\"email\":\"e\"}")
                                         << "missing \"organizationId\" (want String)";
        // This input lacks the id as well, so the message proves that roles are checked before the
        // required keys. Reordering the checks in fromJson breaks this row.
        QTest::newRow("roles checked first")
            << QByteArray("{\"roles\":[\"OWNER\",1]}") << "\"roles\" is List, want array of strings";
        QTest::newRow("language not a text")
            << QByteArray("{\"id\":\"u\",\"name\":\"R\",\"email\":\"e\",\"organizationId\":\"o\",\"language\":1}")
            << "\"language\" is int, want String";
        QTest::newRow("pin flag")
            << QByteArray("{\"id\":\"u\",\"name\":\"R\",\"email\":\"e\",\"organizationId\":\"o\",\"hasSecurityPin\":2}")
            << "\"hasSecurityPin\" is int, want bool";
    }

    void userRejectsMissingOrIllTypedKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            UserInfo::fromJson(parse(json));
            // Reached only when fromJson returned normally. Without it, a record that wrongly
            // accepts the input would pass the test in silence.
            QFAIL("accepted");
        } catch (const MalformedResponseException &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void userIsWrittenInItsOwnOrderAndReadsBack()
    {
        const UserInfo u = UserInfo::fromJson(user(
            "\"role\":\"ADMIN\",\"roles\":[\"ADMIN\",\"CASHIER\"],\"assignedStoreId\":\"s1\",\"language\":\"bn\","
            "\"organizationCountry\":\"BD\",\"organizationCurrency\":\"BDT\",\"organizationTax\":{\"enabled\":true,"
            "\"pricesIncludeTax\":false,\"defaultRate\":5},\"hasSecurityPin\":1"));
        // Compares bytes, so key order and number format count. The input is normalised on the
        // way: "bn" is written as "BN", the flag 1 as true, the rate 5 as 5.0, and absent values
        // as null instead of being left out.
        QCOMPARE(u.toJson().toJson(),
                 QByteArray("{\"id\":\"u1\",\"name\":\"Rina\",\"email\":\"rina@shop.test\",\"role\":\"ADMIN\","
                            "\"roles\":[\"ADMIN\",\"CASHIER\"],\"organizationId\":\"o1\",\"assignedStoreId\":\"s1\","
                            "\"language\":\"BN\",\"country\":null,\"organizationTimezone\":null,"
                            "\"organizationCurrency\":\"BDT\",\"organizationCountry\":\"BD\",\"organizationName\":null,"
                            "\"organizationTax\":{\"enabled\":true,\"taxId\":null,\"defaultRate\":5.0,"
                            "\"pricesIncludeTax\":false,\"label\":\"Tax\",\"idLabel\":\"Tax ID\",\"rates\":[0.0],"
                            "\"standardRate\":0.0},\"hasSecurityPin\":true}"));
        // QJsonObject does not keep insertion order, so this also shows that reading depends on
        // the keys alone.
        QCOMPARE(UserInfo::fromJson(u.toJson().toJsonValue().toObject()), u);

        // With no optional members, this checks that the nulls written for them read back as
        // absent.
        const UserInfo bare = UserInfo::fromJson(user());
        QCOMPARE(UserInfo::fromJson(bare.toJson().toJsonValue().toObject()), bare);
    }

    void copyWithKeepsRolesConsistent()
    {
        const UserInfo u = UserInfo::fromJson(user("\"role\":\"OWNER\",\"roles\":[\"OWNER\",\"ADMIN\"]"));

        // Giving a role without a list replaces the list too: OWNER and ADMIN both go and only
        // CASHIER is left. Otherwise a demoted user would keep the old rights through hasAnyRole.
        const UserInfo demoted = u.copyWith({.role = Role::cashier});
        QCOMPARE(demoted.role, Role::cashier);
        QCOMPARE(roleList(demoted.roles), QStringLiteral("CASHIER"));

        // When both are given, the passed list is used instead of one made from the role.
        const UserInfo both = u.copyWith({.role = Role::admin, .roles = QList<Role>{Role::admin, Role::cashier}});
        QCOMPARE(roleList(both.roles), QStringLiteral("ADMIN CASHIER"));

        // Neither role nor roles is given, so both stay as they were. Designated initializers must
        // follow the order in which the fields are declared.
        const UserInfo renamed = u.copyWith({.name = QStringLiteral("Rina K"), .hasSecurityPin = true});
        QCOMPARE(renamed.name, QStringLiteral("Rina K"));
        QCOMPARE(renamed.hasSecurityPin, std::optional<bool>(true));
        QCOMPARE(roleList(renamed.roles), QStringLiteral("OWNER ADMIN"));
        QCOMPARE(renamed.email, u.email);

        // The roles are never empty, even when an empty list is passed.
        QCOMPARE(roleList(u.copyWith({.roles = QList<Role>{}}).roles), QStringLiteral("OWNER"));

        // One shared role is enough: u holds OWNER and ADMIN, so ADMIN matches although CASHIER
        // does not. An empty question matches nobody.
        QVERIFY(u.hasAnyRole({Role::cashier, Role::admin}));
        QVERIFY(!u.hasAnyRole({Role::cashier, Role::stockManager}));
        QVERIFY(!u.hasAnyRole({}));
    }

    void storeRoundTrips()
    {
        const StoreInfo full = StoreInfo::fromJson(parse(
            "{\"id\":\"s1\",\"name\":\"Main\",\"address\":\"12 Road\",\"phone\":\"017\",\"quickSaleEnabled\":1}"));
        QCOMPARE(full.quickSaleEnabled, std::optional<bool>(true));
        QCOMPARE(full.toJson().toJson(), QByteArray("{\"id\":\"s1\",\"name\":\"Main\",\"address\":\"12 Road\","
                                                    "\"phone\":\"017\",\"quickSaleEnabled\":true}"));
        const StoreInfo bare = StoreInfo::fromJson(parse("{\"id\":\"s2\",\"name\":\"Kiosk\"}"));
        // Absent optional values are written as null, so the written object has the same five keys
        // for a bare store as for a full one.
        QCOMPARE(bare.toJson().toJson(), QByteArray("{\"id\":\"s2\",\"name\":\"Kiosk\",\"address\":null,"
                                                    "\"phone\":null,\"quickSaleEnabled\":null}"));
        QCOMPARE(StoreInfo::fromJson(full.toJson().toJsonValue().toObject()), full);
        QCOMPARE(StoreInfo::fromJson(bare.toJson().toJsonValue().toObject()), bare);
    }

    void storeRejectsMissingOrIllTypedKeys()
    {
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, StoreInfo::fromJson(parse("{\"id\":\"s1\"}")));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, StoreInfo::fromJson(parse("{\"id\":1,\"name\":\"x\"}")));
        // The phone may be missing, but when present it must be text; a number would lose the
        // leading zero of "017".
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException,
                                 StoreInfo::fromJson(parse("{\"id\":\"s\",\"name\":\"x\",\"phone\":17}")));
    }
};

// Generates a main that needs no GUI. The .moc include after it is required because the Q_OBJECT
// class is defined in a source file, and its name must follow that file's name.
QTEST_GUILESS_MAIN(TestSessionRecords)
#include "test_session_records.moc"
