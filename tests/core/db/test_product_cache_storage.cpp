#include "await_task.h"
#include "core/db/app_database.h"
#include "core/db/stored_json.h"
#include "db_fixtures.h"
#include "fixtures.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

const QString kStore = QStringLiteral("st-1");
const ProductCursor kCursor{QStringLiteral("p9"), QStringLiteral("2024-05-01T10:00:00Z")};

// Elements are written as given, so the tests see whether a key order survives.
OrderedJson json(const char *text)
{
    const std::optional<OrderedJson> value = StoredJson::parse(QByteArrayView(text, qstrlen(text)));
    if (!value)
        qFatal("bad test JSON: %s", text);
    return *value;
}

// A product-like element whose keys are deliberately not in sorted order.
QByteArray item(const QString &id, const QString &name = QStringLiteral("x"))
{
    return QStringLiteral("{\"id\":\"%1\",\"name\":\"%2\",\"stock\":4.0,\"barcode\":null}").arg(id, name).toUtf8();
}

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

    QString path() const { return m_dir->file(AppDatabase::kFileName); }

    void save(const QByteArray &payload, const std::optional<ProductCursor> &cursor = std::nullopt)
    {
        QList<OrderedJson> elements;
        const std::optional<OrderedJson> parsed = StoredJson::parse(payload);
        QVERIFY(parsed);
        const auto parts = StoredJson::splitArray(payload);
        for (const StoredJson::Element &e : *parts)
            elements.append(*StoredJson::parse(e.text));
        awaitTask(m_db->saveProductCache(kStore, elements, cursor));
    }

    QString stored() const
    {
        const auto row = awaitTask(m_db->loadProductCache(kStore));
        return row ? row->payloadJson : QStringLiteral("<no row>");
    }

    // Writes a text no app write would produce (a damaged row).
    void storeRaw(const char *payload)
    {
        SqliteConnection raw(path());
        raw.prepare("UPDATE product_cache SET payload_json = ?1").bindAll(QString::fromUtf8(payload)).run();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 1, 15), QTime(12, 0, 0, 700), Qt::UTC));
        m_db = std::make_unique<AppDatabase>(path());
    }

    void cleanup()
    {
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

        save("[" + item("p3") + "]");
        row = awaitTask(m_db->loadProductCache(kStore));
        QCOMPARE(row->payloadJson, QString::fromUtf8("[" + item("p3") + "]"));
        QCOMPARE(row->cursor(), std::nullopt);
        QCOMPARE(row->cursorId, std::nullopt);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(awaitTask(m_db->loadProductCache(QStringLiteral("st-2"))), std::nullopt);

        // Products go in as Product::toJson writes them.
        Product p;
        p.id = QStringLiteral("p7");
        p.name = QStringLiteral("Cola");
        awaitTask(m_db->saveProductCache(kStore, QList<Product>{p}, std::nullopt));
        QCOMPARE(stored(), QString::fromUtf8("[" + p.toJson().toJson() + "]"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 awaitTask(m_db->saveProductCache(kStore, QList<OrderedJson>{OrderedJson(1)}, {})));
    }

    void deltaAppliesOnlyFromTheStoredCursor_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QStringList>("stored"); // cursor id, updatedAt; empty: none
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("result");
        const QStringList cursor{kCursor.id, kCursor.updatedAt};
        const QString before = QString::fromUtf8("[" + item("p1") + "," + item("p2") + "," + item("p3") + "]");
        const QString merged = QString::fromUtf8("[" + item("p1") + "," + item("p2", "new") + "," + item("p4") + "]");
        const QString fromScratch = QString::fromUtf8("[" + item("p2", "new") + "," + item("p4") + "]");
        QTest::newRow("same cursor: merged") << true << cursor << cursor << true << merged;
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
        QSignalSpy changed(m_db.get(), &AppDatabase::productCacheChanged);
        const ProductCursor to{QStringLiteral("p4"), QStringLiteral("2024-05-03T00:00:00Z")};

        const bool answer = awaitTask(m_db->applyProductDelta(kStore, {json(item("p2", "new")), json(item("p4"))},
                                                              {QStringLiteral("p3")}, cursorFrom(from), to));
        QCOMPARE(answer, applied);
        QCOMPARE(this->stored(), result);
        QCOMPARE(changed.count(), applied ? 1 : 0);
        const auto row = awaitTask(m_db->loadProductCache(kStore));
        if (applied)
            QCOMPARE(row->cursor(), std::optional(to));
        else if (row)
            QCOMPARE(row->cursor(), cursorFrom(stored));
    }

    void deltaMergeKeepsPlacesAndDropsWhatHasNoId()
    {
        // A repeated id keeps its first place with its last value; elements without a text id
        // are dropped by a merge; a null to-cursor clears the stored one.
        storeRawRow("[" + item("p1") + ",7," + item("p2") + ",{\"id\":5}," + item("p1", "again") + "]", kCursor);
        QVERIFY(awaitTask(m_db->applyProductDelta(kStore, {json("{\"id\":3}"), json("[1]"), json(item("p5"))}, {},
                                                  kCursor, std::nullopt)));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1", "again") + "," + item("p2") + "," + item("p5") + "]"));
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore))->cursor(), std::nullopt);

        // A stored text that does not decode: the merge starts from nothing.
        storeRawRow("[{\"id\":\"p1\"", kCursor);
        QVERIFY(awaitTask(m_db->applyProductDelta(kStore, {json(item("p6"))}, {}, kCursor, kCursor)));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p6") + "]"));
    }

    void stockPatchAddsAndFloorsAtZero_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<double>("change");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("number") << QByteArray("{\"id\":\"p1\",\"stock\":5,\"name\":\"A\"}") << -2.0
                                << QByteArray("{\"id\":\"p1\",\"stock\":3.0,\"name\":\"A\"}");
        QTest::newRow("text") << QByteArray("{\"id\":\"p1\",\"stock\":\"5\",\"name\":\"A\"}") << -2.0
                              << QByteArray("{\"id\":\"p1\",\"stock\":3.0,\"name\":\"A\"}");
        QTest::newRow("below zero") << QByteArray("{\"id\":\"p1\",\"stock\":\"5\",\"name\":\"A\"}") << -9.0
                                    << QByteArray("{\"id\":\"p1\",\"stock\":0.0,\"name\":\"A\"}");
        QTest::newRow("fraction") << QByteArray("{\"id\":\"p1\",\"stock\":1.25}") << 0.5
                                  << QByteArray("{\"id\":\"p1\",\"stock\":1.75}");
        QTest::newRow("absent") << QByteArray("{\"id\":\"p1\",\"name\":\"A\"}") << 2.0
                                << QByteArray("{\"id\":\"p1\",\"name\":\"A\",\"stock\":2.0}");
        QTest::newRow("not a number") << QByteArray("{\"id\":\"p1\",\"stock\":\"many\"}") << 1.0
                                      << QByteArray("{\"id\":\"p1\",\"stock\":1.0}");
        QTest::newRow("a flag") << QByteArray("{\"id\":\"p1\",\"stock\":true}") << 1.0
                                << QByteArray("{\"id\":\"p1\",\"stock\":1.0}");
    }

    void stockPatchAddsAndFloorsAtZero()
    {
        QFETCH(QByteArray, element);
        QFETCH(double, change);
        QFETCH(QByteArray, expected);
        // Every element with the id changes; the others keep their exact text.
        save("[" + element + "," + item("p2") + "," + element + "]", kCursor);
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), change}, {QStringLiteral("p9"), 1.0}}));
        QCOMPARE(stored(), QString::fromUtf8("[" + expected + "," + item("p2") + "," + expected + "]"));
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore))->cursor(), std::optional(kCursor));
    }

    void fieldPatchWritesKeysInPlace()
    {
        save("[" + item("p1") + "," + item("p2") + "]");
        OrderedJson patch = OrderedJson::object({{QStringLiteral("promoPrice"), 9.5}, {QStringLiteral("name"), "B"}});
        awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("p2"), patch}}));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1") +
                                             ",{\"id\":\"p2\",\"name\":\"B\",\"stock\":4.0,\"barcode\":null,"
                                             "\"promoPrice\":9.5}]"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("p1"), OrderedJson(3)}})));
    }

    void upsertAndRemove()
    {
        // Elements that are not objects stay where they are.
        storeRawRow("[" + item("p1") + ",\"loose\"," + item("p2") + "," + item("p1", "twin") + "]", kCursor);
        awaitTask(m_db->patchProductCache(kStore, json(item("p1", "new"))));
        QCOMPARE(stored(), QString::fromUtf8("[" + item("p1", "new") + ",\"loose\"," + item("p2") + "," +
                                             item("p1", "twin") + "]"));
        awaitTask(m_db->patchProductCache(kStore, json(item("p3"))));
        QVERIFY(stored().endsWith(QString::fromUtf8("," + item("p3") + "]")));

        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p1")));
        QCOMPARE(stored(), QString::fromUtf8("[\"loose\"," + item("p2") + "," + item("p3") + "]"));
    }

    void editsThatFindNothingWriteNothing()
    {
        QSignalSpy changed(m_db.get(), &AppDatabase::productCacheChanged);
        // No row: the edits never create one.
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), 1.0}}));
        awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("p1"), OrderedJson::object()}}));
        awaitTask(m_db->patchProductCache(kStore, json(item("p1"))));
        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p1")));
        QCOMPARE(awaitTask(m_db->loadProductCache(kStore)), std::nullopt);
        QCOMPARE(changed.count(), 0);

        // A row that is not a list stays as it is.
        save("[" + item("p1") + "]");
        storeRaw("{}");
        changed.clear();
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), 1.0}}));
        awaitTask(m_db->patchProductCache(kStore, json(item("p2"))));
        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p1")));
        QCOMPARE(stored(), QStringLiteral("{}"));

        // Empty maps and an object without a text id do nothing at all.
        save("[" + item("p1") + "]");
        changed.clear();
        awaitTask(m_db->patchProductStock(kStore, {}));
        awaitTask(m_db->patchProductFields(kStore, {}));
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
            SqliteStatement row = raw.prepare("SELECT payload_json FROM product_cache");
            seen.append(row.step() ? row.text(0) : QString());
        });
        save("[" + item("p1") + "]");
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("p1"), -1.0}}));
        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("p1")));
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
            if (i == 15)
                delta = m_db->applyProductDelta(kStore, {json(item("d1"))}, {QStringLiteral("n0")}, kCursor, kCursor);
        }
        for (QCoro::Task<void> &edit : edits)
            awaitTask(std::move(edit));
        QVERIFY(awaitTask(std::move(*delta)));

        QStringList ids;
        const QJsonArray products = QJsonDocument::fromJson(stored().toUtf8()).array();
        for (const QJsonValue &p : products)
            ids.append(p.toObject().value(QStringLiteral("id")).toString());
        QStringList expected{QStringLiteral("p1")};
        for (int i = 1; i <= 15; ++i)
            expected.append(QStringLiteral("n%1").arg(i));
        expected.append(QStringLiteral("d1"));
        for (int i = 16; i < 30; ++i)
            expected.append(QStringLiteral("n%1").arg(i));
        QCOMPARE(ids, expected);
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
        awaitTask(m_db->saveList(kStore, QStringLiteral("expense_categories"), OrderedJson::strings({"Tea"})));
        QCOMPARE(awaitTask(m_db->loadList(kStore, QStringLiteral("expense_categories"))),
                 std::optional(QJsonArray{"Tea"}));
        QCOMPARE(awaitTask(m_db->loadList(kStore, QStringLiteral("missing"))), std::nullopt);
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
        awaitTask(m_db->saveList(kStore, QStringLiteral("expense_categories"), OrderedJson::array()));
        {
            SqliteConnection raw(path());
            raw.prepare("UPDATE list_cache SET payload_json = ?1").bindAll(payload).run();
        }
        ReportedErrors reports;
        QCOMPARE(awaitTask(m_db->loadList(kStore, QStringLiteral("expense_categories"))), std::nullopt);
        QCOMPARE(reports.contexts, QStringList{QStringLiteral("AppDatabase.loadList key=expense_categories")});
    }

private:
    // A row as a damaged or older file may hold it.
    void storeRawRow(const QByteArray &payload, const ProductCursor &cursor)
    {
        awaitTask(m_db->saveProductCache(kStore, QList<OrderedJson>(), cursor));
        storeRaw(payload.constData());
    }
};

QTEST_GUILESS_MAIN(TestProductCacheStorage)
#include "test_product_cache_storage.moc"
