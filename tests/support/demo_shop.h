#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tillora::testing {

class FakeBackend;
struct FakeResponse;
struct RecordedRequest;

// The demo shop: one owner, a cashier, one store and a handful of products, answered the way
// the shop back-end answers. Sign in as email() / password(), or as the cashier with
// cashierEmail() / cashierPassword().
struct DemoShop {
    static QString email();
    static QString password();
    static QString cashierEmail();
    static QString cashierPassword();
    // The password of the demo account of that role (the cashier's, else the owner's).
    static QString passwordFor(const QString &role);
    // The one-time code the demo "e-mails" for registration and password reset.
    static QString emailCode();
    // A JSON Web Token whose claims name the owner (unsigned: the demo back-end checks it by
    // equality, and the client never trusts claims for access).
    static QString token();
    // The same kind of token for a user of another role ("ADMIN", "STOCK_MANAGER",
    // "CASHIER"); the owner's is token().
    static QString tokenFor(const QString &role);
    // The role whose demo token the request carries; empty without one.
    static QString roleOf(const RecordedRequest &request);
    static QJsonObject user();
    // The cashier of the demo store.
    static QJsonObject cashierUser();
    // The account a token of that role signs in (the cashier's, else the owner's).
    static QJsonObject userFor(const QString &role);
    // The organisation's stores as they now stand (the store administration may add and edit them).
    static QJsonArray stores();
    static QJsonArray products();
    // Credit customers of the store.
    static QJsonArray customers();

    // The second demo shop: an owner in another market (Singapore: dollars, western digit
    // grouping, card tenders), signed in as secondEmail() / secondPassword(). It works on the
    // demo store and its book; its times are written on its own clock.
    static QString secondEmail();
    static QString secondPassword();
    static QString secondToken();
    static QJsonObject secondUser();
    static bool isSecondShop(const RecordedRequest &request);
    // The UTC offset, in seconds, of the clock of the shop whose request the back-end is
    // answering (Asia/Singapore for the second shop's token, else Asia/Dhaka): the shop back-end
    // writes its times on the shop's wall clock. Follows each request seedDemoShop sees.
    static qint64 clockOffsetSecs();
};

// What the demo back-end recorded of the writes the outbox delivers ("/sync" sales,
// "/stock-purchases", "/expenses"). Like the shop back-end, it records a given
// "offlineSyncId" once: a repeated delivery is answered as the first one was (a sale with the
// same receipt number) and records nothing new.
class DemoWrites {
public:
    struct Write {
        QString endpoint;
        QString offlineSyncId;
        QString storeId;
        QJsonObject body;
        QString receiptNumber; // sales only
    };

    // Answers one delivery to the endpoint: 401 without a demo token, 400 for a body that is
    // not an object with a non-empty text "offlineSyncId" (or a sale without an "items"
    // array), else 201 with the recorded write. A purchase or an expense posted without "offlineSyncId" is
    // a direct create (the form saving online) and is recorded each time.
    FakeResponse handle(const RecordedRequest &request, const QString &endpoint);

    // Distinct writes recorded, in order.
    const QList<Write> &writes() const { return m_writes; }
    int count() const { return int(m_writes.size()); }
    std::optional<Write> find(const QString &offlineSyncId) const;
    // Every delivery that was answered as recorded, repeats included.
    int deliveries() const { return m_deliveries; }

    // Moves the catalogue's stock by a sale's "items" ({ productId, quantity }) in a store:
    // sign -1 when a sale is recorded (once, not for a repeated delivery), +1 when a voided sale
    // gives its goods back. The demo catalogue (seedDemoProducts) installs it.
    using StockMove = std::function<void(const QString &storeId, const QJsonArray &items, double sign)>;
    void setStockMove(StockMove move) { m_stockMove = std::move(move); }
    void moveStock(const QString &storeId, const QJsonArray &items, double sign) const
    {
        if (m_stockMove)
            m_stockMove(storeId, items, sign);
    }

private:
    StockMove m_stockMove;
    QList<Write> m_writes;
    QHash<QString, qsizetype> m_byId; // offlineSyncId → index in m_writes
    int m_deliveries = 0;
    int m_nextReceipt = 1001;
    int m_nextDirect = 1;
};

// Registers POST "/sync", "/stock-purchases" and "/expenses" (replacing earlier routes of
// them) over one record of writes, and answers it.
std::shared_ptr<DemoWrites> seedDemoWrites(FakeBackend &backend);
// The record the last seedDemoWrites on this back-end made, while it lives; null before one.
std::shared_ptr<DemoWrites> demoWritesOf(const FakeBackend &backend);

// Registers the demo shop's endpoints on the back-end, the write endpoints included.
void seedDemoShop(FakeBackend &backend);

} // namespace tillora::testing
