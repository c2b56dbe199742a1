/*
 * Serves an editable product catalogue, with its barcodes, paged lists and delta sync, from
 * memory. Each seeding makes one ProductsState that its route handlers share through a shared_ptr,
 * so separately seeded back-ends do not see each other's edits. Whatever creates, changes or
 * removes a product takes a time from nextStamp, and syncPage relies on those times to tell a
 * client what is new. Barcode lists are filled on first use by barcodesOf. Recorded sales move the
 * stock only if demoWritesOf finds the back-end's DemoWrites at seeding time, so that has to be
 * set up first.
 */
#include "demo_products.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tillora::testing {

namespace {

// Must equal the id of the store in the administration's list, since created products and barcodes
// carry it and stock moves for another store are ignored.
const QString kStoreId = QStringLiteral("st-demo-main");
const QString kNow = QStringLiteral("2026-12-02T09:00:00.000Z");

bool authorised(const RecordedRequest &request)
{
    return !DemoShop::roleOf(request).isEmpty();
}

FakeResponse unauthorised()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

FakeResponse notFound()
{
    return FakeResponse::error(404, QStringLiteral("PRODUCT_NOT_FOUND"), QStringLiteral("Product not found"));
}

FakeResponse invalid(const QString &message)
{
    return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), message);
}

// What the demo catalogue holds while the back-end runs.
struct ProductsState {
    QList<QJsonObject> products;
    QHash<QString, QJsonArray> barcodes; // product id → its barcodes, its own first
    // Products whose own barcode has already been put into their list. An empty list cannot stand
    // for "not yet done": once the own barcode is deleted, the next read would bring it back.
    QSet<QString> seeded;
    int nextProduct = 1;
    // Gives both a new barcode's id and, when asked for, its generated code.
    int nextBarcode = 1;
    // Writes carry later and later times, so the delta sync of the counter finds them.
    int writes = 0;
    // Kept because a product that is gone from the list can no longer tell a syncing client that
    // it was removed.
    QList<QPair<QString, QString>> deleted; // (time, id) of removed products

    // Counts one second per write from a fixed start rather than reading the clock: the first
    // write gets 09:00:01, the second 09:00:02. No two writes share a time, and the fixed width
    // lets the sync compare times as plain text.
    QString nextStamp()
    {
        return QDateTime(QDate(2026, 12, 2), QTime(9, 0), Qt::UTC)
            .addSecs(++writes)
            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    }

    // Gives -1 for an unknown id. The index holds only until a product is removed, so handlers
    // look it up afresh at each request.
    qsizetype indexOf(const QString &id) const
    {
        for (qsizetype i = 0; i < products.size(); ++i) {
            if (products.at(i).value(QStringLiteral("id")).toString() == id)
                return i;
        }
        return -1;
    }
};

// "low" and "out" do not overlap: with a threshold of 5, a stock of 5 is low, 6 is neither, and 0
// or less is out. Any other status, an empty one included, lets every product through.
bool matchesStatus(const QString &status, const QJsonObject &p)
{
    const double stock = p.value(QStringLiteral("stock")).toDouble();
    const double threshold = p.value(QStringLiteral("lowStockThreshold")).toDouble();
    if (status == QLatin1String("low"))
        return stock > 0 && stock <= threshold;
    if (status == QLatin1String("out"))
        return stock <= 0;
    return true;
}

// A null barcode reads as empty text and so does not match. Only the product's own barcode is
// searched here, not the further ones in its list.
bool matchesSearch(const QString &search, const QJsonObject &p)
{
    if (search.isEmpty())
        return true;
    for (const char *key : {"name", "sku", "barcode"}) {
        if (p.value(QLatin1String(key)).toString().contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

FakeResponse listProducts(const ProductsState &state, const RecordedRequest &request)
{
    const QString search = request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
    const QString status = request.query.queryItemValue(QStringLiteral("stockStatus"), QUrl::FullyDecoded);
    // A missing, unreadable or negative page number becomes 1; toInt gives 0 for text it cannot
    // read.
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt();
    if (limit < 1)
        limit = 20;
    QList<QJsonObject> matches;
    double stockValue = 0;
    for (const QJsonObject &p : state.products) {
        if (!matchesSearch(search, p))
            continue;
        // Summed before the status filter, so the stock value covers every product the search
        // finds, while the count covers only those that also have the asked status. Asking for
        // "out" can thus show 2 products beside a large stock value.
        stockValue += p.value(QStringLiteral("stock")).toDouble() * p.value(QStringLiteral("sellingPrice")).toDouble();
        if (matchesStatus(status, p))
            matches.append(p);
    }
    std::sort(matches.begin(), matches.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("name")).toString() < b.value(QStringLiteral("name")).toString();
    });
    // Rounds up: 41 matches at 20 a page give (41 + 19) / 20 = 3 pages. No matches would give 0,
    // so the result is held at 1.
    const int totalPages = std::max<int>(1, int((matches.size() + limit - 1) / limit));
    QJsonArray data;
    // Page 3 of 41 matches at 20 a page runs from 40 to min(41, 60), one row; a page past the end
    // starts beyond the bound and comes out empty. Widening before the multiplication keeps a
    // large page number from overflowing int.
    for (qsizetype i = qsizetype(page - 1) * limit; i < std::min<qsizetype>(matches.size(), qsizetype(page) * limit); ++i)
        data.append(matches.at(i));
    return FakeResponse::json(QJsonObject{
        {QStringLiteral("data"), data},
        {QStringLiteral("total"), matches.size()},
        {QStringLiteral("page"), page},
        {QStringLiteral("limit"), limit},
        {QStringLiteral("totalPages"), totalPages},
        {QStringLiteral("meta"),
         QJsonObject{{QStringLiteral("totalCount"), matches.size()}, {QStringLiteral("totalStockValue"), stockValue}}},
    });
}

// A product made from a form's body: the demo's defaults for what it leaves out.
QJsonObject createdProduct(ProductsState &state, const QJsonObject &body)
{
    // Taken once, so that a new product's created and updated times agree.
    const QString now = state.nextStamp();
    QJsonObject p{
        {QStringLiteral("id"), QStringLiteral("p-new-%1").arg(state.nextProduct++)},
        {QStringLiteral("storeId"), kStoreId},
        {QStringLiteral("sku"), QString()},
        {QStringLiteral("barcode"), QJsonValue()},
        {QStringLiteral("category"), QJsonValue()},
        {QStringLiteral("brand"), QJsonValue()},
        {QStringLiteral("costPrice"), 0},
        {QStringLiteral("sellingPrice"), 0},
        {QStringLiteral("promoPrice"), QJsonValue()},
        {QStringLiteral("promoStartsAt"), QJsonValue()},
        {QStringLiteral("promoEndsAt"), QJsonValue()},
        {QStringLiteral("stock"), 0},
        {QStringLiteral("lowStockThreshold"), 5},
        {QStringLiteral("unit"), QStringLiteral("pcs")},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("createdAt"), now},
        {QStringLiteral("updatedAt"), now},
        {QStringLiteral("isCustomBarcode"), false},
        {QStringLiteral("isLooseGood"), false},
        {QStringLiteral("taxRate"), QJsonValue()},
        {QStringLiteral("imageUrl"), QJsonValue()},
    };
    // The body goes over the defaults member by member, so an opening stock is accepted here,
    // unlike in an edit. The id and store stay the back-end's own; a client that sent them could
    // otherwise take over another product's id.
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        if (it.key() != QLatin1String("id") && it.key() != QLatin1String("storeId"))
            p.insert(it.key(), it.value());
    }
    return p;
}

FakeResponse syncPage(const ProductsState &state, const RecordedRequest &request)
{
    // Small enough that five products already make a client fetch a second page.
    constexpr int kPageSize = 4;
    using Key = QPair<QString, QString>;
    QList<QJsonObject> all = state.products;
    const auto key = [](const QJsonObject &p) {
        return Key(p.value(QStringLiteral("updatedAt")).toString(), p.value(QStringLiteral("id")).toString());
    };
    std::sort(all.begin(), all.end(), [&](const QJsonObject &a, const QJsonObject &b) { return key(a) < key(b); });
    // Both halves are needed to place the client in the order; with only one, the request is
    // treated as a first sync.
    const bool hasCursor = request.query.hasQueryItem(QStringLiteral("cursorId")) &&
                           request.query.hasQueryItem(QStringLiteral("cursorUpdatedAt"));
    const Key after(request.query.queryItemValue(QStringLiteral("cursorUpdatedAt"), QUrl::FullyDecoded),
                    request.query.queryItemValue(QStringLiteral("cursorId"), QUrl::FullyDecoded));
    QJsonArray changed;
    int remaining = 0;
    for (const QJsonObject &p : all) {
        // Strictly after the cursor as a (time, id) pair. The id settles products that share a
        // time: if a page ends at ("T", "b"), then ("T", "c") still comes next, where comparing
        // times alone would skip it.
        if (hasCursor && !(after < key(p)))
            continue;
        if (changed.size() < kPageSize)
            changed.append(p);
        else
            ++remaining;
    }
    QJsonArray deletedIds;
    // A first sync has nothing to delete. Later ones get every removal after the cursor's time,
    // without paging.
    if (hasCursor) {
        for (const Key &gone : state.deleted) {
            if (after.first < gone.first)
                deletedIds.append(gone.second);
        }
    }
    QJsonObject page{{QStringLiteral("changed"), changed},
                     {QStringLiteral("deletedIds"), deletedIds},
                     {QStringLiteral("hasMore"), remaining > 0}};
    Key cursor = after;
    if (!changed.isEmpty())
        cursor = key(changed.last().toObject());
    // A removal later than every change moves the cursor past it, so it is sent once.
    if (remaining == 0) {
        // Only on the last page: moving the cursor to a removal while changes remain would skip
        // those older than it. After a last change at 09:00:03 and a removal at 09:00:05, the
        // cursor becomes 09:00:05 with an empty id, which sorts before any product id at that
        // time.
        for (const Key &gone : state.deleted) {
            if (cursor.first < gone.first)
                cursor = Key(gone.first, QString());
        }
    }
    // With nothing new, the client's own cursor is sent back. It is left out only when a first
    // sync finds neither products nor removals.
    if (!changed.isEmpty() || hasCursor || cursor != after)
        page.insert(QStringLiteral("cursor"), QJsonObject{{QStringLiteral("updatedAt"), cursor.first},
                                                          {QStringLiteral("id"), cursor.second}});
    return FakeResponse::json(page);
}

QJsonObject barcodeJson(const QString &id, const QString &productId, const QString &code, const QJsonValue &label,
                        bool isPrimary, bool generated)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("productId"), productId},
                       {QStringLiteral("storeId"), kStoreId},
                       {QStringLiteral("barcode"), code},
                       {QStringLiteral("label"), label},
                       {QStringLiteral("isPrimary"), isPrimary},
                       {QStringLiteral("isGenerated"), generated},
                       {QStringLiteral("createdAt"), kNow}};
}

} // namespace

// A product's list starts with its own barcode, as primary.
QJsonArray &barcodesOf(ProductsState &state, const QString &productId)
{
    // Creates an empty list for an unknown id, so handlers that need a real product check that
    // first. The reference points into the hash, where adding another product's list may move it;
    // finish with one list before asking for the next.
    QJsonArray &list = state.barcodes[productId];
    if (!state.seeded.contains(productId)) {
        state.seeded.insert(productId);
        const qsizetype i = state.indexOf(productId);
        const QString own = i < 0 ? QString() : state.products.at(i).value(QStringLiteral("barcode")).toString();
        // The "bc-own-" prefix is how listCustomBarcodes tells this entry from added ones, so the
        // two must change together.
        if (!own.isEmpty())
            list.prepend(barcodeJson(QStringLiteral("bc-own-") + productId, productId, own, QJsonValue(), true,
                                     state.products.at(i).value(QStringLiteral("isCustomBarcode")).toBool()));
    }
    return list;
}

// The barcodes the shop made (every one but a product's own maker's code, unless that product
// uses custom barcodes), by product name, then as listed; "search" matches the code, the label,
// the product's name or SKU.
FakeResponse listCustomBarcodes(ProductsState &state, const RecordedRequest &request)
{
    const QString search = request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt();
    if (limit < 1)
        limit = 20;
    QList<QJsonObject> products = state.products;
    // Works on a copy, leaving the catalogue's order alone; the stable sort keeps products of the
    // same name in that order.
    std::stable_sort(products.begin(), products.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("name")).toString() < b.value(QStringLiteral("name")).toString();
    });
    QList<QJsonObject> rows;
    for (const QJsonObject &p : std::as_const(products)) {
        const QString productId = p.value(QStringLiteral("id")).toString();
        const bool custom = p.value(QStringLiteral("isCustomBarcode")).toBool();
        for (const QJsonValue &value : barcodesOf(state, productId)) {
            const QJsonObject b = value.toObject();
            const QString id = b.value(QStringLiteral("id")).toString();
            // Drops just the product's own code; barcodes added to the same product are still
            // listed.
            if (!custom && id.startsWith(QLatin1String("bc-own-")))
                continue;
            const QJsonObject row{{QStringLiteral("barcodeId"), id},
                                  {QStringLiteral("barcode"), b.value(QStringLiteral("barcode"))},
                                  {QStringLiteral("label"), b.value(QStringLiteral("label"))},
                                  {QStringLiteral("isPrimary"), b.value(QStringLiteral("isPrimary"))},
                                  {QStringLiteral("productId"), productId},
                                  {QStringLiteral("productName"), p.value(QStringLiteral("name"))},
                                  {QStringLiteral("sellingPrice"), p.value(QStringLiteral("sellingPrice"))},
                                  {QStringLiteral("sku"), p.value(QStringLiteral("sku"))}};
            bool matches = search.isEmpty();
            for (const char *key : {"barcode", "label", "productName", "sku"}) {
                if (!matches && row.value(QLatin1String(key)).toString().contains(search, Qt::CaseInsensitive))
                    matches = true;
            }
            if (matches)
                rows.append(row);
        }
    }
    const int totalPages = std::max<int>(1, int((rows.size() + limit - 1) / limit));
    QJsonArray data;
    for (qsizetype i = qsizetype(page - 1) * limit; i < std::min<qsizetype>(rows.size(), qsizetype(page) * limit); ++i)
        data.append(rows.at(i));
    return FakeResponse::json(QJsonObject{{QStringLiteral("data"), data},
                                          {QStringLiteral("total"), rows.size()},
                                          {QStringLiteral("page"), page},
                                          {QStringLiteral("limit"), limit},
                                          {QStringLiteral("totalPages"), totalPages}});
}

void seedDemoProducts(FakeBackend &backend)
{
    seedDemoProducts(backend, QJsonArray());
}

void seedDemoProducts(FakeBackend &backend, const QJsonArray &extraProducts)
{
    // Each handler below captures this pointer, so the state lives as long as one of them does and
    // needs no other owner.
    auto state = std::make_shared<ProductsState>();
    for (const QJsonValue &p : DemoShop::products())
        state->products.append(p.toObject());
    for (const QJsonValue &p : extraProducts)
        state->products.append(p.toObject());
    // The eggs carry no maker's barcode: the shop made two of its own, a generated primary
    // one and a labelled one for the tray.
    state->seeded.insert(QStringLiteral("p-eggs"));
    // Marked as seeded just before, so barcodesOf returns these two as they are.
    state->barcodes[QStringLiteral("p-eggs")] = QJsonArray{
        barcodeJson(QStringLiteral("bc-eggs-1"), QStringLiteral("p-eggs"), QStringLiteral("2000000000015"), QJsonValue(),
                    true, true),
        barcodeJson(QStringLiteral("bc-eggs-2"), QStringLiteral("p-eggs"), QStringLiteral("EGG-TRAY-30"),
                    QStringLiteral("Tray of 30"), false, false)};

    // The sales the back-end records take their goods off the shelf (a void puts them back), so
    // the catalogue's figures agree with the till's.
    if (const std::shared_ptr<DemoWrites> writes = demoWritesOf(backend)) {
        // The callback holds the state weakly, so the sales record does not keep a catalogue
        // alive; once the state is gone, a sale simply moves nothing here.
        writes->setStockMove([weak = std::weak_ptr<ProductsState>(state)](const QString &storeId, const QJsonArray &items,
                                                                         double sign) {
            const std::shared_ptr<ProductsState> held = weak.lock();
            // An empty store id counts as this store.
            if (!held || (!storeId.isEmpty() && storeId != kStoreId))
                return;
            for (const QJsonValue &value : items) {
                const QJsonObject item = value.toObject();
                const qsizetype i = held->indexOf(item.value(QStringLiteral("productId")).toString());
                const double quantity = item.value(QStringLiteral("quantity")).toDouble();
                // Unknown products and missing, zero or non-finite quantities are passed over one
                // by one, so the rest of the sale still moves.
                if (i < 0 || !std::isfinite(quantity) || quantity == 0)
                    continue;
                // With a sign of -1, selling 0.35 from a stock of 2.5 leaves 2.15. There is no
                // floor at zero: selling 3 of 2 leaves -1, which the list shows as "out". A new
                // time follows, so the counter's next sync fetches the new stock.
                QJsonObject &p = held->products[i];
                // Whole thousandths, so a loose good's kilos do not drift.
                const double stock = std::round((p.value(QStringLiteral("stock")).toDouble() + sign * quantity) * 1000.0) / 1000.0;
                p.insert(QStringLiteral("stock"), stock);
                p.insert(QStringLiteral("updatedAt"), held->nextStamp());
            }
        });
    }
    backend.on(QStringLiteral("GET"), QStringLiteral("/products"), [state](const RecordedRequest &request) {
        return authorised(request) ? listProducts(*state, request) : unauthorised();
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/:id"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const qsizetype i = state->indexOf(request.params.value(QStringLiteral("id")));
        return i < 0 ? notFound() : FakeResponse::json(state->products.at(i));
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/products"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QJsonObject body = request.json().toObject();
        if (body.value(QStringLiteral("name")).toString().trimmed().isEmpty())
            return invalid(QStringLiteral("Name is required"));
        const QJsonObject created = createdProduct(*state, body);
        state->products.append(created);
        return FakeResponse::json(201, created);
    });
    backend.on(QStringLiteral("PUT"), QStringLiteral("/products/:id"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const qsizetype i = state->indexOf(request.params.value(QStringLiteral("id")));
        if (i < 0)
            return notFound();
        const QJsonObject body = request.json().toObject();
        QJsonObject &p = state->products[i];
        // A partial edit: members the body leaves out keep their value. Stock and its reason are
        // passed over, so a form saved with an old stock figure does not undo sales made
        // meanwhile; stock-adjustment is the route for that.
        for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
            if (it.key() != QLatin1String("id") && it.key() != QLatin1String("storeId") &&
                it.key() != QLatin1String("stock") && it.key() != QLatin1String("adjustmentReason"))
                p.insert(it.key(), it.value());
        }
        // Set after the body is copied in, so a time sent by the client does not survive and the
        // sync sees the edit.
        p.insert(QStringLiteral("updatedAt"), state->nextStamp());
        return FakeResponse::json(p);
    });
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/products/:id"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const qsizetype i = state->indexOf(request.params.value(QStringLiteral("id")));
        if (i < 0)
            return notFound();
        // The removal is noted first, because the id is read from the entry that the next line
        // takes away.
        state->deleted.append({state->nextStamp(), state->products.at(i).value(QStringLiteral("id")).toString()});
        state->products.removeAt(i);
        return FakeResponse::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Product deleted")}});
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/products/:id/stock-adjustment"),
               [state](const RecordedRequest &request) {
                   if (!authorised(request))
                       return unauthorised();
                   const qsizetype i = state->indexOf(request.params.value(QStringLiteral("id")));
                   if (i < 0)
                       return notFound();
                   const QJsonObject body = request.json().toObject();
                   const QJsonValue delta = body.value(QStringLiteral("delta"));
                   // The delta must be a JSON number, so "3" in quotes is refused. The type must
                   // be text, but its value plays no part in the sum.
                   if (!delta.isDouble() || !std::isfinite(delta.toDouble()) ||
                       !body.value(QStringLiteral("type")).isString())
                       return invalid(QStringLiteral("delta and type are required"));
                   QJsonObject &p = state->products[i];
                   // The delta is signed and added to what is there: a stock of 12 with -3 becomes
                   // 9.
                   p.insert(QStringLiteral("stock"), p.value(QStringLiteral("stock")).toDouble() + delta.toDouble());
                   p.insert(QStringLiteral("updatedAt"), state->nextStamp());
                   return FakeResponse::json(QJsonObject{{QStringLiteral("product"), p}});
               });
    backend.on(QStringLiteral("PUT"), QStringLiteral("/products/bulk-update-prices"),
               [state](const RecordedRequest &request) {
                   if (!authorised(request))
                       return unauthorised();
                   const QJsonValue updates = request.json().toObject().value(QStringLiteral("updates"));
                   if (!updates.isArray())
                       return invalid(QStringLiteral("updates are required"));
                   int updated = 0;
                   // Unknown ids are skipped without an error and show only in the count: three
                   // updates with one unknown id answer 2. Each product gets its own time, so a
                   // later sync sends them in the order given.
                   for (const QJsonValue &entry : updates.toArray()) {
                       const QJsonObject change = entry.toObject();
                       const qsizetype i = state->indexOf(change.value(QStringLiteral("id")).toString());
                       if (i < 0)
                           continue;
                       for (auto it = change.constBegin(); it != change.constEnd(); ++it) {
                           if (it.key() != QLatin1String("id"))
                               state->products[i].insert(it.key(), it.value());
                       }
                       state->products[i].insert(QStringLiteral("updatedAt"), state->nextStamp());
                       ++updated;
                   }
                   return FakeResponse::json(QJsonObject{{QStringLiteral("updated"), updated}});
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/:id/barcodes"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QString productId = request.params.value(QStringLiteral("id"));
        // Checked before barcodesOf, which would otherwise make an entry for a product that does
        // not exist.
        if (state->indexOf(productId) < 0)
            return notFound();
        return FakeResponse::json(barcodesOf(*state, productId));
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/products/:id/barcodes"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QString productId = request.params.value(QStringLiteral("id"));
        if (state->indexOf(productId) < 0)
            return notFound();
        const QJsonObject body = request.json().toObject();
        const bool generate = body.value(QStringLiteral("autoGenerate")).toBool(false);
        const int number = state->nextBarcode++;
        // Pads the number to six digits after a seven-digit prefix: number 7 gives 2000000000007,
        // thirteen digits. A request to generate wins over a barcode sent along with it.
        const QString code = generate ? QStringLiteral("2000000%1").arg(number, 6, 10, QLatin1Char('0'))
                                      : body.value(QStringLiteral("barcode")).toString().trimmed();
        if (code.isEmpty())
            return invalid(QStringLiteral("Barcode is required"));
        const bool primary = body.value(QStringLiteral("isPrimary")).toBool(false);
        QJsonArray &list = barcodesOf(*state, productId);
        // The others lose the mark before the new one is added, so the list does not end up with
        // two primaries.
        if (primary) {
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject other = list.at(i).toObject();
                other.insert(QStringLiteral("isPrimary"), false);
                list[i] = other;
            }
        }
        // A body without a label gives an undefined value, which QJsonObject leaves out, so the
        // reply then has no "label" member at all.
        const QJsonObject added = barcodeJson(QStringLiteral("bc-%1").arg(number), productId, code,
                                              body.value(QStringLiteral("label")), primary, generate);
        list.append(added);
        return FakeResponse::json(201, added);
    });
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/products/:id/barcodes/:barcodeId"),
               [state](const RecordedRequest &request) {
                   if (!authorised(request))
                       return unauthorised();
                   // No product check here: an unknown product gets an empty list, and the reply
                   // is then "Barcode not found".
                   QJsonArray &list = barcodesOf(*state, request.params.value(QStringLiteral("id")));
                   const QString barcodeId = request.params.value(QStringLiteral("barcodeId"));
                   const QJsonObject changes = request.json().toObject();
                   const bool primary = changes.value(QStringLiteral("isPrimary")).toBool(false);
                   std::optional<QJsonObject> changed;
                   for (qsizetype i = 0; i < list.size(); ++i) {
                       QJsonObject entry = list.at(i).toObject();
                       if (entry.value(QStringLiteral("id")).toString() == barcodeId) {
                           for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
                               // Only these two can be edited; a new code means adding a barcode
                               // and deleting the old one.
                               if (it.key() == QLatin1String("label") || it.key() == QLatin1String("isPrimary"))
                                   entry.insert(it.key(), it.value());
                           }
                           changed = entry;
                       } else if (primary) {
                           entry.insert(QStringLiteral("isPrimary"), false);
                       }
                       list[i] = entry;
                   }
                   return changed ? FakeResponse::json(*changed)
                                  : FakeResponse::error(404, QStringLiteral("NOT_FOUND"),
                                                        QStringLiteral("Barcode not found"));
               });
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/products/:id/barcodes/:barcodeId"),
               [state](const RecordedRequest &request) {
                   if (!authorised(request))
                       return unauthorised();
                   QJsonArray &list = barcodesOf(*state, request.params.value(QStringLiteral("id")));
                   const QString barcodeId = request.params.value(QStringLiteral("barcodeId"));
                   for (qsizetype i = 0; i < list.size(); ++i) {
                       if (list.at(i).toObject().value(QStringLiteral("id")).toString() == barcodeId) {
                           // Returning straight after the removal keeps the loop from going on
                           // with shifted indexes. The product stays marked as seeded, so its own
                           // barcode, once deleted here, does not return to the list.
                           list.removeAt(i);
                           return FakeResponse::json(QJsonObject{{QStringLiteral("message"),
                                                                  QStringLiteral("Barcode removed")}});
                       }
                   }
                   return FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Barcode not found"));
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/custom-barcodes"), [state](const RecordedRequest &request) {
        return authorised(request) ? listCustomBarcodes(*state, request) : unauthorised();
    });
    // The counter's delta sync and barcode reads see what the editor created, changed and
    // removed: products after the cursor in (updatedAt, id) order, a few per page.
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/sync"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        return syncPage(*state, request);
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/by-barcode/:code"),
               [state](const RecordedRequest &request) {
                   if (!authorised(request))
                       return unauthorised();
                   const QString code = request.params.value(QStringLiteral("code"));
                   for (const QJsonObject &p : std::as_const(state->products)) {
                       // The emptiness test matters because a product without a barcode reads as
                       // empty text and would match an empty code.
                       if (!code.isEmpty() && p.value(QStringLiteral("barcode")).toString() == code)
                           return FakeResponse::json(p);
                   }
                   // Covers added barcodes; a product whose list was not yet asked for has been
                   // covered by its own barcode above. Lists outlive a deleted product, hence the
                   // index check before answering.
                   for (auto it = state->barcodes.constBegin(); it != state->barcodes.constEnd(); ++it) {
                       for (const QJsonValue &b : it.value()) {
                           if (!code.isEmpty() && b.toObject().value(QStringLiteral("barcode")).toString() == code) {
                               const qsizetype i = state->indexOf(it.key());
                               if (i >= 0)
                                   return FakeResponse::json(state->products.at(i));
                           }
                       }
                   }
                   return notFound();
               });
    // A code of the store's own products first; codes of the demo's product database next.
    backend.on(QStringLiteral("GET"), QStringLiteral("/products/lookup/:code"), [state](const RecordedRequest &request) {
        if (!authorised(request))
            return unauthorised();
        const QString code = request.params.value(QStringLiteral("code")).trimmed();
        for (const QJsonObject &p : std::as_const(state->products)) {
            if (!code.isEmpty() && p.value(QStringLiteral("barcode")).toString() == code)
                return FakeResponse::json(QJsonObject{
                    {QStringLiteral("found"), true},
                    {QStringLiteral("source"), QStringLiteral("local_store")},
                    {QStringLiteral("data"), QJsonObject{{QStringLiteral("productId"), p.value(QStringLiteral("id"))},
                                                         {QStringLiteral("name"), p.value(QStringLiteral("name"))},
                                                         {QStringLiteral("brand"), p.value(QStringLiteral("brand"))},
                                                         {QStringLiteral("category"), p.value(QStringLiteral("category"))}}},
                });
        }
        // The data carries no productId, since this item is not in the store's catalogue; the
        // "source" member tells the two kinds of hit apart.
        if (code == QLatin1String("8850006330012"))
            return FakeResponse::json(QJsonObject{
                {QStringLiteral("found"), true},
                {QStringLiteral("source"), QStringLiteral("global_catalog")},
                {QStringLiteral("data"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Toothpaste 150 g")},
                                                     {QStringLiteral("brand"), QStringLiteral("Brightsmile")},
                                                     {QStringLiteral("category"), QStringLiteral("Personal care")}}},
            });
        // An unknown code is a normal answer here, not a 404 as in the by-barcode route, so
        // clients have to read "found".
        return FakeResponse::json(QJsonObject{{QStringLiteral("found"), false}, {QStringLiteral("source"), QJsonValue()}});
    });
}

} // namespace tillora::testing
