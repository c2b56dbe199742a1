// The market-prices state over a real product cache and the fake back-end: the loose goods
// only, the pending prices and what counts as a change, the bulk save with its local patch
// (and the promotion it ends), saves that send nothing or fail, prices typed for hidden
// products or during a save, catalogue changes, the store switch and disposal.
#include "market_test_util.h"

#include "features/market-prices/providers/market_prices_provider.h"
#include "features/market-prices/widgets/market_price_rules.h"

#include "core/utils/money.h"

#include <QJsonDocument>
#include <QSignalSpy>

using namespace market_test;

// Rebuilds a rig for every test and runs the market-prices provider over its cache, its fake
// back-end and its hand-driven timers. A typical test builds a provider, waits with settled() for
// the first load, types prices through setChange() and saves. It then compares the provider's
// pending entries, the body of the recorded PUT and the cached product, because a save has to keep
// these three in step. The last two table-driven tests use no provider and check the margin and
// typed-price helpers alone.
class TestMarketPricesProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> m_rig;

    // The provider works on the client and timers the rig owns, so it must not outlive the rig. As
    // a local of the test it is destroyed before cleanup() resets m_rig.
    std::unique_ptr<MarketPricesProvider> provider()
    {
        return std::make_unique<MarketPricesProvider>(m_rig->catalogue(), *m_rig->client, *m_rig->timers);
    }
    // Runs the event loop until the provider neither loads nor saves, and gives false after 5
    // seconds. It returns at once when both flags are already down, so call it after the step that
    // starts the work.
    static bool settled(const MarketPricesProvider &p)
    {
        return QTest::qWaitFor([&] { return !p.isLoading() && !p.isSaving(); }, 5000);
    }
    // Dereferences the lookup unchecked, so the id must be one the provider can find at that
    // moment. The result is a copy and stays as it was when the list is fetched again.
    static Product row(const MarketPricesProvider &p, const QString &id) { return *p.productById(id); }
    QList<RecordedRequest> bulkSent() const
    {
        return m_rig->backend->requestsTo("PUT", "/products/bulk-update-prices");
    }

private slots:
    // The shelf goes into the cache before any provider exists, because a provider starts its
    // first load as soon as it is built.
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->cache(looseShelf());
    }
    void cleanup() { m_rig.reset(); }

    void listsLooseGoodsForTheSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all loose goods, by name") << "" << QStringList{"a", "b", "c"};
        QTest::newRow("by name") << "lentil" << QStringList{"c"};
        // The packed product d is named "Cola 1 L", so the text does match a name; the row shows
        // that the loose-good condition still applies while searching.
        QTest::newRow("a packed product is never listed") << "cola" << QStringList{};
        // The text is a value of the query, not a piece of it.
        QTest::newRow("quote and wildcard") << "' OR 1=1 --%" << QStringList{};
    }
    void listsLooseGoodsForTheSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        auto p = provider();
        // Checked without running the event loop first: the flag is already up when the
        // constructor returns, which is what lets settled() wait for the first load.
        QVERIFY(p->isLoading());
        QVERIFY(settled(*p));
        p->setSearch(search);
        QVERIFY(settled(*p));
        QCOMPARE(idsOf(p->products()), ids);
        QCOMPARE(p->search(), search);
    }

    // Runs against product a, with cost 95 and selling price 110. The value columns hold the typed
    // price or, for an untyped side, the current one; the entry column says whether anything typed
    // is still held.
    void pendingPrices_data()
    {
        QTest::addColumn<double>("cost"); // NaN: nothing typed, or withdrawn
        QTest::addColumn<double>("sell");
        QTest::addColumn<bool>("costChanged");
        QTest::addColumn<bool>("sellChanged");
        QTest::addColumn<double>("costValue");
        QTest::addColumn<double>("sellValue");
        QTest::addColumn<bool>("entry");
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("nothing") << none << none << false << false << 95.0 << 110.0 << false;
        // Typing 95 and 110 again leaves an entry, yet neither side counts as changed: an entry
        // records what was typed, while a change needs a different number.
        QTest::newRow("the current prices are no change") << 95.0 << 110.0 << false << false << 95.0 << 110.0 << true;
        QTest::newRow("cost only") << 99.5 << none << true << false << 99.5 << 110.0 << true;
        QTest::newRow("selling only") << none << 125.0 << false << true << 95.0 << 125.0 << true;
        // Zero must not be taken for an empty field: both sides change from 95 and 110 to 0, and
        // the values read back are 0 rather than the current prices.
        QTest::newRow("zero is a price") << 0.0 << 0.0 << true << true << 0.0 << 0.0 << true;
    }
    void pendingPrices()
    {
        QFETCH(double, cost);
        QFETCH(double, sell);
        QFETCH(bool, costChanged);
        QFETCH(bool, sellChanged);
        QFETCH(double, costValue);
        QFETCH(double, sellValue);
        QFETCH(bool, entry);
        auto p = provider();
        QVERIFY(settled(*p));
        QSignalSpy notified(p.get(), &MarketPricesProvider::changed);
        // Turns the table's NaN into an empty optional, which is how setChange() is told to
        // withdraw a side. NaN equals nothing, itself included, so std::isnan has to do the test.
        const auto opt = [](double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); };
        // Typed in both fields, then the untyped ones emptied again.
        p->setChange("a", true, 1);
        p->setChange("a", false, 1);
        p->setChange("a", true, opt(cost));
        p->setChange("a", false, opt(sell));
        // Each of the four calls notifies once, including those that withdraw a side or type the
        // current price. The spy starts after the first load, so loading adds nothing to the
        // count.
        QCOMPARE(notified.count(), 4);
        const Product a = row(*p, "a");
        QCOMPARE(p->isCostChanged(a), costChanged);
        QCOMPARE(p->isSellChanged(a), sellChanged);
        QCOMPARE(p->costValue(a), costValue);
        QCOMPARE(p->sellValue(a), sellValue);
        QCOMPARE(p->changeOf("a").has_value(), entry);
        // Follows the two changed flags and not the entry: with 95 and 110 typed again, changeOf()
        // has a value but there is nothing to save.
        QCOMPARE(p->hasChanges(), costChanged || sellChanged);
    }

    // Prices are typed in the order c, a, b while the request must list a, b, c, so the order
    // comes from the shown list and not from the typing.
    void saveSendsChangedSidesInListOrderAndPatchesTheCatalogue()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        p->setChange("c", false, 131.25);
        p->setChange("a", true, 99.995);
        p->setChange("a", false, 110); // the current price: not sent
        p->setChange("b", false, 40);  // at or below the promotion of 45: it ends locally
        QVERIFY(awaitTask(p->saveChanges()));
        QCOMPARE(bulkSent().size(), 1);
        // Compares the exact bytes, which fixes the key order and the number format: 99.995 goes
        // out unrounded, 40 is written as 40.0, and a has no sellingPrice because 110 is its
        // current one.
        QCOMPARE(bulkSent().first().body,
                 QByteArray(R"({"updates":[{"id":"a","costPrice":99.995},{"id":"b","sellingPrice":40.0},)"
                            R"({"id":"c","sellingPrice":131.25}]})"));
        QVERIFY(!p->isSaving());
        // Every sent entry went (a's with its unsent side); the list shows the new prices.
        QCOMPARE(p->pendingCount(), 0);
        QCOMPARE(p->lastSaveCleared(), (QStringList{"a", "b", "c"}));
        // row() reads the provider's own list, while b below is read from the cache, so the new
        // prices have to show up in both places.
        QCOMPARE(row(*p, "a").costPrice, 99.995);
        QCOMPARE(row(*p, "c").sellingPrice, 131.25);
        QVERIFY(!p->hasChanges());
        const Product b = *m_rig->cached("b");
        QCOMPARE(b.sellingPrice, 40.0);
        // The new price of 40 is below the promotion of 45. Ending the promotion means that its
        // price and both of its dates are empty.
        QVERIFY(!b.promoPrice && !b.promoStartsAt && !b.promoEndsAt);
    }

    // Product b sells at 50 with a promotion at 45. A promotion survives only below the new
    // selling price: 50.5 leaves it standing, while exactly 45 already ends it.
    void aPromotionBelowTheNewPriceStays_data()
    {
        QTest::addColumn<double>("selling");
        QTest::addColumn<bool>("promoKept");
        QTest::newRow("above the promotion") << 50.5 << true;
        QTest::newRow("equal to it") << 45.0 << false;
    }
    void aPromotionBelowTheNewPriceStays()
    {
        QFETCH(double, selling);
        QFETCH(bool, promoKept);
        auto p = provider();
        QVERIFY(settled(*p));
        p->setChange("b", false, selling);
        QVERIFY(awaitTask(p->saveChanges()));
        // The promotion never goes on the wire.
        QVERIFY(!bulkSent().first().body.contains("promo"));
        // The request carries nothing about the promotion, so its end can only come from the local
        // patch; that is why the cached product is checked here.
        QCOMPARE(m_rig->cached("b")->promoPrice.has_value(), promoKept);
    }

    void savesThatSendNothingOrFailKeepEverything_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("nothing changed") << false;
        QTest::newRow("server refuses") << true;
    }
    void savesThatSendNothingOrFailKeepEverything()
    {
        QFETCH(bool, typed);
        // The refusal is set up for both rows, but only the row with a real change sends a request
        // that can meet it.
        m_rig->backend->on("PUT", "/products/bulk-update-prices",
                           FakeResponse::error(500, "SERVER_ERROR", "The server is having a moment"));
        auto p = provider();
        QVERIFY(settled(*p));
        // 110 is a's current price, so that row holds an entry but has nothing to send; 120 is a
        // real change and reaches the server.
        p->setChange("a", false, typed ? 120 : 110);
        // Starts after setChange(), so the count holds only what the save causes: for the failing
        // save, one notification as saving goes on and one as it goes off.
        QSignalSpy notified(p.get(), &MarketPricesProvider::changed);
        QVERIFY(!awaitTask(p->saveChanges()));
        QCOMPARE(bulkSent().size(), typed ? 1 : 0);
        // Without anything to send no flag moved; a failure ends with saving off.
        QCOMPARE(notified.count(), typed ? 2 : 0);
        QVERIFY(!p->isSaving());
        // Even the entry that equals the current price survives, because only a successful save
        // clears entries.
        QCOMPARE(p->changeOf("a")->sellingPrice, std::optional<double>(typed ? 120 : 110));
        // The local patch waits for the server's yes; after a refusal the cache still has the old
        // price.
        QCOMPARE(m_rig->cached("a")->sellingPrice, 110.0);
        // A refused save is reported once. Having nothing to send also returns false but is no
        // error, so nothing is reported.
        QCOMPARE(m_rig->reported->count(), typed ? 1 : 0);
    }

    // Pending prices outlive a search, but hasChanges() and the save look only at listed products.
    // A price typed for a is therefore held back while the search shows c alone.
    void pricesOfHiddenProductsStayPendingAfterASave()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        p->setChange("a", false, 115);
        p->setSearch("lentil");
        QVERIFY(settled(*p));
        // The hidden entry no longer counts.
        QVERIFY(!p->hasChanges());
        p->setChange("c", true, 104);
        QVERIFY(awaitTask(p->saveChanges()));
        QCOMPARE(bulkSent().first().body, QByteArray(R"({"updates":[{"id":"c","costPrice":104.0}]})"));
        QCOMPARE(p->lastSaveCleared(), QStringList{"c"});
        p->setSearch(QString());
        QVERIFY(settled(*p));
        // With a listed again its 115 is compared with the untouched 110 and counts as a change
        // once more.
        QVERIFY(p->isSellChanged(row(*p, "a")));
        QVERIFY(p->hasChanges());
        QCOMPARE(m_rig->cached("a")->sellingPrice, 110.0);
    }

    void aPriceTypedDuringTheSaveStays()
    {
        // The answer is held back for 200 ms so that the second price for a is typed while the
        // first one is still on its way.
        m_rig->backend->on("PUT", "/products/bulk-update-prices",
                           FakeResponse::json(QJsonObject{{"updated", 1}}).after(200));
        auto p = provider();
        QVERIFY(settled(*p));
        p->setChange("a", false, 115);
        p->setChange("c", false, 125);
        QCoro::Task<bool> saving = p->saveChanges();
        // True before the event loop runs again: the task starts working when it is called and not
        // when it is awaited.
        QVERIFY(p->isSaving());
        QVERIFY(p->hasChanges());
        p->setChange("a", false, 116);
        QVERIFY(awaitTask(std::move(saving)));
        // An entry is cleared only if it still holds what was sent. c's 125 does; a was sent as
        // 115 but now holds 116, so it stays.
        QCOMPARE(p->lastSaveCleared(), QStringList{"c"});
        // 115 went to the server; 116 waits for the next save.
        QCOMPARE(p->changeOf("a")->sellingPrice, std::optional<double>(116));
        QVERIFY(p->isSellChanged(row(*p, "a")));
    }

    void catalogueChangesRefetchSilentlyAndKeepPrices()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        p->setChange("a", true, 90);
        QSignalSpy notified(p.get(), &MarketPricesProvider::changed);
        Product c = looseShelf().at(2);
        c.name = "Red lentils (split)";
        // A second handle on the same cache, so the write reaches the provider as a change to the
        // catalogue and not through its own calls.
        CachedProducts cached = m_rig->catalogue();
        awaitTask(cached.upsert(c));
        // The refetch waits for a debounce on the rig's timers; advancing them by that span fires
        // it without real waiting.
        m_rig->timers->advance(CatalogWatch::kDebounce);
        QTRY_COMPARE(row(*p, "c").name, QString("Red lentils (split)"));
        // No loading view on the way.
        QCOMPARE(notified.count(), 1);
        QVERIFY(p->isCostChanged(row(*p, "a")));
    }

    // The first half resets a provider that has a search, a filtered list and a pending price. All
    // three loose goods being listed again shows that the "rice" filter is gone from the list and
    // not just from the search text.
    void storeSwitchDropsEverythingAndDisposalSilences()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        p->setSearch("rice");
        QVERIFY(settled(*p));
        p->setChange("a", true, 90);
        p->resetForStoreSwitch();
        QVERIFY(settled(*p));
        QCOMPARE(p->search(), QString());
        QCOMPARE(p->pendingCount(), 0);
        QCOMPARE(p->products().size(), 3);

        QSignalSpy notified(p.get(), &MarketPricesProvider::changed);
        p->dispose();
        p->setChange("a", true, 91);
        p->reload();
        // A reload after disposal must not leave the loading flag up, or this wait would time out.
        QVERIFY(settled(*p));
        Product c = looseShelf().at(2);
        c.name = "Changed";
        CachedProducts cached = m_rig->catalogue();
        awaitTask(cached.upsert(c));
        m_rig->timers->advance(CatalogWatch::kDebounce);
        // Something that must not happen cannot be polled for, so late work gets 50 ms to show
        // itself before the count is read.
        QTest::qWait(50);
        QCOMPARE(notified.count(), 0);
    }

    // Profit is selling price minus cost, and the percentage is that profit over the cost: 125 on
    // 100 gives 25 and 25.0%. A profit reads green from 10% up and amber below, while zero or a
    // loss reads red.
    void marginTexts_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("selling");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("tone");
        QTest::newRow("healthy") << 100.0 << 125.0 << "+$25.00" << "25.0%" << "green";
        // The tone comes from the unrounded percentage: 9.96 is printed as 10.0% but is still
        // below 10.
        QTest::newRow("9.96 shows 10.0 but is amber") << 100.0 << 109.96 << "+$9.96" << "10.0%" << "amber";
        QTest::newRow("exactly 10") << 100.0 << 110.0 << "+$10.00" << "10.0%" << "green";
        QTest::newRow("zero profit is red, no plus") << 80.0 << 80.0 << "$0.00" << "0.0%" << "red";
        QTest::newRow("a loss keeps its minus after the symbol") << 100.0 << 95.0 << "$-5.00" << "-5.0%" << "red";
        // A cost of zero would divide by zero, so the percentage is 0. The tone then needs the
        // profit too: 12.00 gives amber, while no profit gives red in the next row.
        QTest::newRow("no cost: 0 %, amber with a profit") << 0.0 << 12.0 << "+$12.00" << "0.0%" << "amber";
        QTest::newRow("no cost, no price") << 0.0 << 0.0 << "$0.00" << "0.0%" << "red";
    }
    void marginTexts()
    {
        QFETCH(double, cost);
        QFETCH(double, selling);
        QFETCH(QString, profit);
        QFETCH(QString, percent);
        QFETCH(QString, tone);
        // The active currency is shared state that the profit text reads for its symbol, so it is
        // set before formatting and withdrawn at the end.
        setActiveCurrency(QStringLiteral("USD"));
        const MarketMetrics m = marketMetrics(cost, selling);
        QCOMPARE(marketProfitText(m.profit), profit);
        QCOMPARE(marketPercentText(m.percent), percent);
        QCOMPARE(marketChipTone(m.percent, m.profit), tone);
        setActiveCurrency(std::nullopt);
    }

    void typedPrices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // NaN: none
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("empty") << "" << none;
        QTest::newRow("a lone point") << "." << none;
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("trailing point") << "12." << 12.0;
        QTest::newRow("leading point") << ".5" << 0.5;
    }
    void typedPrices()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const std::optional<double> typed = marketTypedPrice(text);
        // NaN stands for no price and would never compare equal, so presence is compared first and
        // the number only when there is one.
        QCOMPARE(typed.has_value(), !std::isnan(value));
        if (typed)
            QCOMPARE(*typed, value);
    }
};

QTEST_MAIN(TestMarketPricesProvider)
#include "test_market_prices_provider.moc"
