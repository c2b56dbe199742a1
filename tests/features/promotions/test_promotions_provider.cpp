// The promotions state over a real product cache and the fake back-end: the rows, the row
// tests, the edits, the bulk save with its local patch (and edits made while it runs), stale
// and failed fetches, the store switch and disposal.
#include "promo_test_util.h"

#include "core/utils/promo_rules.h"
#include "features/promotions/providers/promotions_provider.h"

#include <QSignalSpy>

using namespace promo_test;

// Exercises the provider's state as a whole: the rows it fetched or was given, the drafts it keeps
// by product id, and the ids marked as removed. A test lets the first fetch finish, edits, and
// then reads the provider's effective values, the request the back-end recorded or the cached
// product, depending on where the edit should have arrived.
class TestPromotionsProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> m_rig;

    // Construction already starts a fetch, so a test calls settled() before it relies on rows. The
    // provider is handed the rig's client and timers and must be destroyed before the rig.
    std::unique_ptr<PromotionsProvider> provider()
    {
        auto p = std::make_unique<PromotionsProvider>(m_rig->catalogue(), *m_rig->client, *m_rig->timers);
        return p;
    }
    // Runs the event loop for up to five seconds and returns false on a timeout instead of
    // failing, so callers wrap it in QVERIFY.
    static bool settled(const PromotionsProvider &p)
    {
        return QTest::qWaitFor([&] { return !p.isLoading(); }, 5000);
    }
    // Dereferences without a check: the id must belong to a listed row.
    static Product row(const PromotionsProvider &p, const QString &id) { return *p.rowById(id); }
    // Hands out the raw bytes, so a comparison also pins the order of the keys and the way numbers
    // are written. Before the first save it is empty.
    QByteArray lastBulkBody() const
    {
        const auto sent = m_rig->backend->requestsTo("PUT", "/products/bulk-update-prices");
        return sent.isEmpty() ? QByteArray() : sent.last().body;
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->cache(shelf());
    }
    void cleanup() { m_rig.reset(); }

    void rowsAreAddedThenFetchedEachOnce()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        // The cached c and d carry no promotion, so the first fetch leaves them out.
        QCOMPARE(idsOf(p->rows()), (QStringList{"a", "b"}));
        // A refused add returns false, here for a row that came from the fetch and further down
        // for one added by hand.
        QVERIFY(p->addProduct(row(*p, "a")) == false);
        QVERIFY(p->addProduct(shelf().at(2)));
        QVERIFY(p->addProduct(shelf().at(3)));
        // Newest first; a listed product is not moved.
        QCOMPARE(idsOf(p->rows()), (QStringList{"d", "c", "a", "b"}));
        QVERIFY(!p->addProduct(shelf().at(2)));
        QCOMPARE(idsOf(p->rows()), (QStringList{"d", "c", "a", "b"}));
    }

    void searchMatchesNameSkuOrBarcode_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("blank keeps all") << "   " << QStringList{"a", "b"};
        // The text is trimmed and compared without regard to case, so "  BISC " finds "Biscuits".
        QTest::newRow("name, any case") << "  BISC " << QStringList{"b"};
        QTest::newRow("sku") << "sku-a" << QStringList{"a"};
        QTest::newRow("barcode") << "890b" << QStringList{"b"};
        QTest::newRow("none") << "zzz" << QStringList{};
    }
    void searchMatchesNameSkuOrBarcode()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        auto p = provider();
        QVERIFY(settled(*p));
        QSignalSpy notified(p.get(), &PromotionsProvider::changed);
        p->setSearch(search);
        // Setting the same text again must stay silent, hence a single notification.
        p->setSearch(search);
        QCOMPARE(notified.count(), 1);
        QCOMPARE(idsOf(p->visibleRows()), ids);
        // The search narrows visibleRows(); rows() keeps both products.
        QCOMPARE(p->rows().size(), 2);
    }

    // At most one of dirty, invalid and missing is true in a data row: a price that can't be saved
    // doesn't count as a change.
    void rowTests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("edit"); // "", "price", "schedule", "remove"
        QTest::addColumn<double>("price"); // NaN: an emptied field
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("status"); // at 2026-01-15 12:00

        const double none = std::numeric_limits<double>::quiet_NaN();
        const int active = int(PromoStatus::Active), noneStatus = int(PromoStatus::None);
        QTest::newRow("untouched") << "a" << "" << 0.0 << false << false << false << active;
        // 80 is the saved promo price, so typing it leaves nothing to send.
        QTest::newRow("same price typed") << "a" << "price" << 80.0 << false << false << false << active;
        QTest::newRow("new price") << "a" << "price" << 70.0 << true << false << false << active;
        // The promo price must be strictly below the selling price of 100; 100 itself already
        // fails.
        QTest::newRow("price at selling is invalid") << "a" << "price" << 100.0 << false << true << false << noneStatus;
        QTest::newRow("price above selling") << "a" << "price" << 120.0 << false << true << false << noneStatus;
        QTest::newRow("emptied field is missing") << "a" << "price" << none << false << false << true << noneStatus;
        // Zero is a typed number below 100, so it is neither missing nor invalid and counts as a
        // change, but it earns no status.
        QTest::newRow("zero is sent, no status") << "a" << "price" << 0.0 << true << false << false << noneStatus;
        // On 15 January the saved window of 10 to 20 January would be running; the edited one
        // starts on 1 February, so the status has to come from the draft.
        QTest::newRow("window only") << "b" << "schedule" << 0.0 << true << false << false << int(PromoStatus::Scheduled);
        // b has a promotion in the catalogue, so taking it away is itself a change to send.
        QTest::newRow("removed saved promo") << "b" << "remove" << 0.0 << true << false << false << noneStatus;
    }
    void rowTests()
    {
        QFETCH(QString, id);
        QFETCH(QString, edit);
        QFETCH(double, price);
        QFETCH(bool, dirty);
        QFETCH(bool, invalid);
        QFETCH(bool, missing);
        QFETCH(int, status);
        auto p = provider();
        QVERIFY(settled(*p));
        if (edit == "price")
            p->setPrice(id, std::isnan(price) ? std::nullopt : std::optional<double>(price));
        else if (edit == "schedule")
            p->setSchedule(id, at(2026, 2, 1), at(2026, 2, 5, 23, 59, 59, 999));
        else if (edit == "remove")
            p->removeRow(row(*p, id));
        const Product r = row(*p, id);
        QCOMPARE(p->isDirty(r), dirty);
        QCOMPARE(p->isInvalid(r), invalid);
        QCOMPARE(p->isMissingPrice(r), missing);
        // One row is edited at most, so the provider has changes exactly when that row is dirty.
        QCOMPARE(p->hasChanges(), dirty);
        // The instant is an argument, so the status doesn't depend on the day the test runs.
        QCOMPARE(int(p->statusOf(r, at(2026, 1, 15, 12))), status);
    }

    void aWindowEqualToTheMicrosecondIsUnchanged()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        // The same window the shelf gave b: a draft that repeats the saved values is no change.
        p->setSchedule("b", at(2026, 1, 10), at(2026, 1, 20, 23, 59, 59, 999));
        QVERIFY(!p->hasChanges());
        // One microsecond later is another instant.
        p->setSchedule("b", at(2026, 1, 10), *DateTime::fromUtcFields(2026, 1, 20, 23, 59, 59, 999, 1));
        // The two ends share the millisecond 23:59:59.999, so a comparison in milliseconds would
        // miss this edit.
        QVERIFY(p->hasChanges());
    }

    void removeRestoreAndDraftsSurvive()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        // An added product goes with its draft.
        QVERIFY(p->addProduct(shelf().at(2)));
        // c has no saved promotion. Removing it leaves nothing to tell the server, so both the row
        // and the draft go.
        p->setPrice("c", 30);
        p->removeRow(row(*p, "c"));
        QVERIFY(!p->isRow("c"));
        QVERIFY(!p->draftOf("c"));
        // A saved promotion stays listed, marked; its draft survives removal and restore.
        p->setPrice("a", 70);
        // a has a saved promotion that the server must be told to drop, so the row has to stay
        // until the save.
        p->removeRow(row(*p, "a"));
        QVERIFY(p->isRow("a"));
        QVERIFY(p->isCleared(row(*p, "a")));
        // The mark hides the draft: the effective price is none while the 70 waits underneath, as
        // the restore shows.
        QCOMPARE(p->priceValue(row(*p, "a")), std::nullopt);
        p->restoreRow("a");
        QCOMPARE(p->priceValue(row(*p, "a")), std::optional<double>(70));
        // Typing into a removed row restores it.
        p->removeRow(row(*p, "a"));
        p->setPrice("a", 65);
        QVERIFY(!p->isCleared(row(*p, "a")));
        QCOMPARE(p->priceValue(row(*p, "a")), std::optional<double>(65));
    }

    void blockedSavesSendNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("result");
        QTest::newRow("nothing dirty") << "" << int(PromoSaveResult::Nothing);
        QTest::newRow("added without price") << "addC" << int(PromoSaveResult::MissingPrice);
        QTest::newRow("emptied field") << "emptyA" << int(PromoSaveResult::MissingPrice);
        // Both faults are present, the emptied a and b at its selling price of 50; the missing
        // price is the one reported.
        QTest::newRow("missing beats invalid") << "emptyA invalidB" << int(PromoSaveResult::MissingPrice);
        QTest::newRow("price at selling") << "invalidB" << int(PromoSaveResult::InvalidPrice);
    }
    void blockedSavesSendNothing()
    {
        QFETCH(QString, setup);
        QFETCH(int, result);
        auto p = provider();
        QVERIFY(settled(*p));
        if (setup.contains("addC"))
            p->addProduct(shelf().at(2));
        if (setup.contains("emptyA"))
            p->setPrice("a", std::nullopt);
        if (setup.contains("invalidB"))
            p->setPrice("b", 50);
        // Apart from the emptied case, a gets a valid edit to 70, so a save that merely skipped
        // the faulty row would still send a request and fail the test. With no setup the price
        // then goes back to 80, which leaves a draft equal to the saved price.
        p->setPrice("a", setup.contains("emptyA") ? std::nullopt : std::optional<double>(70));
        if (setup.isEmpty())
            p->setPrice("a", 80);
        const QList<Product> rowsBefore = p->rows();
        const bool changesBefore = p->hasChanges();
        QCOMPARE(int(awaitTask(p->save())), result);
        // The refusal comes before any request, and the lines below check that rows and edits are
        // untouched by it.
        QVERIFY(m_rig->backend->requestsTo("PUT", "/products/bulk-update-prices").isEmpty());
        QCOMPARE(idsOf(p->rows()), idsOf(rowsBefore));
        QCOMPARE(p->hasChanges(), changesBefore);
        QVERIFY(!p->isSaving());
    }

    void saveSendsEntriesAndPatchesTheCatalogue()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        QVERIFY(p->addProduct(shelf().at(2)));
        p->setPrice("c", 30.5);
        p->removeRow(row(*p, "a"));
        p->setSchedule("b", at(2026, 2, 1), at(2026, 2, 5, 23, 59, 59, 999));
        p->setPrice("d", 1); // not a row: never sent
        QSignalSpy notified(p.get(), &PromotionsProvider::changed);
        QCOMPARE(awaitTask(p->save()), PromoSaveResult::Saved);
        // Entries follow the row order, c on top because it was added. A removal sends just a null
        // price, while an edited row sends price and window together: c with null dates, b with
        // its unchanged 40 beside the new window.
        QCOMPARE(lastBulkBody(),
                 QByteArray(R"({"updates":[)"
                            R"({"id":"c","promoPrice":30.5,"promoStartsAt":null,"promoEndsAt":null},)"
                            R"({"id":"a","promoPrice":null},)"
                            R"({"id":"b","promoPrice":40.0,"promoStartsAt":"2026-02-01T00:00:00.000Z",)"
                            R"("promoEndsAt":"2026-02-05T23:59:59.999Z"}]})"));
        // The local catalogue has the same values, a removal nulling all three fields.
        const Product a = *m_rig->cached("a");
        // Read back from the product cache, so the patch itself is checked and not merely the
        // provider's own rows.
        QCOMPARE(a.promoPrice, std::nullopt);
        const Product b = *m_rig->cached("b");
        QCOMPARE(b.promoStartsAt, std::optional<DateTime>(at(2026, 2, 1)));
        QCOMPARE(b.promoEndsAt, std::optional<DateTime>(at(2026, 2, 5, 23, 59, 59, 999)));
        QCOMPARE(m_rig->cached("c")->promoPrice, std::optional<double>(30.5));
        // The rows are the catalogue's again and nothing is pending.
        QCOMPARE(idsOf(p->rows()), (QStringList{"b", "c"}));
        QVERIFY(!p->hasChanges());
        QVERIFY(!p->draftOf("c") && !p->draftOf("b"));
        QVERIFY(p->removedIds().isEmpty());
        // Every draft pending at the start goes, also one for a product that is no row.
        QCOMPARE(p->lastSaveCleared(), (QStringList{"a", "b", "c", "d"}));
        QVERIFY(!p->isSaving());
        // A lower bound, so further notifications during the save don't break the test.
        QVERIFY(notified.count() >= 2);
    }

    void aFailedSaveKeepsEveryEdit()
    {
        // Replaces the rig's default answer for this route before the provider is made.
        m_rig->backend->on("PUT", "/products/bulk-update-prices",
                           FakeResponse::error(500, "SERVER_ERROR", "Something broke"));
        auto p = provider();
        QVERIFY(settled(*p));
        QVERIFY(p->addProduct(shelf().at(2)));
        p->setPrice("c", 30);
        p->removeRow(row(*p, "a"));
        QCOMPARE(awaitTask(p->save()), PromoSaveResult::Failed);
        QVERIFY(!p->isSaving());
        // Rows, drafts and removal marks must all outlast the failure, so that the owner can save
        // again without retyping.
        QVERIFY(p->isRow("c"));
        QCOMPARE(p->draftOf("c")->price, std::optional<double>(30));
        QVERIFY(p->isCleared(row(*p, "a")));
        QVERIFY(p->hasChanges());
        // The local catalogue is patched after the server has accepted; with a 500 the removed a
        // keeps its 80.
        QCOMPARE(m_rig->cached("a")->promoPrice, std::optional<double>(80));
        QVERIFY(m_rig->reported->anyContext("PromotionsProvider.save"));
    }

    void editsMadeWhileSavingStayPending()
    {
        FakeResponse slow = FakeResponse::json(QJsonObject{{"updated", 2}});
        // Leaves 300 ms in which the save is under way and edits can be made.
        slow.delayMs = 300;
        m_rig->backend->on("PUT", "/products/bulk-update-prices", slow);
        auto p = provider();
        QVERIFY(settled(*p));
        QVERIFY(p->addProduct(shelf().at(2)));
        p->setPrice("c", 30); // sent, then left alone
        p->setPrice("a", 70); // sent, then typed again
        // The task is kept and not awaited yet, so the test can go on editing while the request is
        // out.
        QCoro::Task<PromoSaveResult> saving = p->save();
        QTRY_VERIFY(p->isSaving());
        // Once the back-end has the request, its body is fixed with 30 for c and 70 for a. Edits
        // made before this point might still have been sent.
        QTRY_COMPARE(m_rig->backend->requestsTo("PUT", "/products/bulk-update-prices").size(), 1);
        p->setPrice("a", 65);
        p->setPrice("b", 35); // not sent
        QCOMPARE(awaitTask(std::move(saving)), PromoSaveResult::Saved);
        // 70 was sent but 65 is in the field now. Dropping this draft with the save would lose
        // what was typed in between.
        QCOMPARE(p->draftOf("a")->price, std::optional<double>(65));
        QCOMPARE(p->draftOf("b")->price, std::optional<double>(35));
        QVERIFY(!p->draftOf("c"));
        QVERIFY(p->hasChanges());
        // Just c still had the draft that was sent; a had changed and b wasn't part of the
        // request.
        QCOMPARE(p->lastSaveCleared(), (QStringList{"c"}));
        // The draft is gone, so this 30 comes from the patched catalogue.
        QCOMPARE(p->priceValue(row(*p, "c")), std::optional<double>(30));
    }

    void onlyTheLatestFetchIsKept()
    {
        // An empty cache asks the server; the first answer comes last.
        m_rig->cache({});
        const auto page = [](const QList<Product> &products) {
            QJsonArray data;
            for (const Product &p : products)
                data.append(p.toJson().toJsonValue());
            return QJsonObject{{"data", data}, {"total", data.size()}, {"page", 1}, {"limit", 100}, {"totalPages", 1}};
        };
        // The first request gets product a after 400 ms and the second gets b at once, so the
        // answers arrive in reverse order.
        FakeResponse first = FakeResponse::json(page({shelf().at(0)}));
        first.delayMs = 400;
        m_rig->backend->enqueue("GET", "/products", first);
        m_rig->backend->enqueue("GET", "/products", FakeResponse::json(page({shelf().at(1)})));
        auto p = provider();
        // Wait for the constructor's own request to arrive, so that it and not the second fetch
        // takes the slow answer.
        QTRY_COMPARE(m_rig->backend->requestsTo("GET", "/products").size(), 1);
        QCoro::Task<void> second = p->fetch(true);
        awaitTask(std::move(second));
        QCOMPARE(idsOf(p->rows()), (QStringList{"b"}));
        // Outlasts the 400 ms delay; the overtaken answer has arrived and must not replace b.
        QTest::qWait(600);
        QCOMPARE(idsOf(p->rows()), (QStringList{"b"}));
        // The dropped answer must not leave the loading state switched on either.
        QVERIFY(!p->isLoading());
        // The first recorded request is enough to show that the server is asked for promoted
        // products, up to 100 of them.
        const QJsonObject asked = QJsonObject{
            {"hasPromo", m_rig->backend->requestsTo("GET", "/products").first().query.queryItemValue("hasPromo")},
            {"limit", m_rig->backend->requestsTo("GET", "/products").first().query.queryItemValue("limit")}};
        QCOMPARE(asked, (QJsonObject{{"hasPromo", "true"}, {"limit", "100"}}));
    }

    void aFailedFetchShowsTextOnlyWithoutRows()
    {
        // An empty cache sends the fetch to the server, which fails below.
        m_rig->cache({});
        m_rig->backend->on("GET", "/products", FakeResponse::error(500, "SERVER_ERROR", "Down for a moment"));
        auto p = provider();
        QVERIFY(settled(*p));
        QVERIFY(p->error().has_value());
        QVERIFY(p->rows().isEmpty());
        // With a row on show the failure is only reported.
        QVERIFY(p->addProduct(shelf().at(2)));
        // The error state is taken after the row was added; the second failed fetch has to leave
        // it exactly so.
        const std::optional<QString> before = p->error();
        awaitTask(p->fetch());
        QCOMPARE(p->error(), before);
        QVERIFY(p->isRow("c"));
        QVERIFY(m_rig->reported->anyContext("PromotionsProvider.fetch"));
    }

    void catalogueChangesReloadQuietly()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        QSignalSpy notified(p.get(), &PromotionsProvider::changed);
        // A second CachedProducts writes the product, so the provider has to learn of the change
        // from outside its own catalogue object.
        CachedProducts cached = m_rig->catalogue();
        awaitTask(cached.upsert(product("e", "Eggs", 100, 150, 140)));
        // The timers are manual, so the debounced reload waits until the test moves them on by its
        // whole length.
        m_rig->timers->advance(CatalogWatch::kDebounce);
        // e is promoted at 140 of 150 and therefore joins the rows.
        QTRY_COMPARE(idsOf(p->rows()), (QStringList{"a", "b", "e"}));
        QVERIFY(!p->isLoading());
    }

    void storeSwitchForgetsEverything()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        // One edit of each kind, a search, an added row, a draft and a removal, so that anything
        // left behind by the reset shows up below.
        p->setSearch("bis");
        p->addProduct(shelf().at(2));
        p->setPrice("a", 10);
        p->removeRow(row(*p, "b"));
        p->resetForStoreSwitch();
        QVERIFY(settled(*p));
        QCOMPARE(p->search(), QString());
        // The active store in the preferences hasn't changed, so the reload brings back the same
        // shelf: b is listed without its mark and the added c is gone.
        QCOMPARE(idsOf(p->rows()), (QStringList{"a", "b"}));
        QVERIFY(!p->draftOf("a"));
        QVERIFY(p->removedIds().isEmpty());
    }

    void disposedHolderNotifiesNobody()
    {
        auto p = provider();
        QVERIFY(settled(*p));
        p->dispose();
        // Made after dispose(), so a signal from the disposal itself isn't counted.
        QSignalSpy notified(p.get(), &PromotionsProvider::changed);
        p->setPrice("a", 70);
        // A fetch on a disposed provider must still complete, or this wait would not end well.
        awaitTask(p->fetch());
        CachedProducts cached = m_rig->catalogue();
        awaitTask(cached.upsert(product("e", "Eggs", 100, 150, 140)));
        // Gives a catalogue watch that was left running the chance to fire, and the wait below
        // lets its reload get through.
        m_rig->timers->advance(CatalogWatch::kDebounce);
        QTest::qWait(50);
        QCOMPARE(notified.count(), 0);
    }
};

QTEST_MAIN(TestPromotionsProvider)
#include "test_promotions_provider.moc"
