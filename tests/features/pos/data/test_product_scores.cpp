// Sales scores kept per store in the preferences, their decay, and the browse order built on them.
#include "fixtures.h"
#include "shelf_product.h"

#include "domain/json_reader.h"
#include "features/pos/data/product_scores.h"
#include "platform/preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// In milliseconds since the epoch this is 1768471200000, the value the hand-written documents
// below carry as 'at'. Scores in them are therefore of age zero and read back undecayed; moving
// this date means changing those literals too.
const QDateTime kNow(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);

Product product(const QString &id, const QDateTime &created, const QDateTime &updated)
{
    Product p;
    p.id = id;
    p.name = id;
    p.createdAt = DateTime(created);
    p.updatedAt = DateTime(updated);
    return p;
}

// A missing preference turns into empty text, which parses to a null document and so to an empty
// object. Lookups on the result then give defaults, and a comparison fails with a readable
// message.
QJsonObject storedDocument(Preferences &prefs)
{
    return QJsonDocument::fromJson(prefs.getString(ProductScores::kPreferenceKey).value_or(QString()).toUtf8())
        .object();
}

// JSON text written with single quotes, for readability.
QString json(const char *text)
{
    // Every single quote is replaced, so the text passed in cannot hold an apostrophe inside a
    // value.
    return QString::fromLatin1(text).replace('\'', '"');
}

} // namespace

// Qt Test runs each private slot by itself, and a slot ending in _data fills the table for the
// slot of the same name. The tests that depend on time create their ManualClock first, because
// recordSold, read and rankBrowseProducts take no time as an argument.
class TestProductScores : public QObject {
    Q_OBJECT

private slots:
    void decaysByHalfEveryFourteenDays_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<double>("expected"); // 0: no longer listed
        QTest::newRow("at once") << 0.0 << 1.0;
        QTest::newRow("7 days") << 7.0 << 0.70710678;
        QTest::newRow("14 days") << 14.0 << 0.5;
        QTest::newRow("28 days") << 28.0 << 0.25;
        QTest::newRow("60 days") << 60.0 << 0.05124;
        // After 61 days a score of 1 has fallen to about 0.0488 and is left out, while at 60 days
        // it is still about 0.0513 and listed. The two rows enclose the limit below which a
        // product drops out.
        QTest::newRow("61 days") << 61.0 << 0.0;
    }

    void decaysByHalfEveryFourteenDays()
    {
        QFETCH(double, days);
        QFETCH(double, expected);
        ManualClock clock(kNow);
        Preferences prefs;
        ProductScores::recordSold(QStringLiteral("st-1"), {"p1"}, prefs);
        // A day is 86400000 ms. The sale is recorded before the clock moves, so the whole advance
        // counts as the age of the score.
        clock.advance(qint64(days * 86400000));
        const QHash<QString, double> scores = ProductScores::read(QStringLiteral("st-1"), prefs);
        if (expected == 0) {
            QVERIFY(!scores.contains("p1"));
        } else {
            QVERIFY(scores.contains("p1"));
            QVERIFY(qAbs(scores.value("p1") - expected) < 1e-4);
        }
    }

    void recordingASale()
    {
        ManualClock clock(kNow);
        Preferences prefs;
        // The same product twice in one sale counts once; an empty id not at all.
        ProductScores::recordSold(QStringLiteral("st-1"), {"p1", "p2", "p1", ""}, prefs);
        QHash<QString, double> scores = ProductScores::read(QStringLiteral("st-1"), prefs);
        QCOMPARE(scores, (QHash<QString, double>{{"p1", 1.0}, {"p2", 1.0}}));

        // A second sale right after the first starts from what the first wrote.
        ProductScores::recordSold(QStringLiteral("st-1"), {"p1"}, prefs);
        // No time passes between the sales, so the decay factor is exactly 1 and whole scores can
        // be compared for equality below: p1 has 1 + 1 = 2.
        ProductScores::recordSold(QStringLiteral("st-1"), {"p3"}, prefs);
        scores = ProductScores::read(QStringLiteral("st-1"), prefs);
        QCOMPARE(scores, (QHash<QString, double>{{"p1", 2.0}, {"p2", 1.0}, {"p3", 1.0}}));

        const QJsonObject stored = storedDocument(prefs);
        QCOMPARE(stored.value("v").toInt(), 1);
        const QJsonObject entry = stored.value("stores").toObject().value("st-1").toObject();
        // The time is stored as a JSON number. Milliseconds since the epoch lie far below 2^53, so
        // the trip through a double loses nothing.
        QCOMPARE(qint64(entry.value("at").toDouble()), kNow.toMSecsSinceEpoch());

        // Nothing is recorded without a store or without products; "" reads as empty.
        ProductScores::recordSold(QStringLiteral(""), {"p9"}, prefs);
        ProductScores::recordSold(std::nullopt, {"p9"}, prefs);
        ProductScores::recordSold(QStringLiteral("st-2"), {}, prefs);
        // A sale without products must not even leave an empty entry behind, hence the check on
        // the store keys and not on scores.
        QCOMPARE(storedDocument(prefs).value("stores").toObject().keys(), QStringList{"st-1"});
        QVERIFY(ProductScores::read(QStringLiteral(""), prefs).isEmpty());
    }

    // Recording for one store must not touch the entry of another. After 14 days st-1 still holds
    // its own time and the raw score 1.0, and only reading turns that into 0.5; rewriting its time
    // without scaling its scores would lose the decay.
    void otherStoresAreKeptAsRead()
    {
        ManualClock clock(kNow);
        Preferences prefs;
        ProductScores::recordSold(QStringLiteral("st-1"), {"p1"}, prefs);
        clock.advance(14LL * 86400000);
        ProductScores::recordSold(QStringLiteral("st-2"), {"q1"}, prefs);
        const QJsonObject stores = storedDocument(prefs).value("stores").toObject();
        const QJsonObject first = stores.value("st-1").toObject();
        QCOMPARE(qint64(first.value("at").toDouble()), kNow.toMSecsSinceEpoch());
        QCOMPARE(first.value("s").toObject().value("p1").toDouble(), 1.0);
        QCOMPARE(ProductScores::read(QStringLiteral("st-1"), prefs).value("p1"), 0.5);
    }

    void unusableContentCountsAsNoScores_data()
    {
        // Each row breaks one level of the document: the syntax, the version, the stores, the
        // entry, its time or its scores. Apart from the broken part most rows hold a score of 3
        // for p1, which would show up if the check were missing.
        QTest::addColumn<QString>("content");
        QTest::newRow("not json") << "{v:1";
        QTest::newRow("version 2") << json("{'v':2,'stores':{'st-1':{'at':1768471200000,'s':{'p1':3}}}}");
        QTest::newRow("stores not object") << json("{'v':1,'stores':[]}");
        QTest::newRow("at not integer") << json("{'v':1,'stores':{'st-1':{'at':1.5,'s':{'p1':3}}}}");
        QTest::newRow("at as text") << json("{'v':1,'stores':{'st-1':{'at':'1768471200000','s':{'p1':3}}}}");
        QTest::newRow("s not object") << json("{'v':1,'stores':{'st-1':{'at':1768471200000,'s':[3]}}}");
        QTest::newRow("entry not object") << json("{'v':1,'stores':{'st-1':7}}");
    }

    void unusableContentCountsAsNoScores()
    {
        QFETCH(QString, content);
        ManualClock clock(kNow);
        Preferences prefs;
        prefs.setString(ProductScores::kPreferenceKey, content);
        // Created before the read so that it sees what the read reports. Unusable content is an
        // expected case and must stay silent.
        ReportedErrors errors;
        QVERIFY(ProductScores::read(QStringLiteral("st-1"), prefs).isEmpty());
        QCOMPARE(errors.count(), 0);
    }

    void valuesOfOtherTypesAreSkipped()
    {
        ManualClock clock(kNow);
        Preferences prefs;
        prefs.setString(
            ProductScores::kPreferenceKey,
            json("{'v':1,'stores':{'st-1':{'at':1768471200000,'s':{'p1':3,'p2':'4','p3':null,'p4':0.01}}}}"));
        // Bad values are dropped one by one while the rest of the entry stays usable: p2 is text,
        // p3 is null, and p4 at 0.01 is under the limit for listing even without decay.
        QCOMPARE(ProductScores::read(QStringLiteral("st-1"), prefs), (QHash<QString, double>{{"p1", 3.0}}));
    }

    void anotherVersionIsReplacedByTheNextSale()
    {
        ManualClock clock(kNow);
        Preferences prefs;
        prefs.setString(ProductScores::kPreferenceKey,
                        json("{'v':2,'stores':{'st-9':{'at':1768471200000,'s':{'x':3}}}}"));
        // Writing starts over when the stored version is not 1, so st-9 is gone afterwards and is
        // not carried into the new document.
        ProductScores::recordSold(QStringLiteral("st-1"), {"p1"}, prefs);
        const QJsonObject stored = storedDocument(prefs);
        QCOMPARE(stored.value("v").toInt(), 1);
        QCOMPARE(stored.value("stores").toObject().keys(), QStringList{"st-1"});
    }

    void browseOrderPutsSixNewestFirst()
    {
        ManualClock clock(kNow);
        // Far outside the window for new products. The n products are created recently but last
        // changed about 90 days ago, which keeps the two sort keys apart: a mix-up of creation and
        // change time would alter the expected order.
        const QDateTime old = kNow.addDays(-90);
        QList<Product> products;
        // Ten created yesterday, an hour apart: n0 oldest, n9 newest.
        for (int i = 0; i < 10; ++i)
            products.append(
                product(QStringLiteral("n%1").arg(i), kNow.addDays(-1).addSecs(i * 3600), old.addSecs(i * 60)));
        products.append(product("o1", old, old.addDays(10)));
        products.append(product("o2", old, old.addDays(20)));
        products.append(product("edge", kNow.addDays(-7), old)); // exactly at the cutoff: new
        // n0 and n1 are new but miss the six places at the head, so they compete by score. o2 has
        // an entry of 0.0 and still sorts with the unscored products.
        const QHash<QString, double> scores{{"n1", 2.0}, {"o1", 2.0}, {"n0", 5.0}, {"o2", 0.0}};

        const QList<Product> ranked = rankBrowseProducts(products, scores);
        // Head: the six newest of the new ones. Then scored (score, then last change): n0 5,
        // then o1 and n1 at 2 (o1 changed later). Then the rest by last change: o2, n3, n2, edge.
        QCOMPARE(idsOf(ranked),
                 (QStringList{"n9", "n8", "n7", "n6", "n5", "n4", "n0", "o1", "n1", "o2", "n3", "n2", "edge"}));
    }

    void browseOrderHoldsAtMostAHundred()
    {
        ManualClock clock(kNow);
        QList<Product> products;
        // Created 30 days ago, none of these is new, and there are no scores, so only the last
        // change decides. p149 changed last and comes first; a hundred places end at p50.
        for (int i = 0; i < 150; ++i)
            products.append(product(QStringLiteral("p%1").arg(i), kNow.addDays(-30), kNow.addDays(-30).addSecs(i)));
        const QList<Product> ranked = rankBrowseProducts(products, {});
        QCOMPARE(ranked.size(), 100);
        QCOMPARE(ranked.first().id, QStringLiteral("p149"));
        QCOMPARE(ranked.last().id, QStringLiteral("p50"));
        QVERIFY(rankBrowseProducts({}, {}).isEmpty());
    }

    void equalKeysKeepCatalogueOrder()
    {
        ManualClock clock(kNow);
        const QDateTime old = kNow.addDays(-30);
        QList<Product> products;
        for (const char *id : {"b", "a", "c"})
            products.append(product(id, old, old));
        // a and c tie on score and on last change, so they keep their places from the list b, a,
        // c. The order inside the score hash must not matter. b has no score and follows.
        QCOMPARE(idsOf(rankBrowseProducts(products, {{"c", 1.0}, {"a", 1.0}})), (QStringList{"a", "c", "b"}));
    }
};

QTEST_MAIN(TestProductScores)
#include "test_product_scores.moc"
