/*
 * Runs the product cache and list cache of AppDatabase against a real SQLite file and compares the
 * stored text character for character, so key order and number forms such as 4.0 count. A test
 * typically fills a store through save(), issues merges, patches or removals through awaitTask,
 * and reads the result back with stored() or loadProductCache. Signals are checked alongside,
 * because an edit that changes nothing must also announce nothing. Damaged rows and old schemas
 * are written through a second connection to the same file. init() and cleanup() give each test
 * function and data row a new file, so no stored state passes between them.
 */
#include "await_task.h"
#include "core/db/app_database.h"
#include "core/db/stored_json.h"
#include "db_fixtures.h"
#include "fixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

const QString kStore = QStringLiteral("st-1");
// The id comes first and updatedAt second; cursorFrom() and the two-element lists in the delta
// tests rely on this order.
const ProductCursor kCursor{QStringLiteral("p9"), QStringLiteral("2024-05-01T10:00:00Z")};

// Elements are written as given, so the tests see whether a key order survives.
OrderedJson json(const char *text)
{
    const std::optional<OrderedJson> value = StoredJson::parse(QByteArrayView(text, qstrlen(text)));
    // Bad input here is a mistake in the test itself, so the whole run aborts. QVERIFY would not
    // compile, since it returns without a value.
    if (!value)
        qFatal("bad test JSON: %s", text);
    return *value;
}

// A product-like element whose keys are deliberately not in sorted order.
QByteArray item(const QString &id, const QString &name = QStringLiteral("x"))
{
    // Both values go in with one arg() call, so a percent sign in the id is not taken for the
    // second place. Nothing is escaped: a quote in either value would break the JSON. The stock of
    // 4.0 is the base for sums in later tests, such as 4.0 - 1.0 = 3.0.
    return QStringLiteral("{\"id\":\"%1\",\"name\":\"%2\",\"stock\":4.0,\"barcode\":null}").arg(id, name).toUtf8();
}

// Lets data rows carry a cursor as a plain string list. An empty list means no cursor; any other
// list must hold two entries, id and then updatedAt, as both are read without a length check.
std::optional<ProductCursor> cursorFrom(const QStringList &halves)
{
    if (halves.isEmpty())
        return std::nullopt;
    return ProductCursor{halves[0], halves[1]};
}

} // namespace

class TestProductCacheStorage : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppDatabase> m_db;

    // The file m_db has open. Tests also pass it to SqliteConnection to read or change rows behind
    // the database object's back.
    QString path() const { return m_dir->file(AppDatabase::kFileName); }

    // Stores a JSON array as the cache of kStore, replacing what was there. Leaving out the cursor
    // stores the products with none, which also clears an earlier one.
    void save(const QByteArray &payload, const std::optional<ProductCursor> &cursor = std::nullopt)
    {
        QList<OrderedJson> elements;
        const std::optional<OrderedJson> parsed = StoredJson::parse(payload);
        // A failed check returns from this helper alone: the failure is recorded, but the calling
        // test goes on.
        QVERIFY(parsed);
        // The array is split into element texts that are parsed one by one, so the database gets
        // one value per product with its keys in the written order.
        const auto parts = StoredJson::splitArray(payload);
        for (const StoredJson::Element &e : *parts)
            elements.append(*StoredJson::parse(e.text));
        awaitTask(m_db->saveProductCache(kStore, elements, cursor));
    }

    // The product texts of kStore joined into one array. The marker for a missing row keeps "never
    // cached" apart from "cached but empty", which reads as [].
    QString stored() const
    {
        const auto row = awaitTask(m_db->loadProductCache(kStore));
        return row ? row->payloadJson : QStringLiteral("<no row>");
    }

    // Writes a text no app write would produce (a damaged product row).
    void storeRaw(const char *productId, const char *payload)
    {
        // The update bypasses m_db, so no signal is sent. It matches on the product id alone,
        // without the store, and changes nothing if the id is absent, so the product must be saved
        // first.
        SqliteConnection raw(path());
        raw.prepare("UPDATE product_cache_items SET payload_json = ?2 WHERE product_id = ?1")
            .bindAll(QString::fromUtf8(productId), QString::fromUtf8(payload))
            .run();
    }

    // What each write told the decoded copies, as "store:id=text|-" per product, "store:*" for
    // a whole store.
    static QStringList describe(const QList<ProductCacheEdit> &edits)
    {
        QStringList out;
        for (const ProductCacheEdit &edit : edits) {
            // An edit for the whole store gives a single entry, whatever its product list holds.
            // After clearCaches() the store id is empty and the entry reads ":*".
            if (edit.whole) {
                out.append(edit.storeId + QStringLiteral(":*"));
                continue;
            }
            for (const auto &[id, text] : edit.products)
                out.append(edit.storeId + QLatin1Char(':') + id + QLatin1Char('=') +
                           (text ? QString::fromUtf8(*text) : QStringLiteral("-")));
        }
        return out;
    }

private slots:
    // Qt Test calls this before each test function, and again for each row of a data-driven one.
    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        // The 700 ms are there on purpose: cachedAt is expected as 12:00:00 sharp, which shows
        // that the time is stored in whole seconds.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 1, 15), QTime(12, 0, 0, 700), Qt::UTC));
        m_db = std::make_unique<AppDatabase>(path());
    }

    void cleanup()
    {
        // The database goes first so that its file is closed before the temporary folder is
        // removed.
        m_db.reset();
        m_clock.reset();
        m_dir.reset();
    }

    void saveReplacesTheStoresRow()
    {
        QSignalSpy changed(m_db.get(), &AppDatabase::productCacheChanged);
        save("[" + item("p1") + "," + item("p2") + "]", kCursor);
        auto row = awaitTask(m_db->loadProductCache(kStore));
        QVERIFY(row);
        QCOMPARE(row->payloadJson, QString::fromUtf8("[" + item("p1") + "," + item("p2") + "]"));
        QCOMPARE(row->cachedAt, DateTime(QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC)));
        QCOMPARE(row->cursorId, std::optional(kCursor.id));
        QCOMPARE(row->cursorUpdatedAt, std::optional(kCursor.updatedAt));
        QCOMPARE(row->cursor(), std::optional(kCursor));

        // A save without a cursor must not leave the old one behind, or a later delta could be
        // merged onto a list it does not belong to.
        save("[" + item("p3") + "]");
        row = awaitTask(m_db->loadProductCache(kStore));
        QCOMPARE(row->payloadJson, QString::fromUtf8("[" + item("p3") + "]"));
        QCOMPARE(row->cursor(), std::nullopt);
        QCOMPARE(row->cursorId, std::nullopt);
        // One signal for each of the two saves; the loads between them send none.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(awaitTask(m_db->loadProductCache(QStringLiteral("st-2"))), std::nullopt);

        // Products go in as Product::toJson writes them.
        Product p;
        p.id = QStringLiteral("p7");
        p.name = QStringLiteral("Cola");
        awaitTask(m_db->saveProductCache(kStore, QList<Product>{p}, std::nullopt));
        QCOMPARE(stored(), QString::fromUtf8("[" + p.toJson().toJson() + "]"));
        // A list element that is not an object is refused with an exception, which reaches the
        // caller when the task is awaited.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 awaitTask(m_db->saveProductCache(kStore, QList<OrderedJson>{OrderedJson(1)}, {})));
    }

    // A delta may be applied only if its from-cursor equals the stored one in both halves, where
    // having no cursor on either side also counts as equal. A refused delta must leave products
    // and cursor as they were.
    void deltaAppliesOnlyFromTheStoredCursor_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QStringList>("stored"); // cursor id, updatedAt; empty: none
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("result");
        const QStringList cursor{kCursor.id, kCursor.updatedAt};
        const QString before = QString::fromUtf8("[" + item("p1") + "," + item("p2") + "," + item("p3") + "]");
        // The delta changes p2, adds p4 and deletes p3. Merged into p1, p2, p3 this leaves p1
        // alone, renames p2 in its place, drops p3 and puts p4 at the end.
        const QString merged = QString::fromUtf8("[" + item("p1") + "," + item("p2", "new") + "," + item("p4") + "]");
        // Without a cursor the delta is taken as the full list: p1 is gone, although the delta
        // never names it.
        const QString fromScratch = QString::fromUtf8("[" + item("p2", "new") + "," + item("p4") + "]");
        QTest::newRow("same cursor: merged") << true << cursor << cursor << true << merged;
        // Both strings are known to the row but sit in the wrong halves, so a check that ignored
        // which is which would wrongly pass.
        QTest::newRow("swapped halves") << true << cursor << QStringList{kCursor.updatedAt, kCursor.id} << false
                                        << before;
        QTest::newRow("other updatedAt") << true << cursor << QStringList{kCursor.id, "2024-05-02T00:00:00Z"} << false
                                         << before;
        QTest::newRow("row has a cursor, delta has none") << true << cursor << QStringList() << false << before;
        QTest::newRow("row has none, delta has one") << true << QStringList() << cursor << false << before;
        QTest::newRow("no cursor on either side: replaced")
            << true << QStringList() << QStringList() << true << fromScratch;
        QTest::newRow("no row, no cursor: created") << false << QStringList() << QStringList() << true << fromScratch;
        QTest::newRow("no row, a cursor") << false << QStringList() << cursor << false << "<no row>";
    }

    void deltaAppliesOnlyFromTheStoredCursor()
    {
        QFETCH(bool, hasRow);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, from);
        QFETCH(bool, applied);
        QFETCH(QString, result);
        if (hasRow)
            save("[" + item("p1") + "," + item("p2") + "," + item("p3") + "]", cursorFrom(stored));
        // The spy starts after the setup save, so it counts the signal of the delta alone.
        QSignalSpy changed(m_db.get(), &AppDatabase::productCacheChanged);
        const ProductCursor to{QStringLiteral("p4"), QStringLiteral("2024-05-03T00:00:00Z")};

        const bool answer = awaitTask(m_db->applyProductDelta(kStore, {json(item("p2", "new")), json(item("p4"))},
                                                              {QStringLiteral("p3")}, cursorFrom(from), to));
        QCOMPARE(answer, applied);
        // The fetched column "stored" hides the method of that name, hence the explicit this.
        QCOMPARE(this->stored(), result);
        QCOMPARE(changed.count(), applied ? 1 : 0);
        const auto row = awaitTask(m_db->loadProductCache(kStore));
        // An applied delta moves the cursor to its end point. A refused one keeps the old cursor,
        // so the same delta is still judged against the same state; with no row there is no cursor
        // to compare.
        if (applied)
            QCOMPARE(row->cursor(), std::optional(to));
        else if (row)
            QCOMPARE(row->cursor(), cursorFrom(stored));
    }

    void deltaMergeKeepsPlacesAndDropsWhatHasNoId()
    {
        // A repeated id keeps its first place with its last value; changed products without a
        // text id are dropped; a null to-cursor clears the stored one.
        save("[" + item("p1") + "," + item("p2") + "]", kCursor);
        // The number id and the bare array are dropped, p5 is new and goes last, and p1 takes its
        // new text but stays first.
        QVERIFY(awaitTask(m_db->applyProductDelta(
            kStore, {json("{\"id\":3}"), json("[1]"), json(item("p5")), json(item("p1", "again"))}, {}, kCursor,
            std::nullopt)));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1", "again") + "," + item("p2") + "," + item("p5") + "]"));
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore))->cursor(), std::nullopt);

        // Merged from scratch: the same rule within the delta.
        QVERIFY(awaitTask(m_db->applyProductDelta(kStore, {json(item("p6")), json(item("p7")), json(item("p6", "b"))},
                                                  {QStringLiteral("p7")}, std::nullopt, kCursor)));
        // The load above showed that the cursor is now empty, so this delta matched with no
        // from-cursor and replaced the list. p6 came twice and the later text won; p7 was both
        // changed and deleted, and the deletion won.
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p6", "b") + "]"));
    }

    void aMergeWritesOnlyTheProductsItChanges()
    {
        save("[" + item("p1") + "," + item("p2") + "," + item("p3") + "]", kCursor);
        QList<ProductCacheEdit> edits;
        // The lambda writes into a list local to the test, while the connection lasts until
        // cleanup() destroys the database. Nothing may be emitted in between.
        connect(m_db.get(), &AppDatabase::productCacheEdited, this,
                [&](const ProductCacheEdit &edit) { edits.append(edit); });
        // A damaged product the merge does not name keeps its text; one it names is replaced.
        storeRaw("p1", "{\"id\":\"p1\"");
        storeRaw("p3", "[");
        QVERIFY(awaitTask(m_db->applyProductDelta(kStore, {json(item("p3", "fixed")), json(item("p4"))},
                                                  {QStringLiteral("p2"), QStringLiteral("p9")}, kCursor, kCursor)));
        // The joined text is not valid JSON as a whole, since p1 still lacks its closing brace.
        // That proves the merge neither parsed nor rewrote the row it did not name.
        QCOMPARE(stored(), QString::fromUtf8("[{\"id\":\"p1\"," + item("p3", "fixed") + "," + item("p4") + "]"));
        // Changed products come first, in delta order, and removals after them. p9 was to be
        // deleted but was never cached, so it is not reported.
        QCOMPARE(describe(edits), (QStringList{"st-1:p3=" + QString::fromUtf8(item("p3", "fixed")),
                                               "st-1:p4=" + QString::fromUtf8(item("p4")), "st-1:p2=-"}));

        // A merge from no cursor and a full save replace the store whole.
        edits.clear();
        // This delta starts from the stored cursor and is an ordinary merge, but it clears the
        // cursor. Only therefore does the next one, with no from-cursor, match and replace the
        // store.
        QVERIFY(awaitTask(m_db->applyProductDelta(kStore, {json(item("p8"))}, {}, kCursor, std::nullopt)));
        QVERIFY(awaitTask(m_db->applyProductDelta(kStore, {json(item("p9"))}, {}, std::nullopt, kCursor)));
        save("[" + item("p1") + "]");
        awaitTask(m_db->clearCaches());
        QCOMPARE(describe(edits), (QStringList{"st-1:p8=" + QString::fromUtf8(item("p8")), "st-1:*", "st-1:*", ":*"}));
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore)), std::nullopt);
    }

    void version5ListsMoveIntoProductRows()
    {
        // A file of the previous version, as it left it: one list per store.
        m_db.reset();
        // init() has already created a file with the current schema; it must go so that the old
        // one can be built from nothing.
        QFile::remove(path());
        {
            SqliteConnection raw(path());
            writeOldSchema(raw, 5);
            // The list mixes good products with a number, a string and an object whose id is not
            // text, and names p2 twice. The move must follow the merge rule: p2 keeps first place
            // with its last text, p1 and p3 follow, the rest is dropped.
            raw.prepare("INSERT INTO product_cache (store_id, payload_json, cached_at, cursor_updated_at, cursor_id) "
                        "VALUES (?1, ?2, 1700000000, ?3, ?4)")
                .bindAll(kStore,
                         QString::fromUtf8("[" + item("p2") + ",7," + item("p1") + ",{\"id\":5},\"loose\"," +
                                           item("p2", "again") + "," + item("p3") + "]"),
                         kCursor.updatedAt, kCursor.id)
                .run();
            raw.prepare("INSERT INTO product_cache (store_id, payload_json, cached_at) VALUES ('st-2', ?1, 5)")
                .bindAll(QString::fromUtf8("[" + item("q1") + "]"))
                .run();
            // The text breaks off in the middle of an object, so no product can be read from it,
            // yet the row has a cursor.
            raw.exec("INSERT INTO product_cache (store_id, payload_json, cached_at, cursor_updated_at, cursor_id) "
                     "VALUES ('st-3', '[{\"id\":', 5, 'a', 'b')");
            // A pending sale in another table, there to show that the upgrade leaves it alone.
            raw.exec("INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, created_at) "
                     "VALUES ('old-1', 'st-1', '{}', 5.0, 1768478400)");
        }
        // Must exist before the database is opened, because the upgrade runs during opening and
        // reports from there.
        ReportedErrors reports;
        m_db = std::make_unique<AppDatabase>(path());

        const auto row = awaitTask(m_db->loadProductCache(kStore));
        QVERIFY(row);
        QCOMPARE(row->payloadJson,
                 QString::fromUtf8("[" + item("p2", "again") + "," + item("p1") + "," + item("p3") + "]"));
        QCOMPARE(row->cursor(), std::optional(kCursor));
        QCOMPARE(row->cachedAt, dbtimeOf(1700000000));
        QCOMPARE(awaitTask(m_db->loadProductCache(QStringLiteral("st-2")))->payloadJson,
                 QString::fromUtf8("[" + item("q1") + "]"));
        // A list that did not read: no products, and no cursor, so the next sync is a full one.
        const auto broken = awaitTask(m_db->loadProductCache(QStringLiteral("st-3")));
        QCOMPARE(broken->payloadJson, QStringLiteral("[]"));
        QCOMPARE(broken->cursor(), std::nullopt);
        // One report, for the list of st-3. The elements dropped from st-1 are not reported.
        QCOMPARE(reports.contexts, QStringList{QStringLiteral("AppDatabase.open")});
        QCOMPARE(awaitTask(m_db->pendingCount()), 1);

        // Edits work on the moved rows, and a new product goes after the last.
        awaitTask(m_db->patchProductCache(kStore, json(item("p4"))));
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), -1.0}}));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p2", "again") +
                                             ",{\"id\":\"p1\",\"name\":\"x\",\"stock\":3.0,\"barcode\":null}," +
                                             item("p3") + "," + item("p4") + "]"));
        // The database is closed before the file is inspected on a separate connection.
        m_db.reset();
        SqliteConnection raw(path());
        QCOMPARE(raw.queryInt("PRAGMA user_version"), 6);
        // The three store rows remain, but their old list column now holds an empty array; the
        // products live in product_cache_items.
        QCOMPARE(raw.queryInt("SELECT COUNT(*) FROM product_cache WHERE payload_json = '[]'"), 3);
    }

    // The new stock is the old one plus the change, never below zero, and written as a number with
    // a decimal point.
    void stockPatchAddsAndFloorsAtZero_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<double>("change");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("number") << QByteArray("{\"id\":\"p1\",\"stock\":5,\"name\":\"A\"}") << -2.0
                                << QByteArray("{\"id\":\"p1\",\"stock\":3.0,\"name\":\"A\"}");
        // A stock stored as text still counts with its value, 5 - 2 = 3.0, and becomes a number.
        QTest::newRow("text") << QByteArray("{\"id\":\"p1\",\"stock\":\"5\",\"name\":\"A\"}") << -2.0
                              << QByteArray("{\"id\":\"p1\",\"stock\":3.0,\"name\":\"A\"}");
        // 5 - 9 would be -4, so 0.0 is stored.
        QTest::newRow("below zero") << QByteArray("{\"id\":\"p1\",\"stock\":\"5\",\"name\":\"A\"}") << -9.0
                                    << QByteArray("{\"id\":\"p1\",\"stock\":0.0,\"name\":\"A\"}");
        QTest::newRow("fraction") << QByteArray("{\"id\":\"p1\",\"stock\":1.25}") << 0.5
                                  << QByteArray("{\"id\":\"p1\",\"stock\":1.75}");
        // A missing stock counts as zero and the key is added at the end: 0 + 2 = 2.0.
        QTest::newRow("absent") << QByteArray("{\"id\":\"p1\",\"name\":\"A\"}") << 2.0
                                << QByteArray("{\"id\":\"p1\",\"name\":\"A\",\"stock\":2.0}");
        QTest::newRow("not a number") << QByteArray("{\"id\":\"p1\",\"stock\":\"many\"}") << 1.0
                                      << QByteArray("{\"id\":\"p1\",\"stock\":1.0}");
        // A flag counts as zero, not as one: reading true as 1 would give 2.0 here.
        QTest::newRow("a flag") << QByteArray("{\"id\":\"p1\",\"stock\":true}") << 1.0
                                << QByteArray("{\"id\":\"p1\",\"stock\":1.0}");
    }

    void stockPatchAddsAndFloorsAtZero()
    {
        QFETCH(QByteArray, element);
        QFETCH(double, change);
        QFETCH(QByteArray, expected);
        // The product with the id changes; the others keep their exact text, and the
        // decoded copies hear of that one product alone.
        save("[" + item("p0") + "," + element + "," + item("p2") + "]", kCursor);
        QList<ProductCacheEdit> edits;
        connect(m_db.get(), &AppDatabase::productCacheEdited, this,
                [&](const ProductCacheEdit &edit) { edits.append(edit); });
        // p9 is not in the cache, so it must neither be created nor show up among the edits.
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), change}, {QStringLiteral("p9"), 1.0}}));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p0") + "," + expected + "," + item("p2") + "]"));
        // Stock patches are local and leave the sync position alone; otherwise the next delta
        // would be refused.
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore))->cursor(), std::optional(kCursor));
        QCOMPARE(describe(edits), QStringList{"st-1:p1=" + QString::fromUtf8(expected)});
    }

    void fieldPatchWritesKeysInPlace()
    {
        save("[" + item("p1") + "," + item("p2") + "]");
        // The patch lists promoPrice before name, but the result follows the product: name is
        // overwritten where it stands, and promoPrice, being new, goes to the end.
        OrderedJson patch = OrderedJson::object({{QStringLiteral("promoPrice"), 9.5}, {QStringLiteral("name"), "B"}});
        awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("p2"), patch}}));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1") +
                                             ",{\"id\":\"p2\",\"name\":\"B\",\"stock\":4.0,\"barcode\":null,"
                                             "\"promoPrice\":9.5}]"));
        // A patch that is not an object is an error by the caller and throws, unlike an unknown
        // product id, which is silently skipped.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("p1"), OrderedJson(3)}})));
    }

    void upsertAndRemove()
    {
        save("[" + item("p1") + "," + item("p2") + "]", kCursor);
        awaitTask(m_db->patchProductCache(kStore, json(item("p1", "new"))));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1", "new") + "," + item("p2") + "]"));
        awaitTask(m_db->patchProductCache(kStore, json(item("p3"))));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1", "new") + "," + item("p2") + "," + item("p3") + "]"));

        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p1")));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p2") + "," + item("p3") + "]"));
        // Back after a removal: at the end.
        awaitTask(m_db->patchProductCache(kStore, json(item("p1"))));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p2") + "," + item("p3") + "," + item("p1") + "]"));
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore))->cursor(), std::optional(kCursor));
    }

    void editsThatFindNothingWriteNothing()
    {
        QSignalSpy changed(m_db.get(), &AppDatabase::productCacheChanged);
        // No row: the edits never create one.
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), 1.0}}));
        awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("p1"), OrderedJson::object()}}));
        // Even the upsert, which adds unknown products to a cached store, does not start a cache
        // for a store without a row.
        awaitTask(m_db->patchProductCache(kStore, json(item("p1"))));
        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p1")));
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore)), std::nullopt);
        QCOMPARE(changed.count(), 0);

        // A product whose text is not an object stays as it is.
        save("[" + item("p1") + "," + item("p2") + "]");
        // The text starts with a complete object but has a stray character after it, so it does
        // not parse.
        storeRaw("p1", "{}x");
        // Drops the signal of the setup save, so that the count below covers the edits alone.
        changed.clear();
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), 1.0}}));
        awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("p1"), OrderedJson::object()}}));
        QCOMPARE(stored(), QString::fromUtf8("[{}x," + item("p2") + "]"));
        QCOMPARE(changed.count(), 0);

        // Empty maps, products the cache does not hold and an object without a text id do
        // nothing at all.
        save("[" + item("p1") + "]");
        changed.clear();
        awaitTask(m_db->patchProductStock(kStore, {}));
        awaitTask(m_db->patchProductFields(kStore, {}));
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p7"), 1.0}}));
        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p7")));
        // The id is the number 1. Products are keyed by text ids, so this one is skipped, not
        // converted.
        awaitTask(m_db->patchProductCache(kStore, json("{\"id\":1,\"name\":\"n\"}")));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1") + "]"));
        QCOMPARE(changed.count(), 0);
    }

    void changesAreAnnouncedAfterTheCommit()
    {
        // A listener that reads the file on its own connection already sees the write.
        QStringList seen;
        connect(m_db.get(), &AppDatabase::productCacheChanged, this, [&] {
            SqliteConnection raw(path());
            // group_concat gives NULL over no rows, which would turn the whole text into NULL;
            // COALESCE makes an emptied cache read as []. The inner query puts the rows in
            // position order. No store filter is needed, as this test fills a single store.
            SqliteStatement row = raw.prepare("SELECT '[' || COALESCE(group_concat(payload_json, ','), '') || ']' "
                                              "FROM (SELECT payload_json FROM product_cache_items ORDER BY position)");
            seen.append(row.step() ? row.text(0) : QString());
        });
        save("[" + item("p1") + "]");
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), -1.0}}));
        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p1")));
        // One entry per write, each showing that write's own result. Were the signal sent before
        // the commit, the second connection would still see the state before it.
        QCOMPARE(seen, (QStringList{QString::fromUtf8("[" + item("p1") + "]"),
                                    QStringLiteral("[{\"id\":\"p1\",\"name\":\"x\",\"stock\":3.0,\"barcode\":null}]"),
                                    QStringLiteral("[]")}));
    }

    void overlappingEditsLoseNothing()
    {
        save("[" + item("p1") + "]", kCursor);
        // Issued together without waiting, as a sale's stock patch, an upsert and a delta merge
        // can be: each runs whole, in the order issued.
        std::vector<QCoro::Task<void>> edits;
        std::optional<QCoro::Task<bool>> delta;
        for (int i = 0; i < 30; ++i) {
            edits.push_back(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), 1.0}}));
            edits.push_back(m_db->patchProductCache(kStore, json(item(QStringLiteral("n%1").arg(i)))));
            // The delta is issued right after n15 was added and before n16, which fixes where d1
            // must land. It deletes n0, added in the first round.
            if (i == 15)
                delta = m_db->applyProductDelta(kStore, {json(item("d1"))}, {QStringLiteral("n0")}, kCursor, kCursor);
        }
        for (QCoro::Task<void> &edit : edits)
            awaitTask(std::move(edit));
        // The delta still matches kCursor although 32 edits were issued before it, since patches
        // and upserts do not touch the cursor.
        QVERIFY(awaitTask(std::move(*delta)));

        QStringList ids;
        const QJsonArray products = QJsonDocument::fromJson(stored().toUtf8()).array();
        for (const QJsonValue &p : products)
            ids.append(p.toObject().value(QStringLiteral("id")).toString());
        // p1 was there first, n0 is deleted, and d1 stands between n15 and n16: the order of
        // issue, seen in the stored positions.
        QStringList expected{QStringLiteral("p1")};
        for (int i = 1; i <= 15; ++i)
            expected.append(QStringLiteral("n%1").arg(i));
        expected.append(QStringLiteral("d1"));
        for (int i = 16; i < 30; ++i)
            expected.append(QStringLiteral("n%1").arg(i));
        QCOMPARE(ids, expected);
        // 4.0 from item() plus 30 patches of 1.0. A lost update would give less.
        QCOMPARE(products.first().toObject().value(QStringLiteral("stock")).toDouble(), 34.0);
    }

    void listsRoundTripPerStoreAndKey()
    {
        ReportedErrors reports;
        const OrderedJson categories = OrderedJson::strings({"Rent", "Power"});
        awaitTask(m_db->saveList(kStore, QStringLiteral("expense_categories"), categories));
        awaitTask(m_db->saveList(QStringLiteral("st-2"), QStringLiteral("expense_categories"),
                                 OrderedJson::strings({"Other"})));
        awaitTask(m_db->saveList(kStore, QStringLiteral("purchase_vendors"),
                                 OrderedJson::array({OrderedJson::object({{QStringLiteral("name"), "Acme"}})})));
        QCOMPARE(awaitTask(m_db->loadList(kStore, QStringLiteral("expense_categories"))),
                 std::optional(QJsonArray{"Rent", "Power"}));
        QCOMPARE(awaitTask(m_db->loadList(QStringLiteral("st-2"), QStringLiteral("expense_categories"))),
                 std::optional(QJsonArray{"Other"}));
        // A second save under the same store and key replaces the list and does not add to it.
        awaitTask(m_db->saveList(kStore, QStringLiteral("expense_categories"), OrderedJson::strings({"Tea"})));
        QCOMPARE(awaitTask(m_db->loadList(kStore, QStringLiteral("expense_categories"))),
                 std::optional(QJsonArray{"Tea"}));
        QCOMPARE(awaitTask(m_db->loadList(kStore, QStringLiteral("missing"))), std::nullopt);
        // A key that was never saved is a normal answer, not an error, so nothing may have been
        // reported.
        QCOMPARE(reports.count(), 0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 awaitTask(m_db->saveList(kStore, QStringLiteral("k"), OrderedJson::object())));
    }

    void listThatIsNotAListIsReported_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("not JSON") << "[\"Rent\"";
        QTest::newRow("a text") << "\"Rent\"";
    }

    void listThatIsNotAListIsReported()
    {
        QFETCH(QString, payload);
        // Creates the row that the raw update below then damages. As it is the sole row in the
        // table, that update needs no condition.
        awaitTask(m_db->saveList(kStore, QStringLiteral("expense_categories"), OrderedJson::array()));
        {
            SqliteConnection raw(path());
            raw.prepare("UPDATE list_cache SET payload_json = ?1").bindAll(payload).run();
        }
        ReportedErrors reports;
        // The caller gets the same answer as for a key never saved; the report, which names the
        // key, is what tells the two apart.
        QCOMPARE(awaitTask(m_db->loadList(kStore, QStringLiteral("expense_categories"))), std::nullopt);
        QCOMPARE(reports.contexts, QStringList{QStringLiteral("AppDatabase.loadList key=expense_categories")});
    }

private:
    // cached_at holds seconds since the epoch, while DateTime is built from milliseconds.
    static DateTime dbtimeOf(qint64 seconds) { return DateTime::fromMSecsSinceEpoch(seconds * 1000); }
};

// The tests need an application object but no windows, so they also run where there is no display.
QTEST_GUILESS_MAIN(TestProductCacheStorage)
#include "test_product_cache_storage.moc"
