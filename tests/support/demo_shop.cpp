/*
 * Plays the demo shop's server for tests: fixed accounts, customers and products, and the
 * FakeBackend routes that answer from them. seedDemoShop() wires it all and hands one DemoWrites
 * to the modules that share the posted sales, purchases and expenses. The bearer token is a
 * request's whole identity: login hands one out, roleOf() compares the header with the known
 * tokens, and an empty role becomes a 401. DemoWrites files each post under its offlineSyncId, so
 * a repeated delivery has no second effect. Each arriving request also sets which shop is asking,
 * and clockOffsetSecs() depends on that.
 */
#include "demo_shop.h"

#include "demo_accounts.h"
#include "demo_admin.h"
#include "demo_products.h"
#include "demo_purchases.h"
#include "demo_settings.h"
#include "demo_support.h"
#include "fake_backend.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <optional>

namespace tillora::testing {

namespace {

const QString kStoreId = QStringLiteral("st-demo-main");

// Makes one part of a token: compact JSON in the URL form of base64 without padding, as JWTs
// require. QJsonObject keeps its keys sorted, so equal content gives equal text, which the
// comparison in roleOf() relies on.
QByteArray base64Url(const QJsonObject &object)
{
    return QJsonDocument(object)
        .toJson(QJsonDocument::Compact)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// An unsigned token of one role for `subject`, good until 2100-01-01.
QString demoToken(const QString &subject, const QString &role)
{
    const QByteArray header =
        base64Url({{QStringLiteral("alg"), QStringLiteral("none")}, {QStringLiteral("typ"), QStringLiteral("JWT")}});
    // The expiry is beyond the range of a 32-bit int, hence the explicit qint64.
    const QByteArray payload = base64Url({{QStringLiteral("sub"), subject},
                                          {QStringLiteral("role"), role},
                                          {QStringLiteral("roles"), QJsonArray{role}},
                                          {QStringLiteral("exp"), qint64(4102444800)}});
    // The third part is constant text; roleOf() compares whole tokens and decodes none.
    return QString::fromLatin1(header + '.' + payload + ".demo");
}

// The organisation a demo account belongs to.
struct DemoOrganisation {
    QString id;
    QString country;
    QString timezone;
    QString currency;
    QString name;
};

// The zones of these two organisations are six and eight hours ahead of UTC, the offsets
// clockOffsetSecs() returns, so change them together.
const DemoOrganisation kCornerMart{QStringLiteral("org-demo"), QStringLiteral("BD"), QStringLiteral("Asia/Dhaka"),
                                   QStringLiteral("BDT"), QStringLiteral("Corner Mart")};
const DemoOrganisation kHarbourProvisions{QStringLiteral("org-demo-sg"), QStringLiteral("SG"),
                                          QStringLiteral("Asia/Singapore"), QStringLiteral("SGD"),
                                          QStringLiteral("Harbour Provisions")};

// A demo account as the back-end sends it: one role, at the main store, in English, with the
// demo shop's settings and no security PIN.
QJsonObject demoAccount(const QString &id, const QString &name, const QString &email, const QString &role,
                        const DemoOrganisation &organisation)
{
    // withDemoSettings() wraps the finished object so that changes made through the account
    // dialogs win: it replaces hasSecurityPin below and, once they have been changed, the name and
    // email given here.
    return withDemoSettings(QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("role"), role},
        {QStringLiteral("roles"), QJsonArray{role}},
        {QStringLiteral("organizationId"), organisation.id},
        {QStringLiteral("assignedStoreId"), kStoreId},
        {QStringLiteral("language"), QStringLiteral("EN")},
        {QStringLiteral("country"), organisation.country},
        {QStringLiteral("organizationTimezone"), organisation.timezone},
        {QStringLiteral("organizationCurrency"), organisation.currency},
        {QStringLiteral("organizationCountry"), organisation.country},
        {QStringLiteral("organizationName"), organisation.name},
        {QStringLiteral("hasSecurityPin"), false},
    });
}

// Builds a catalogue row. The dates are the same in each row, so a delta sync over them is ordered
// by ID alone. An empty barcode becomes JSON null, not empty text.
QJsonObject product(const QString &id, const QString &name, const QString &sku, const QString &barcode,
                    const QString &category, double cost, double price, double stock, const QString &unit,
                    bool loose = false)
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("storeId"), kStoreId},
        {QStringLiteral("name"), name},
        {QStringLiteral("sku"), sku},
        {QStringLiteral("barcode"), barcode.isEmpty() ? QJsonValue() : QJsonValue(barcode)},
        {QStringLiteral("category"), category},
        {QStringLiteral("brand"), QJsonValue()},
        {QStringLiteral("costPrice"), cost},
        {QStringLiteral("sellingPrice"), price},
        {QStringLiteral("promoPrice"), QJsonValue()},
        {QStringLiteral("promoStartsAt"), QJsonValue()},
        {QStringLiteral("promoEndsAt"), QJsonValue()},
        {QStringLiteral("stock"), stock},
        {QStringLiteral("lowStockThreshold"), 5},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("createdAt"), QStringLiteral("2026-11-01T08:00:00.000Z")},
        {QStringLiteral("updatedAt"), QStringLiteral("2026-12-01T08:00:00.000Z")},
        {QStringLiteral("isCustomBarcode"), false},
        {QStringLiteral("isLooseGood"), loose},
        {QStringLiteral("taxRate"), QJsonValue()},
        {QStringLiteral("imageUrl"), QJsonValue()},
    };
}

// Any known role will do, so a route guarded by this alone is open to a cashier as well as an
// owner.
bool authorised(const RecordedRequest &request)
{
    return !DemoShop::roleOf(request).isEmpty();
}

FakeResponse unauthorised()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

// An empty phone becomes JSON null, as for "Walk-in regular".
QJsonObject customer(const QString &id, const QString &name, const QString &phone, double totalDue)
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("storeId"), kStoreId},
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), phone.isEmpty() ? QJsonValue() : QJsonValue(phone)},
        {QStringLiteral("address"), QJsonValue()},
        {QStringLiteral("totalDue"), totalDue},
        {QStringLiteral("createdAt"), QStringLiteral("2026-10-01T08:00:00.000Z")},
        {QStringLiteral("updatedAt"), QStringLiteral("2026-12-01T08:00:00.000Z")},
    };
}

// Returns the first catalogue row whose field equals key, ignoring case, so "P-SOAP" finds p-soap.
// The row is a copy built from constants, so its stock is the seeded figure whatever has been
// sold.
std::optional<QJsonObject> findProduct(const QString &key, const QString &field)
{
    for (const QJsonValue &value : DemoShop::products()) {
        const QJsonObject product = value.toObject();
        if (product.value(field).toString().compare(key, Qt::CaseInsensitive) == 0)
            return product;
    }
    return std::nullopt;
}

// What the counter's requests change on the demo back-end while it runs.
struct CounterState {
    // The number for the next barcode record: the first answer carries bc-1, the second bc-2.
    int nextBarcode = 1;
};

void seedCounter(FakeBackend &backend)
{
    // Shared ownership keeps the counter alive after this function returns, for as long as a
    // handler holds it. Each seeding starts a new one at 1.
    auto state = std::make_shared<CounterState>();
    // The whole catalogue on a first sync; nothing new once the client holds the cursor.
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/sync"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QJsonObject cursor{{QStringLiteral("updatedAt"), QStringLiteral("2026-12-01T08:00:00.000Z")},
                                 {QStringLiteral("id"), QStringLiteral("p-rice-5kg")}};
        // Only the presence of cursorId counts, not its value: without it all six products go out,
        // with it none. The cursor sent back is the same either way.
        const bool upToDate = request.query.hasQueryItem(QStringLiteral("cursorId"));
        return FakeResponse::json(
            QJsonObject{{QStringLiteral("changed"), upToDate ? QJsonArray() : DemoShop::products()},
                        {QStringLiteral("deletedIds"), QJsonArray()},
                        {QStringLiteral("cursor"), cursor},
                        {QStringLiteral("hasMore"), false}});
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/by-barcode/:code"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const auto product = findProduct(request.params.value(QStringLiteral("code")), QStringLiteral("barcode"));
        return product ? FakeResponse::json(*product)
                       : FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Product not found"));
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/:id"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const auto product = findProduct(request.params.value(QStringLiteral("id")), QStringLiteral("id"));
        return product ? FakeResponse::json(*product)
                       : FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Product not found"));
    });
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/products/smart-suggestions"), [](const RecordedRequest &request) {
            if (!authorised(request))
                return unauthorised();
            QJsonArray suggestions;
            for (const QJsonValue &value : DemoShop::products()) {
                const QJsonObject p = value.toObject();
                // The cost price is not among the copied fields, so a caller that needs it has to
                // fetch the product itself.
                suggestions.append(
                    QJsonObject{{QStringLiteral("id"), p.value(QStringLiteral("id"))},
                                {QStringLiteral("name"), p.value(QStringLiteral("name"))},
                                {QStringLiteral("barcode"), p.value(QStringLiteral("barcode"))},
                                {QStringLiteral("sellingPrice"), p.value(QStringLiteral("sellingPrice"))},
                                {QStringLiteral("stock"), p.value(QStringLiteral("stock"))},
                                {QStringLiteral("lowStockThreshold"), p.value(QStringLiteral("lowStockThreshold"))},
                                {QStringLiteral("category"), p.value(QStringLiteral("category"))},
                                {QStringLiteral("brand"), p.value(QStringLiteral("brand"))}});
            }
            return FakeResponse::json(suggestions);
        });
    backend.on(
        QStringLiteral("POST"), QStringLiteral("/products/:id/barcodes"), [state](const RecordedRequest &request) {
            if (!authorised(request))
                return unauthorised();
            const QString productId = request.params.value(QStringLiteral("id"));
            // Checked before the body, so an unknown product gets a 404 even when the barcode is
            // blank as well.
            if (!findProduct(productId, QStringLiteral("id")))
                return FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Product not found"));
            const QJsonObject body = request.json().toObject();
            if (body.value(QStringLiteral("barcode")).toString().trimmed().isEmpty())
                return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"),
                                           QStringLiteral("Barcode is required"));
            // The reply echoes the request and only the counter moves. The barcode does not enter
            // the catalogue, so findProduct() will not find it afterwards. A missing isPrimary or
            // label is undefined, and QJsonObject leaves such a key out.
            return FakeResponse::json(
                201, QJsonObject{{QStringLiteral("id"), QStringLiteral("bc-%1").arg(state->nextBarcode++)},
                                 {QStringLiteral("productId"), productId},
                                 {QStringLiteral("barcode"), body.value(QStringLiteral("barcode"))},
                                 {QStringLiteral("isPrimary"), body.value(QStringLiteral("isPrimary"))},
                                 {QStringLiteral("label"), body.value(QStringLiteral("label"))}});
        });
}

} // namespace

QJsonArray DemoShop::customers()
{
    // One customer owes a whole amount, one owes nothing, and one owes a fraction and has no phone
    // number, so a screen meets each of these cases.
    return QJsonArray{
        customer(QStringLiteral("c-rahim"), QStringLiteral("Rahim Traders"), QStringLiteral("+8801711000001"), 1250),
        customer(QStringLiteral("c-nadia"), QStringLiteral("Nadia Akter"), QStringLiteral("+8801811000002"), 0),
        customer(QStringLiteral("c-walkin"), QStringLiteral("Walk-in regular"), QString(), 340.5),
    };
}

QString DemoShop::email()
{
    // The .test domain is reserved, so the address can never belong to a real mailbox.
    return QStringLiteral("owner@demo.tillora.test");
}

// One code serves registration, password reset and the change of e-mail address in the settings
// routes.
QString DemoShop::emailCode()
{
    return QStringLiteral("123456");
}

QString DemoShop::password()
{
    return QStringLiteral("demo-shop-1");
}

QString DemoShop::cashierEmail()
{
    return QStringLiteral("cashier@demo.tillora.test");
}

QString DemoShop::cashierPassword()
{
    return QStringLiteral("demo-till-1");
}

// Every role other than CASHIER shares the owner's password. Login and the currentPassword checks
// in the settings routes both call this, so the two agree.
QString DemoShop::passwordFor(const QString &role)
{
    return role == QLatin1String("CASHIER") ? cashierPassword() : password();
}

QString DemoShop::token()
{
    return tokenFor(QStringLiteral("OWNER"));
}

// STOCK_MANAGER gives the subject "u-demo-stock_manager". The same role gives the same text at
// each call, so tokens need not be stored to be recognised later.
QString DemoShop::tokenFor(const QString &role)
{
    return demoToken(QStringLiteral("u-demo-") + role.toLower(), role);
}

namespace {

// The shop whose request is being answered (set as each request arrives).
bool g_secondShopAsking = false;

} // namespace

QString DemoShop::secondEmail()
{
    return QStringLiteral("owner.sg@demo.tillora.test");
}

QString DemoShop::secondPassword()
{
    return QStringLiteral("demo-shop-2");
}

QString DemoShop::secondToken()
{
    // The subject differs from the one in tokenFor("OWNER"), which keeps the two owners' tokens
    // apart although both carry the role OWNER. It is also the ID in secondUser().
    return demoToken(QStringLiteral("u-demo-sg-owner"), QStringLiteral("OWNER"));
}

QJsonObject DemoShop::secondUser()
{
    return demoAccount(QStringLiteral("u-demo-sg-owner"), QStringLiteral("Demo Owner SG"), secondEmail(),
                       QStringLiteral("OWNER"), kHarbourProvisions);
}

bool DemoShop::isSecondShop(const RecordedRequest &request)
{
    // The entire header value has to match, the word "Bearer" and its letter case included.
    return request.header("authorization") == "Bearer " + secondToken().toUtf8();
}

qint64 DemoShop::clockOffsetSecs()
{
    // 28800 seconds for the second shop, 21600 for the first. The flag keeps its value between
    // requests, so the result is that of the shop that asked last, and 21600 before the first
    // request.
    return g_secondShopAsking ? 8 * 3600 : 6 * 3600;
}

// Builds each known token and compares it with the header. A missing header or an unknown token
// gives an empty string, which the handlers take as not signed in.
QString DemoShop::roleOf(const RecordedRequest &request)
{
    // Tested separately because the second owner's token is not among those the loop builds.
    if (isSecondShop(request))
        return QStringLiteral("OWNER");
    const QByteArray given = request.header("authorization");
    for (const QString &role : {QStringLiteral("OWNER"), QStringLiteral("ADMIN"), QStringLiteral("STOCK_MANAGER"),
                                QStringLiteral("CASHIER")}) {
        if (given == "Bearer " + tokenFor(role).toUtf8())
            return role;
    }
    return {};
}

QJsonObject DemoShop::user()
{
    return demoAccount(QStringLiteral("u-demo-owner"), QStringLiteral("Demo Owner"), email(), QStringLiteral("OWNER"),
                       kCornerMart);
}

QJsonObject DemoShop::cashierUser()
{
    return demoAccount(QStringLiteral("u-demo-cashier"), QStringLiteral("Demo Cashier"), cashierEmail(),
                       QStringLiteral("CASHIER"), kCornerMart);
}

QJsonObject DemoShop::userFor(const QString &role)
{
    return role == QLatin1String("CASHIER") ? cashierUser() : user();
}

QJsonArray DemoShop::stores()
{
    return demoAdminStores();
}

// The catalogue, built anew from constants at each call. Its rows cover several cases: lentils and
// eggs have no barcode, lentils are loose goods with a fractional stock of 40.5, and soap, with 3
// left against a threshold of 5, is the only one low on stock. Changing an ID also changes the
// order and pages of the delta sync.
QJsonArray DemoShop::products()
{
    return QJsonArray{
        product(QStringLiteral("p-rice-5kg"), QStringLiteral("Rice 5 kg"), QStringLiteral("RICE-5"),
                QStringLiteral("4006381333931"), QStringLiteral("Grocery"), 380, 420, 24, QStringLiteral("pcs")),
        product(QStringLiteral("p-lentils"), QStringLiteral("Red lentils"), QStringLiteral("LEN-LOOSE"), QString(),
                QStringLiteral("Grocery"), 95, 110, 40.5, QStringLiteral("kg"), true),
        product(QStringLiteral("p-tea-200"), QStringLiteral("Black tea 200 g"), QStringLiteral("TEA-200"),
                QStringLiteral("5012345678900"), QStringLiteral("Beverages"), 120, 150, 18, QStringLiteral("pcs")),
        product(QStringLiteral("p-soap"), QStringLiteral("Bath soap"), QStringLiteral("SOAP-1"),
                QStringLiteral("8901234567892"), QStringLiteral("Personal care"), 35, 45, 3, QStringLiteral("pcs")),
        product(QStringLiteral("p-oil-1l"), QStringLiteral("Soybean oil 1 L"), QStringLiteral("OIL-1L"),
                QStringLiteral("7612345678903"), QStringLiteral("Grocery"), 165, 185, 30, QStringLiteral("pcs")),
        product(QStringLiteral("p-eggs"), QStringLiteral("Eggs (dozen)"), QStringLiteral("EGG-12"), QString(),
                QStringLiteral("Dairy & eggs"), 130, 150, 12, QStringLiteral("dozen")),
    };
}

// Takes one posted sale, purchase or expense, storing each offlineSyncId once. The checks run in
// the order sign-in, ID, a sale's items; then the ID is looked up, and only an unknown one adds a
// write. With m_nextReceipt at 7, a sale "a1" posted twice stores one write, moves the stock once
// and gets S-7 both times, while m_deliveries rises by 2.
FakeResponse DemoWrites::handle(const RecordedRequest &request, const QString &endpoint)
{
    if (!authorised(request))
        return unauthorised();
    const QJsonValue json = request.json();
    const QJsonObject body = json.toObject();
    // Kept as a raw value so that a missing ID, which is undefined, can be told from null or a
    // number. Only a missing one can become direct-N; null and numbers fail the check below, as
    // does a sale without an ID.
    QJsonValue id = body.value(QStringLiteral("offlineSyncId"));
    // A purchase or an expense posted without "offlineSyncId" is a direct create (saved online).
    if (json.isObject() && id.isUndefined() &&
        (endpoint == QLatin1String("/stock-purchases") || endpoint == QLatin1String("/expenses")))
        id = QStringLiteral("direct-%1").arg(m_nextDirect++);
    // Empty text is refused as well; otherwise all posts with an empty ID would count as one
    // write.
    if (!json.isObject() || !id.isString() || id.toString().isEmpty())
        return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"),
                                   QStringLiteral("offlineSyncId is required"));
    const bool sale = endpoint == QLatin1String("/sync");
    // An empty array passes; a missing "items" or one of another type does not. The test precedes
    // the lookup, so a refused sale uses up no receipt number.
    if (sale && !body.value(QStringLiteral("items")).isArray())
        return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("items are required"));

    // m_byId leads from an ID to the write's position in m_writes, which stays right only while
    // writes are appended and never removed or reordered. The three endpoints share this index, so
    // an ID has to be unique across them.
    auto known = m_byId.constFind(id.toString());
    if (known == m_byId.constEnd()) {
        // A receipt number is drawn only here and only for a sale, so purchases and repeats leave
        // no gaps in the S- sequence. The store comes from the X-Store-Id header, not the body.
        m_writes.append(Write{endpoint, id.toString(), QString::fromUtf8(request.header("x-store-id")), body,
                              sale ? QStringLiteral("S-%1").arg(m_nextReceipt++) : QString()});
        // The append has to come first: the new write is then the last one, at size() - 1.
        // Inserting can invalidate iterators, so known is set from the result.
        known = m_byId.insert(id.toString(), m_writes.size() - 1);
        // The goods left the shelf: the catalogue's stock goes down once per sale.
        if (sale)
            moveStock(m_writes.last().storeId, body.value(QStringLiteral("items")).toArray(), -1);
    }
    // Taken after the append, which may move the elements and would leave an earlier reference
    // dangling.
    const Write &write = m_writes.at(*known);
    // Counts accepted posts, repeats included; refused ones have returned by now.
    ++m_deliveries;
    QJsonObject answer{{QStringLiteral("id"), QStringLiteral("w-%1").arg(write.offlineSyncId)},
                       {QStringLiteral("offlineSyncId"), write.offlineSyncId}};
    if (sale) {
        answer.insert(QStringLiteral("receiptNumber"), write.receiptNumber);
        answer.insert(QStringLiteral("conflicts"), QJsonArray());
    }
    // A repeat gets 201 as well, so a client that retries after losing the reply sees an ordinary
    // success.
    return FakeResponse::json(201, answer);
}

// Returns a copy, which stays valid when later posts grow the list, or nullopt for an unknown ID.
// A direct create is found under its direct-N ID.
std::optional<DemoWrites::Write> DemoWrites::find(const QString &offlineSyncId) const
{
    const auto known = m_byId.constFind(offlineSyncId);
    if (known == m_byId.constEnd())
        return std::nullopt;
    return m_writes.at(*known);
}

namespace {

// Leads from a back-end's address to its writes. The pointers are weak, so the registry keeps no
// DemoWrites alive; the route handlers hold the strong ones.
QHash<const FakeBackend *, std::weak_ptr<DemoWrites>> &writesByBackend()
{
    static QHash<const FakeBackend *, std::weak_ptr<DemoWrites>> registry;
    return registry;
}

} // namespace

// Null for a back-end that was never seeded, because value() then yields an empty weak pointer,
// and also once the last owner is gone. Callers have to test the result.
std::shared_ptr<DemoWrites> demoWritesOf(const FakeBackend &backend)
{
    return writesByBackend().value(&backend).lock();
}

// Gives the back-end a new, empty record. Seeding the same back-end again replaces the registry
// entry, so demoWritesOf() then finds the newer one.
std::shared_ptr<DemoWrites> seedDemoWrites(FakeBackend &backend)
{
    auto writes = std::make_shared<DemoWrites>();
    // The clean-up is connected at the first seeding only, so this test must come before the
    // insert below. Without the clean-up, a later back-end at the same address would start with
    // the old one's entry. key is used for lookup and is not dereferenced.
    if (!writesByBackend().contains(&backend)) {
        const FakeBackend *key = &backend;
        QObject::connect(&backend, &QObject::destroyed, [key] { writesByBackend().remove(key); });
    }
    writesByBackend().insert(&backend, writes);
    for (const QString &endpoint :
         {QStringLiteral("/sync"), QStringLiteral("/stock-purchases"), QStringLiteral("/expenses")}) {
        // Both captures are copies: writes makes the handler a co-owner of the record, and
        // endpoint has to outlive the loop it comes from.
        backend.on(QStringLiteral("POST"), endpoint,
                   [writes, endpoint](const RecordedRequest &request) { return writes->handle(request, endpoint); });
    }
    return writes;
}

void seedDemoShop(FakeBackend &backend)
{
    // Each answer's times are written on the clock of the shop that asks (the signal comes
    // before the route answers, on the same thread).
    QObject::connect(&backend, &FakeBackend::requestReceived,
                     [](const RecordedRequest &request) { g_secondShopAsking = DemoShop::isSecondShop(request); });
    // Created first because the purchase and account modules below are given this same record.
    const std::shared_ptr<DemoWrites> writes = seedDemoWrites(backend);
    seedDemoPurchases(backend, writes);
    seedDemoAccounts(backend, writes);
    seedDemoSettings(backend);
    seedDemoSupport(backend);
    seedDemoAdmin(backend);
    backend.on(QStringLiteral("POST"), QStringLiteral("/auth/login"), [](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString email = body.value(QStringLiteral("email")).toString();
        const QString password = body.value(QStringLiteral("password")).toString();
        // Letter case counts in the password but not in the address. The token and user sent are
        // the second shop's own, so later requests are recognised as coming from it.
        if (email.compare(DemoShop::secondEmail(), Qt::CaseInsensitive) == 0 && password == DemoShop::secondPassword())
            return FakeResponse::json(QJsonObject{{QStringLiteral("token"), DemoShop::secondToken()},
                                                  {QStringLiteral("user"), DemoShop::secondUser()},
                                                  {QStringLiteral("stores"), DemoShop::stores()}});
        for (const QString &role : {QStringLiteral("OWNER"), QStringLiteral("CASHIER")}) {
            // These are the fixed addresses, so an e-mail change made through the settings does
            // not alter what to sign in with.
            const QString known = role == QLatin1String("CASHIER") ? DemoShop::cashierEmail() : DemoShop::email();
            if (email.compare(known, Qt::CaseInsensitive) == 0 && password == DemoShop::passwordFor(role))
                return FakeResponse::json(QJsonObject{{QStringLiteral("token"), DemoShop::tokenFor(role)},
                                                      {QStringLiteral("user"), DemoShop::userFor(role)},
                                                      {QStringLiteral("stores"), DemoShop::stores()}});
        }
        return FakeResponse::error(401, QStringLiteral("INVALID_CREDENTIALS"),
                                   QStringLiteral("Invalid email or password"));
    });
    // Registration and password reset. The demo e-mails nothing: its one-time code is DemoShop::emailCode(), and a
    // correct code signs in to the demo shop. The demo password never changes, so the printed details keep working.
    backend.on(QStringLiteral("POST"), QStringLiteral("/auth/register"), [](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        // A missing key reads as empty text and spaces are trimmed away, so absent and blank
        // fields get the same 400.
        for (const char *key : {"name", "email", "password", "organizationName", "storeName", "country"})
            if (body.value(QLatin1String(key)).toString().trimmed().isEmpty())
                return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"),
                                           QStringLiteral("Please fill in every field"));
        // No registration is stored: only the demo owner's address counts as taken, and any other
        // can be registered repeatedly.
        if (body.value(QStringLiteral("email")).toString().trimmed().compare(DemoShop::email(), Qt::CaseInsensitive) == 0)
            return FakeResponse::error(409, QStringLiteral("EMAIL_IN_USE"),
                                       QStringLiteral("An account with this email already exists"));
        return FakeResponse::json(201, QJsonObject{{QStringLiteral("verificationRequired"), true},
                                                   {QStringLiteral("message"), QStringLiteral("Verification code sent")}});
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/auth/verify-otp"), [](const RecordedRequest &request) {
        if (request.json().toObject().value(QStringLiteral("code")).toString() != DemoShop::emailCode())
            return FakeResponse::error(400, QStringLiteral("INVALID_OTP"), QStringLiteral("Invalid or expired code"));
        return FakeResponse::json(QJsonObject{{QStringLiteral("token"), DemoShop::token()},
                                              {QStringLiteral("user"), DemoShop::user()},
                                              {QStringLiteral("stores"), DemoShop::stores()}});
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/auth/resend-otp"), [](const RecordedRequest &) {
        return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Verification code sent")}});
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password"), [](const RecordedRequest &request) {
        const QString email = request.json().toObject().value(QStringLiteral("email")).toString();
        if (email.isEmpty())
            return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("Email is required"));
        // The same answer for every address, so the form does not tell who has an account.
        return FakeResponse::json(
            QJsonObject{{QStringLiteral("message"), QStringLiteral("If the account exists, a code was sent")}});
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/auth/reset-password"), [](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        // The code is checked before the password, so with both wrong the answer is INVALID_OTP.
        // The new password is only measured: five characters fail, six pass.
        if (body.value(QStringLiteral("code")).toString() != DemoShop::emailCode())
            return FakeResponse::error(400, QStringLiteral("INVALID_OTP"), QStringLiteral("Invalid or expired code"));
        if (body.value(QStringLiteral("password")).toString().size() < 6)
            return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"),
                                       QStringLiteral("Password must be at least 6 characters"));
        return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Password updated")}});
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/users/me"), [](const RecordedRequest &request) {
        // roleOf() gives OWNER for both shops' owners, so the second shop is asked about
        // separately; otherwise its owner would receive Corner Mart's user.
        return authorised(request) ? FakeResponse::json(QJsonObject{{QStringLiteral("user"), DemoShop::isSecondShop(request)
                                                                                                 ? DemoShop::secondUser()
                                                                                                 : DemoShop::userFor(DemoShop::roleOf(request))},
                                                                    {QStringLiteral("stores"), DemoShop::stores()}})
                                   : unauthorised();
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QJsonArray all = DemoShop::products();
        // The whole catalogue as a single page. The paging values are constants and the query is
        // not read, which holds while there are no more than 50 products.
        return FakeResponse::json(QJsonObject{{QStringLiteral("data"), all},
                                              {QStringLiteral("total"), all.size()},
                                              {QStringLiteral("page"), 1},
                                              {QStringLiteral("limit"), 50},
                                              {QStringLiteral("totalPages"), 1}});
    });
    // This also registers /products/sync, /products/:id and /products/by-barcode/:code, which are
    // registered again below, so moving the call changes the order in which handlers for the same
    // path are added.
    seedCounter(backend);
    // Delta sync: the products after the cursor in (updatedAt, id) order, a few per page.
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/sync"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        // With six products, the first page holds p-eggs, p-lentils, p-oil-1l and p-rice-5kg, with
        // hasMore true and the cursor at p-rice-5kg. The second holds p-soap and p-tea-200 with
        // hasMore false. A third request, with the cursor at p-tea-200, finds nothing.
        constexpr int kPageSize = 4;
        QList<QJsonObject> all;
        for (const QJsonValue &p : DemoShop::products())
            all.append(p.toObject());
        // Pairs compare by updatedAt and then, for equal times, by ID, so unique IDs give one
        // definite order. Comparing times as text works because they share one fixed-width UTC
        // format.
        const auto key = [](const QJsonObject &p) {
            return qMakePair(p.value(QStringLiteral("updatedAt")).toString(), p.value(QStringLiteral("id")).toString());
        };
        std::sort(all.begin(), all.end(), [&](const QJsonObject &a, const QJsonObject &b) { return key(a) < key(b); });
        // Half a cursor counts as none, and the sync starts from the beginning.
        const bool hasCursor = request.query.hasQueryItem(QStringLiteral("cursorId")) &&
                               request.query.hasQueryItem(QStringLiteral("cursorUpdatedAt"));
        // Decoded fully because the colons of the timestamp may arrive as %3A, and the text is
        // compared with the plain form in the catalogue.
        const QPair<QString, QString> after(
            request.query.queryItemValue(QStringLiteral("cursorUpdatedAt"), QUrl::FullyDecoded),
            request.query.queryItemValue(QStringLiteral("cursorId"), QUrl::FullyDecoded));
        QJsonArray changed;
        int remaining = 0;
        for (const QJsonObject &p : all) {
            // Strictly after the cursor: the product it names ended the previous page and would
            // otherwise be sent again.
            if (hasCursor && !(after < key(p)))
                continue;
            // Once the page is full the loop goes on only to count what is left, which decides
            // hasMore.
            if (changed.size() < kPageSize)
                changed.append(p);
            else
                ++remaining;
        }
        QJsonObject page{{QStringLiteral("changed"), changed},
                         {QStringLiteral("deletedIds"), QJsonArray()},
                         {QStringLiteral("hasMore"), remaining > 0}};
        // The cursor names the last product sent. When nothing is left, the client's own cursor
        // goes back so that it keeps its place; an empty catalogue asked without a cursor gets
        // none.
        if (!changed.isEmpty()) {
            const QJsonObject last = changed.last().toObject();
            page.insert(QStringLiteral("cursor"), QJsonObject{{QStringLiteral("updatedAt"), key(last).first},
                                                              {QStringLiteral("id"), key(last).second}});
        } else if (hasCursor) {
            page.insert(QStringLiteral("cursor"), QJsonObject{{QStringLiteral("updatedAt"), after.first},
                                                              {QStringLiteral("id"), after.second}});
        }
        return FakeResponse::json(page);
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/:id"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        for (const QJsonValue &p : DemoShop::products()) {
            if (p.toObject().value(QStringLiteral("id")).toString() == request.params.value(QStringLiteral("id")))
                return FakeResponse::json(p);
        }
        return FakeResponse::error(404, QStringLiteral("PRODUCT_NOT_FOUND"), QStringLiteral("Product not found"));
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/by-barcode/:code"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QString code = request.params.value(QStringLiteral("code"));
        for (const QJsonValue &p : DemoShop::products()) {
            // A null barcode reads as empty text, so without the isEmpty() test an empty code
            // would match p-lentils, the first product without a barcode.
            if (!code.isEmpty() && p.toObject().value(QStringLiteral("barcode")).toString() == code)
                return FakeResponse::json(p);
        }
        return FakeResponse::error(404, QStringLiteral("PRODUCT_NOT_FOUND"), QStringLiteral("Product not found"));
    });
    // The change stream stays open; the demo catalogue never changes, so only a greeting.
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/events"), [](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        // In an event stream a line that starts with a colon is a comment, so the client sees an
        // open connection but receives no event.
        return FakeResponse::eventStream({": connected\n\n"});
    });
    // Registered as a ready answer instead of a handler, so it is the same for everyone and needs
    // no sign-in.
    backend.on(QStringLiteral("GET"), QStringLiteral("/maintenance"),
               FakeResponse::json(QJsonObject{{QStringLiteral("maintenance"), false},
                                              {QStringLiteral("message"), QString()},
                                              {QStringLiteral("custom"), false}}));
    // Last: the product list and editing routes replace the plain ones above.
    seedDemoProducts(backend);
}

} // namespace tillora::testing
