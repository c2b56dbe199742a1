// The signed-in user's settings client: request bodies byte for byte (null and absent apart), the lenient discount
// caps, the strict shop-clock and token reads, empty answers, the shared cache, and the PIN set-up going through it.
#include "await_task.h"
#include "owner_api_rig.h"

#include "core/network/http_types.h"
#include "domain/malformed_response.h"
#include "features/settings/data/user_settings_api_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Call = std::function<void(UserSettingsApiService &)>;

} // namespace

// QTest can carry a callable in a table column only when its type is known to the meta-type
// system. The macro specializes a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestUserSettingsService : public QObject {
    Q_OBJECT

    OwnerApi m_server;
    FakeBackend &backend() { return m_server.backend(); }

private slots:
    // QTest runs this before each test function and again before each row of a table, so a row
    // gets a freshly started server. When the check fails, the test body is skipped.
    void init() { QVERIFY(m_server.start()); }
    void cleanup() { m_server.stop(); }

    // The values streamed into a row must follow the column order: method, path, call, body. The
    // method and path both set up the route and find the recorded request afterwards.
    void writesSendTheirBodiesInOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("body");

        // The update is captured by copy because the call runs after this function has returned,
        // when the locals below no longer exist.
        auto tax = [](TaxSettingsUpdate update) {
            return Call([update](UserSettingsApiService &s) { run(s.setTaxSettings(update)); });
        };
        // The fields are filled in another order than the expected body lists them, and the body's
        // order is the one being checked. The expected keys are not alphabetical either, which is
        // how QJsonObject would sort them.
        TaxSettingsUpdate everything;
        everything.clearTaxId = false;
        everything.pricesIncludeTax = false;
        everything.taxEnabled = true;
        everything.taxId = QStringLiteral(" TIN-9 ");
        everything.taxRateDefault = 7.5;
        // Flag and text contradict each other here on purpose: the flag must win, so the body
        // carries null and "TIN-1" is not sent.
        TaxSettingsUpdate cleared;
        cleared.clearTaxId = true;
        cleared.taxId = QStringLiteral("TIN-1");
        // Fields left unset must be missing from the body, not sent as null, because null already
        // means clearing the tax id.
        TaxSettingsUpdate rateOnly;
        rateOnly.taxRateDefault = 5;

        QTest::newRow("discount limit") << "PUT" << "/users/me/discount-limit"
                                        << Call([](UserSettingsApiService &s) { run(s.setDiscountLimit(25)); })
                                        << QByteArray(R"({"cashierDiscountPercent":25})");
        QTest::newRow("zone") << "PUT" << "/users/me/shop-timezone"
                              << Call([](UserSettingsApiService &s) { run(s.setShopTimezone(QStringLiteral("Asia/Dhaka"))); })
                              << QByteArray(R"({"timezone":"Asia/Dhaka"})");
        // An empty optional has to appear as an explicit null. Leaving the key out would produce
        // {} and fail the comparison.
        QTest::newRow("zone back to automatic")
            << "PUT" << "/users/me/shop-timezone"
            << Call([](UserSettingsApiService &s) { run(s.setShopTimezone(std::nullopt)); })
            << QByteArray(R"({"timezone":null})");
        QTest::newRow("tax, every input, untrimmed")
            << "PUT" << "/users/me/tax" << tax(everything)
            << QByteArray(R"({"taxEnabled":true,"taxId":" TIN-9 ","taxRateDefault":7.5,"pricesIncludeTax":false})");
        QTest::newRow("tax id cleared wins over the text") << "PUT" << "/users/me/tax" << tax(cleared)
                                                           << QByteArray(R"({"taxId":null})");
        // The rate goes out as 5.0, with its decimal, while the discount limit above goes out as
        // plain 25. The comparison is on bytes, so 5 would fail here although it is the same
        // number in JSON.
        QTest::newRow("tax rate only") << "PUT" << "/users/me/tax" << tax(rateOnly)
                                       << QByteArray(R"({"taxRateDefault":5.0})");
        // An update with nothing set still makes one request, with an empty object as its body.
        QTest::newRow("tax, nothing") << "PUT" << "/users/me/tax" << tax(TaxSettingsUpdate{}) << QByteArray("{}");
        QTest::newRow("profile with password")
            << "PATCH" << "/users/me"
            << Call([](UserSettingsApiService &s) { run(s.updateProfile(QStringLiteral("Ann"), QStringLiteral(" pw "))); })
            << QByteArray(R"({"name":"Ann","password":" pw "})");
        // An empty password means no change, so its key is dropped. The row above shows that a
        // non-empty one keeps its surrounding spaces.
        QTest::newRow("profile, empty password")
            << "PATCH" << "/users/me"
            << Call([](UserSettingsApiService &s) { run(s.updateProfile(QStringLiteral("Ann"), QString())); })
            << QByteArray(R"({"name":"Ann"})");
        QTest::newRow("pin set") << "POST" << "/users/me/security-pin"
                                 << Call([](UserSettingsApiService &s) {
                                        run(s.setSecurityPin(QStringLiteral("1234"), QStringLiteral("secret")));
                                    })
                                 << QByteArray(R"({"securityPin":"1234","currentPassword":"secret"})");
        // Removing the PIN is the same call with an empty optional: the key stays with a null
        // value, and the current password still goes along.
        QTest::newRow("pin removed") << "POST" << "/users/me/security-pin"
                                     << Call([](UserSettingsApiService &s) {
                                            run(s.setSecurityPin(std::nullopt, QStringLiteral("secret")));
                                        })
                                     << QByteArray(R"({"securityPin":null,"currentPassword":"secret"})");
        // The method takes the password first and the address second, while the body puts the
        // address first. Both are plain strings, so swapped arguments would compile and show up
        // only in this comparison.
        QTest::newRow("e-mail request") << "POST" << "/users/me/request-email-change"
                                        << Call([](UserSettingsApiService &s) {
                                               run(s.requestEmailChange(QStringLiteral("pw"), QStringLiteral("a@b.c")));
                                           })
                                        << QByteArray(R"({"newEmail":"a@b.c","currentPassword":"pw"})");
        // Here too the argument order, code then address, is the reverse of the order in the body.
        QTest::newRow("e-mail verify") << "POST" << "/users/me/verify-email-change"
                                       << Call([](UserSettingsApiService &s) {
                                              run(s.verifyEmailChange(QStringLiteral("123456"), QStringLiteral("a@b.c")));
                                          })
                                       << QByteArray(R"({"newEmail":"a@b.c","code":"123456"})");
    }
    void writesSendTheirBodiesInOrder()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(Call, call);
        QFETCH(QByteArray, body);
        // Empty answers everywhere: every reader falls back to its defaults.
        backend().on(method, path, FakeResponse{});
        UserSettingsApiService service(m_server.client());
        call(service);
        // Exactly one request may have gone out, so a repeated send fails as well. The body is
        // compared unparsed, since parsing would hide key order and the way numbers are written.
        const QList<RecordedRequest> sent = backend().requestsTo(method, path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, body);
    }

    // The fallbacks are 10 for the cashier's cap and 100 for the user's own limit. Each field
    // falls back by itself, so one readable value is kept while the other takes its default.
    void discountCapsReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("cashier");
        QTest::addColumn<int>("mine");
        QTest::newRow("empty body") << QByteArray() << 10 << 100;
        QTest::newRow("numbers") << QByteArray(R"({"cashierDiscountPercent":20,"myLimitPercent":30})") << 20 << 30;
        // 12.5 becomes 13 and -2.5 becomes -3, not -2. The negative result also shows that the
        // reader does not clamp values to zero.
        QTest::newRow("rounded half away from zero")
            << QByteArray(R"({"cashierDiscountPercent":12.5,"myLimitPercent":-2.5})") << 13 << -3;
        QTest::newRow("12.6 rounds up") << QByteArray(R"({"cashierDiscountPercent":12.6})") << 13 << 100;
        // Text is accepted when it holds an integer, with spaces around it or a leading plus sign.
        QTest::newRow("integer text") << QByteArray(R"({"cashierDiscountPercent":" 15 ","myLimitPercent":"+40"})") << 15 << 40;
        // The 0x prefix is honoured: 1A is 1 * 16 + 10 = 26.
        QTest::newRow("hexadecimal text") << QByteArray(R"({"cashierDiscountPercent":"0x1A"})") << 26 << 100;
        // Fractions are treated differently by type: the number 12.5 is rounded, but the text
        // "12.5" is not an integer and yields the default 100.
        QTest::newRow("not integers") << QByteArray(R"({"cashierDiscountPercent":"abc","myLimitPercent":"12.5"})") << 10 << 100;
        // A JSON true is not taken as 1; it gives the default just as null does.
        QTest::newRow("flag, null, list") << QByteArray(R"({"cashierDiscountPercent":true,"myLimitPercent":null})") << 10 << 100;
        QTest::newRow("list") << QByteArray(R"({"cashierDiscountPercent":[5]})") << 10 << 100;
    }
    void discountCapsReadLeniently()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, cashier);
        QFETCH(int, mine);
        // The response is put together by hand so that the body can be any bytes, including none,
        // while still being labelled as JSON.
        FakeResponse response;
        response.body = answer;
        response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        backend().on("GET", "/users/me/discount-limit", response);
        UserSettingsApiService service(m_server.client());
        const DiscountLimit limit = awaitTask(service.getDiscountLimit());
        QCOMPARE(limit.cashierDiscountPercent, cashier);
        QCOMPARE(limit.myLimitPercent, mine);
    }

    void shopClockAndTokenReads()
    {
        UserSettingsApiService service(m_server.client());
        // A null timezone reads as an empty optional, and the missing organizationTimezone reads
        // as an empty string, so neither is an error.
        backend().on("GET", "/users/me/shop-timezone",
                     FakeResponse::json(QJsonObject{{"country", "BD"}, {"autoTimezone", "Asia/Dhaka"}, {"timezone", QJsonValue()}}));
        ShopTimezoneSetting setting = awaitTask(service.getShopTimezone());
        QCOMPARE(setting.country, QStringLiteral("BD"));
        QCOMPARE(setting.autoTimezone, QStringLiteral("Asia/Dhaka"));
        QVERIFY(!setting.timezone);
        QCOMPARE(setting.organizationTimezone, QString());

        // The argument is a valid one; the failure comes from reading the answer, where a number
        // stands in place of the zone's text.
        backend().on("PUT", "/users/me/shop-timezone", FakeResponse::json(QJsonObject{{"timezone", 6}}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(service.setShopTimezone(std::nullopt)));

        // Registering a route again replaces its answer, which lets one service go through four
        // cases: no body and a null token give an empty string, text is returned as it is, and a
        // number throws.
        backend().on("POST", "/users/me/revoke-sessions", FakeResponse{});
        QCOMPARE(awaitTask(service.revokeSessions()), QString());
        backend().on("POST", "/users/me/revoke-sessions", FakeResponse::json(QJsonObject{{"token", QJsonValue()}}));
        QCOMPARE(awaitTask(service.revokeSessions()), QString());
        backend().on("POST", "/users/me/revoke-sessions", FakeResponse::json(QJsonObject{{"token", "t-2"}}));
        QCOMPARE(awaitTask(service.revokeSessions()), QStringLiteral("t-2"));
        backend().on("POST", "/users/me/revoke-sessions", FakeResponse::json(QJsonObject{{"token", 7}}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(service.revokeSessions()));

        backend().on("PATCH", "/users/me", FakeResponse::json(QJsonObject{{"name", "Ann"}, {"id", "u1"}}));
        const QVariantMap profile = awaitTask(service.updateProfile(QStringLiteral("Ann"), QString()));
        QCOMPARE(profile.value("name").toString(), QStringLiteral("Ann"));
        QCOMPARE(profile.value("id").toString(), QStringLiteral("u1"));

        // A body that is not an object fails the read; an error status reaches the caller as it is.
        backend().on("GET", "/users/me/tax", FakeResponse::json(QJsonArray{1}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(service.getTaxSettings()));
        // The update is empty, so the exception comes from the 400 status and not from anything
        // checked before sending.
        backend().on("PUT", "/users/me/tax", FakeResponse::error(400, "BAD", "Rate too high"));
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(service.setTaxSettings(TaxSettingsUpdate{})));
    }

    // The answer's own vocabulary is read with the tax settings' reader; a reopened card within the freshness window
    // is answered from the cache, and a successful write makes the next read go to the server.
    void taxReadsThroughTheCache()
    {
        // The answer names its fields enabled and defaultRate, whereas the request body uses
        // taxEnabled and taxRateDefault. The integer 5 must also read as the double 5.0.
        backend().on("GET", "/users/me/tax",
                     FakeResponse::json(QJsonObject{{"enabled", true}, {"taxId", "TIN-1"}, {"defaultRate", 5},
                                                    {"label", "VAT"}, {"rates", QJsonArray{0, 5, 7.5}}}));
        backend().on("PUT", "/users/me/tax", FakeResponse::json(QJsonObject{{"enabled", false}}));
        UserSettingsApiService service(m_server.client());
        const ShopTaxSettings first = awaitTask(service.getTaxSettings());
        QVERIFY(first.enabled);
        QCOMPARE(first.taxIdText(), QStringLiteral("TIN-1"));
        QCOMPARE(first.defaultRate, 5.0);
        QCOMPARE(first.label, QStringLiteral("VAT"));
        // The result is ignored because the request count is the proof: it stays at 1 when the
        // second read is served from the cache.
        awaitTask(service.getTaxSettings());
        QCOMPARE(backend().count("GET", "/users/me/tax"), 1);

        TaxSettingsUpdate off;
        off.taxEnabled = false;
        // The GET route still answers enabled as true, so a false here can only have come from the
        // PUT's own answer.
        const ShopTaxSettings saved = awaitTask(service.setTaxSettings(off));
        QVERIFY(!saved.enabled);
        // The write must have dropped the cached copy: the count goes from 1 to 2. The value would
        // prove nothing, since the GET route's answer has not changed.
        awaitTask(service.getTaxSettings());
        QCOMPARE(backend().count("GET", "/users/me/tax"), 2);
    }
};

// The tests need an event loop for their network calls but no windows, so a core application
// without a GUI is enough.
QTEST_GUILESS_MAIN(TestUserSettingsService)
#include "test_user_settings_service.moc"
