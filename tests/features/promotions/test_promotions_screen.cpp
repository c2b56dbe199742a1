// The promotions screen's state without its view: the price field texts (seeded, following
// the catalogue, never a draft from code), the row texts, scans, the picker and schedule
// hand-offs, the save's toasts, the store switch and disposal.
#include "promo_test_util.h"
#include "view_rig.h"

#include "core/providers/app_state_provider.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "core/utils/promo_rules.h"
#include "features/promotions/providers/promotions_provider.h"
#include "features/promotions/screens/promo_row_rules.h"
#include "features/promotions/screens/promotions_screen_state.h"

#include <QCoreApplication>
#include <QSignalSpy>

using namespace promo_test;

// Runs PromotionsScreenState with toasts, sounds, picker and schedule modal replaced by lambdas
// that write to the m_ lists. m_picked and m_scheduled are the answers those two dialogs will
// give, so a test sets them before it calls the handler. The catalogue, the client and the
// provider behind the screen are real and work on the rig.
class TestPromotionsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<Rig> m_rig;
    // The clock isn't passed to the screen. It has to exist before the screen asks for the time
    // and stay until the rig is gone.
    std::unique_ptr<ManualClock> m_clock;
    // A plain object in place of the view, which the screen state needs to be given.
    QObject m_view;
    QStringList m_errors;   // "message|id"
    QStringList m_successes;
    QStringList m_sounds;
    QList<QStringList> m_pickerAsked;
    // What the picker will answer; nullopt means it was dismissed.
    std::optional<QList<Product>> m_picked;
    struct ScheduleAsk {
        QString name;
        std::optional<DateTime> start, end;
        DateTime now;
    };
    QList<ScheduleAsk> m_scheduleAsked;
    // What the modal will answer. Nullopt is a dismissal, while an empty PromoSchedule is an
    // answer that clears the window.
    std::optional<PromoSchedule> m_scheduled;

    std::unique_ptr<PromotionsScreenState> screen()
    {
        PromotionsScreenServices s;
        s.catalogue = m_rig->catalogue();
        s.client = m_rig->client.get();
        s.timers = m_rig->timers.get();
        // Dhaka is six hours ahead of UTC, so the clock's 06:00 UTC is noon for the shop.
        s.shopZone = [] { return QStringLiteral("Asia/Dhaka"); };
        s.language = [] { return QStringLiteral("en"); };
        // Text and id are joined by a bar, so a toast without an id ends in a bare "|", as the
        // expectations in saveToasts_data() do.
        s.errorToast = [this](const QString &m, const QString &id) { m_errors.append(m + "|" + id); };
        s.successToast = [this](const QString &m) { m_successes.append(m); };
        s.play = [this](const QString &sound) { m_sounds.append(sound); };
        // Answers at once, as there is nothing to await. m_picked is copied, so it stays set until
        // the test changes it.
        s.pickProducts = [this](QObject *, QStringList ids) -> QCoro::Task<std::optional<QList<Product>>> {
            m_pickerAsked.append(ids);
            co_return m_picked;
        };
        s.editSchedule = [this](QObject *, QString name, std::optional<DateTime> start, std::optional<DateTime> end,
                                DateTime now) -> QCoro::Task<std::optional<PromoSchedule>> {
            m_scheduleAsked.append({name, start, end, now});
            co_return m_scheduled;
        };
        auto state = std::make_unique<PromotionsScreenState>(std::move(s));
        state->setView(&m_view);
        return state;
    }
    // Waits for the provider's fetch; a timeout returns false after five seconds.
    static bool settled(const PromotionsScreenState &s)
    {
        return QTest::qWaitFor([&] { return !s.provider()->isLoading(); }, 5000);
    }
    // An id that is no row gives an empty map, whose flags read as false and texts as empty.
    static QVariantMap rowOf(const PromotionsScreenState &s, const QString &id)
    {
        for (const QVariant &r : s.rows()) {
            if (r.toMap().value("id") == id)
                return r.toMap();
        }
        return {};
    }
    // Saves the product and moves the manual timers past the debounce. The reload this starts
    // still needs the event loop, so callers wait for its effect with QTRY.
    void changeCatalogue(const Product &p)
    {
        CachedProducts cached = m_rig->catalogue();
        awaitTask(cached.upsert(p));
        m_rig->timers->advance(CatalogWatch::kDebounce);
    }

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
    }
    void init()
    {
        // 2026-01-15 12:00 in Dhaka.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 1, 15), QTime(6, 0), Qt::UTC));
        m_rig = std::make_unique<Rig>();
        m_rig->cache(shelf());
        // Qt Test runs all functions on one object, so the records and prepared answers of the
        // last test have to be emptied by hand.
        m_errors.clear();
        m_successes.clear();
        m_sounds.clear();
        m_pickerAsked.clear();
        m_picked.reset();
        m_scheduleAsked.clear();
        m_scheduled.reset();
    }
    void cleanup()
    {
        // The rig goes first: its destructor still runs the event loop, and the clock should hold
        // until that is over.
        m_rig.reset();
        m_clock.reset();
    }

    void rowRules_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("selling");
        QTest::addColumn<int>("pct");
        // 60 - 45 = 15, and 15 of 60 is 25%.
        QTest::newRow("45 of 60") << 45.0 << 60.0 << 25;
        QTest::newRow("66.5 of 100, half away from zero") << 66.5 << 100.0 << 34;
        // The exact value is 66.5. Rounding halves to the even number would give 66 here, whereas
        // 33.5 in the row above becomes 34 either way, so this row tells the two rules apart.
        QTest::newRow("33.5 of 100") << 33.5 << 100.0 << 67;
    }
    void rowRules()
    {
        QFETCH(double, price);
        QFETCH(double, selling);
        QFETCH(int, pct);
        QCOMPARE(promoPercentOff(price, selling), pct);
        QCOMPARE(promoPercentOffText(price, selling), QString::number(pct) + "% off");
    }

    void seedTextsAndTypedPrices()
    {
        QCOMPARE(promoSeedText(std::nullopt), QString());
        // A whole price is seeded without decimals, so the field doesn't open with a tail to
        // delete.
        QCOMPARE(promoSeedText(120.0), QString("120"));
        QCOMPARE(promoSeedText(99.5), QString("99.5"));
        QCOMPARE(promoTypedPrice(""), std::nullopt);
        // A lone point, as left on the way to typing ".5", counts as no price and not as zero.
        QCOMPARE(promoTypedPrice("."), std::nullopt);
        QCOMPARE(promoTypedPrice("12.5"), std::optional<double>(12.5));
    }

    void rowTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("tableChip");
        // The figures: percent off, saves, then profit and its tail ("" for no profit cell).
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QString>("profitTone");
        const QString below = "Below cost: sold at a loss";
        const QString invalid = "Promo price must be below the selling price";
        // Selling 100.
        QTest::newRow("discount") << 75.0 << 60.0 << "" << "25% off" << QStringList{"25% off", "25", "15", " · +25%"}
                                  << "green";
        // 50 - 60 is -10, or -16.7% of the cost, shown as -17%.
        QTest::newRow("below cost: only that chip") << 50.0 << 60.0 << below << below
                                                    << QStringList{"50% off", "50", "-10", " · -17%"} << "red";
        // -0.2 of 60 is -0.33%, which rounds to zero and must not read "-0%"; tone and chip still
        // follow the loss itself.
        QTest::newRow("a loss under half a percent reads 0%") << 59.8 << 60.0 << below << below
                                                              << QStringList{"40% off", "40.2", "-0.2", " · 0%"} << "red";
        // The promo price equals the selling price, so there is no discount to put in figures.
        QTest::newRow("at selling: invalid, no figures") << 100.0 << 60.0 << invalid << invalid << QStringList{} << "";
        QTest::newRow("zero: nothing") << 0.0 << 60.0 << "" << "" << QStringList{} << "";
        // Without a cost there is nothing to measure a profit against, so the list has two figures
        // instead of three.
        QTest::newRow("no cost: no profit cell") << 80.0 << 0.0 << "" << "20% off" << QStringList{"20% off", "20"}
                                                 << "";
    }
    void rowTexts()
    {
        QFETCH(double, price);
        QFETCH(double, cost);
        QFETCH(QString, chip);
        QFETCH(QString, tableChip);
        QFETCH(QStringList, stats);
        QFETCH(QString, profitTone);
        auto s = screen();
        QVERIFY(settled(*s));
        // rowView() takes the product directly, so x doesn't have to be in the catalogue.
        const QVariantMap row = s->rowView(product("x", "X", cost, 100, price));
        QCOMPARE(row.value("chip").toString(), chip);
        QCOMPARE(row.value("tableChip").toString(), tableChip);
        QStringList expected;
        if (!stats.isEmpty()) {
            // The money goes through formatMoney(), so the test doesn't depend on how amounts are
            // written. The percentage tail belongs to the profit's own text, which makes four data
            // entries three cells.
            expected << stats.at(0) << formatMoney(stats.at(1).toDouble(), "en");
            if (stats.size() > 2)
                expected << formatMoney(stats.at(2).toDouble(), "en") + stats.at(3);
        }
        QStringList values;
        QString tone;
        for (const QVariant &cell : row.value("stats").toList()) {
            values.append(cell.toMap().value("value").toString());
            // Overwritten by each cell, so after the loop it holds the last one's tone, which is
            // the profit's when there is a profit cell.
            tone = cell.toMap().value("tone").toString();
        }
        QCOMPARE(values, expected);
        if (!profitTone.isEmpty())
            QCOMPARE(tone, profitTone);
    }

    void rowPiecesFollowTheRowState()
    {
        auto s = screen();
        QVERIFY(settled(*s));
        // a: promo 80 of 100, no window: active now, regular struck through.
        QVariantMap a = rowOf(*s, "a");
        QCOMPARE(a.value("statusText").toString(), QString("Active"));
        QVERIFY(a.value("regularStruck").toBool());
        QCOMPARE(a.value("sku").toString(), QString("SKU-A"));
        // Checks just the unit at the end, leaving the wording around the number open.
        QVERIFY(a.value("stockText").toString().endsWith(" pcs"));
        QVERIFY(!a.value("scheduleSet").toBool());
        // b: the 10th to the 20th.
        QCOMPARE(rowOf(*s, "b").value("scheduleLabel").toString(), QString("10 Jan 2026 – 20 Jan 2026"));
        // An open end reads "From", and an open start further down reads "Until". Both windows are
        // drafts, so label and status have to follow the edit and not the catalogue.
        s->provider()->setSchedule("b", at(2026, 2, 1), std::nullopt);
        QCOMPARE(rowOf(*s, "b").value("scheduleLabel").toString(), QString("From 1 Feb 2026"));
        QCOMPARE(rowOf(*s, "b").value("statusText").toString(), QString("Scheduled"));
        // The end lies before the clock's 15 January, so the promotion has run out.
        s->provider()->setSchedule("b", std::nullopt, at(2026, 1, 2, 23, 59, 59, 999));
        QCOMPARE(rowOf(*s, "b").value("scheduleLabel").toString(), QString("Until 2 Jan 2026"));
        QCOMPARE(rowOf(*s, "b").value("statusText").toString(), QString("Expired"));
        // b has a saved promotion, so it stays as a removed row that still has to be saved, and it
        // shows no status.
        s->removeRow("b");
        QVERIFY(rowOf(*s, "b").value("removed").toBool());
        QVERIFY(rowOf(*s, "b").value("dirty").toBool());
        QCOMPARE(rowOf(*s, "b").value("statusText").toString(), QString());
    }

    void codeWrittenTextsMakeNoDraft()
    {
        auto s = screen();
        QVERIFY(settled(*s));
        // Seeds the field from the catalogue. Only texts that come in through editPrice() may turn
        // into drafts.
        QCOMPARE(s->priceText("a"), QString("80"));
        QCOMPARE(s->priceText("b"), QString("40"));
        s->editPrice("b", "35");
        // The catalogue changes under both fields: the untouched one follows, the typed one stays.
        changeCatalogue(product("a", "Apple juice", 60, 100, 77.5));
        // b's saved price moves from 40 to 45 under a draft of 35.
        changeCatalogue(product("b", "Biscuits", 30, 50, 45, at(2026, 1, 10), at(2026, 1, 20, 23, 59, 59, 999)));
        QTRY_COMPARE(s->priceText("a"), QString("77.5"));
        QCOMPARE(s->priceText("b"), QString("35"));
        // The field of a went from 80 to 77.5 without anyone typing. Had that made a draft, the
        // row would be dirty by itself.
        QVERIFY(!s->provider()->draftOf("a"));
        QCOMPARE(s->provider()->draftOf("b")->price, std::optional<double>(35));
        // 45 is what the catalogue holds by now, so the draft matches it again and nothing is left
        // to save. Against the earlier 40 it would count as a change.
        s->editPrice("b", "45");
        QVERIFY(!s->hasChanges());
        // An emptied field is the owner's: none, and the save is blocked.
        s->editPrice("a", "");
        QCOMPARE(s->provider()->priceValue(*s->provider()->rowById("a")), std::nullopt);
    }

    void wedgeAndCameraScans()
    {
        auto s = screen();
        QVERIFY(settled(*s));
        s->onWedgeScan("  8a "); // two characters once trimmed: dropped
        // Trimmed to "890C", which finds the barcode "890c" despite the capital.
        s->onWedgeScan("  890C ");
        QTRY_COMPARE(s->scannedIds(), (QStringList{"c"}));
        // One sound for two scans: the dropped one stays silent.
        QCOMPARE(m_sounds, (QStringList{"success"}));
        // c wasn't promoted, so the scan added it as a new row on top.
        QCOMPARE(s->provider()->rows().first().id, QString("c"));
        // A listed product keeps its place and moves to the front of the scans.
        s->scanDetected("890b");
        QTRY_COMPARE(s->scannedIds(), (QStringList{"b", "c"}));
        s->scanDetected("890c");
        // A repeated scan raises the product's count instead of adding a second entry.
        QTRY_COMPARE(s->scanCount("c"), 2);
        // The later scans of b and c changed the scan order but not the rows.
        QCOMPARE(idsOf(s->provider()->rows()), (QStringList{"c", "a", "b"}));
        const QVariantList items = s->scanItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).toMap().value("key").toString(), QString("c"));
        QCOMPARE(items.at(0).toMap().value("quantity").toInt(), 2);
        QCOMPARE(items.at(0).toMap().value("quantityText").toString(), QString());
        QVERIFY(items.at(1).toMap().value("detail").toString().startsWith("Regular "));
        // b sells at 50 and is promoted at 40, so 10 of 50 is 20% off.
        QCOMPARE(items.at(1).toMap().value("amount").toString(), QString("20% off"));
        // Unknown codes: the error sound and one toast id.
        m_rig->backend->on("GET", "/products/by-barcode/:code", FakeResponse::error(404, "NOT_FOUND", "none"));
        s->onWedgeScan(" NoPe-1 "); // kept as scanned (trimmed): codes may hold capitals
        s->onWedgeScan("nope-2");
        // Both lookups run on their own and either may finish first, so wait until both have
        // failed.
        QTRY_COMPARE(m_errors.size(), 2);
        QCOMPARE(m_errors.at(0), QString("No product with this barcode|promo-scan"));
        // The same text and the same id for two different codes.
        QCOMPARE(m_errors.at(1), m_errors.at(0));
        // Skips the three success sounds made for c, b and c again.
        QCOMPARE(m_sounds.mid(3), (QStringList{"error", "error"}));
        QStringList asked;
        for (const RecordedRequest &r : m_rig->backend->requestsTo("GET", "/products/by-barcode/:code"))
            asked.append(r.params.value("code"));
        // Sorted because the two requests may reach the back-end in either order.
        asked.sort();
        QCOMPARE(asked, (QStringList{"NoPe-1", "nope-2"}));
        // Camera codes go as detected too.
        s->scanDetected("NoPe-3");
        QTRY_COMPARE(m_errors.size(), 3);
        QCOMPARE(m_rig->backend->requestsTo("GET", "/products/by-barcode/:code").last().params.value("code"),
                 QString("NoPe-3"));
    }

    void pickerAddsLastChosenOnTop()
    {
        auto s = screen();
        QVERIFY(settled(*s));
        // b stays a row while it is marked as removed, so the picker must still be told about it.
        s->removeRow("b");
        // Chosen in the order c, a, d. The new ones go on top one after the other, c and then d,
        // while the listed a keeps its place, which gives d, c, a, b.
        m_picked = QList<Product>{shelf().at(2), shelf().at(0), shelf().at(3)};
        awaitTask(s->handleAdd());
        // Every row's id, the removed one too.
        QCOMPARE(m_pickerAsked, (QList<QStringList>{{"a", "b"}}));
        QCOMPARE(idsOf(s->provider()->rows()), (QStringList{"d", "c", "a", "b"}));
        // Dismissed: nothing changes.
        m_picked.reset();
        // The picker's empty answer has to be told apart from a list with nothing in it.
        awaitTask(s->handleAdd());
        QCOMPARE(s->provider()->rows().size(), 4);
    }

    void scheduleHandOff()
    {
        auto s = screen();
        QVERIFY(settled(*s));
        // The modal gets the days of the effective window and the shop's now.
        s->provider()->setSchedule("b", at(2026, 1, 12, 0, 0, 0, 0), at(2026, 1, 25, 23, 59, 59, 999));
        m_scheduled.reset();
        awaitTask(s->handleSchedule("b"));
        QCOMPARE(m_scheduleAsked.size(), 1);
        QCOMPARE(m_scheduleAsked.at(0).name, QString("Biscuits"));
        QCOMPARE(m_scheduleAsked.at(0).start, std::optional<DateTime>(at(2026, 1, 12)));
        // The end is handed over as the start of its day, without the 23:59:59.999 the provider
        // keeps.
        QCOMPARE(m_scheduleAsked.at(0).end, std::optional<DateTime>(at(2026, 1, 25)));
        QCOMPARE(m_scheduleAsked.at(0).now.toUtc().date(), QDate(2026, 1, 15));
        // The modal was dismissed, so the provider's end still has its last millisecond; writing
        // the passed day back would have cut almost a day.
        QCOMPARE(s->provider()->endsAtValue(*s->provider()->rowById("b")),
                 std::optional<DateTime>(at(2026, 1, 25, 23, 59, 59, 999)));
        // A cleared window.
        m_scheduled = PromoSchedule{};
        awaitTask(s->handleSchedule("b"));
        QCOMPARE(s->provider()->startsAtValue(*s->provider()->rowById("b")), std::nullopt);
        QCOMPARE(s->provider()->endsAtValue(*s->provider()->rowById("b")), std::nullopt);
        // b had a window in the catalogue, so having none is a change to save.
        QVERIFY(s->hasChanges());
    }

    void saveToasts_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("error");
        QTest::newRow("saved") << "price" << "Saved" << "";
        QTest::newRow("nothing") << "" << "" << "";
        // The text ends in "|" because this toast is shown without an id.
        QTest::newRow("missing") << "empty" << "" << "Enter a promo price for every product|";
        QTest::newRow("invalid") << "invalid" << "" << "Promo price must be below the selling price|";
        // Not the text itself but a key that saveToasts() looks up, as it does for the success
        // text.
        QTest::newRow("failed") << "fail" << "" << "common.error";
    }
    void saveToasts()
    {
        QFETCH(QString, setup);
        QFETCH(QString, success);
        QFETCH(QString, error);
        if (setup == "fail")
            m_rig->backend->on("PUT", "/products/bulk-update-prices", FakeResponse::error(500, "E", "broken"));
        auto s = screen();
        QVERIFY(settled(*s));
        // Reading the text seeds the field, as a view showing the row would do before anyone
        // types.
        s->priceText("a");
        if (setup == "price" || setup == "fail")
            s->editPrice("a", "70");
        if (setup == "empty")
            s->editPrice("a", "");
        if (setup == "invalid")
            s->editPrice("a", "100");
        awaitTask(s->handleSave());
        // Where no toast is expected the joined list must be empty, so an unwanted success message
        // fails too.
        QCOMPARE(m_successes.join(","), success.isEmpty() ? QString() : QCoreApplication::translate("t", "common.saved"));
        if (error == "common.error")
            QCOMPARE(m_errors, (QStringList{QCoreApplication::translate("t", "common.error") + "|"}));
        else
            QCOMPARE(m_errors.join(","), error);
        // The draft is gone after the save, so the field shows 70 because the patched catalogue
        // holds it.
        if (setup == "price")
            QCOMPARE(s->priceText("a"), QString("70"));
    }

    void fieldsTypedDuringTheSaveKeepTheirText()
    {
        FakeResponse slow = FakeResponse::json(QJsonObject{{"updated", 1}});
        // Holds the save open for 300 ms, so that the edit below falls inside it.
        slow.delayMs = 300;
        m_rig->backend->on("PUT", "/products/bulk-update-prices", slow);
        auto s = screen();
        QVERIFY(settled(*s));
        s->editPrice("a", "70");
        // Seeds b's field before the save; the question is whether the refresh afterwards
        // overwrites what is typed into it meanwhile.
        QCOMPARE(s->priceText("b"), QString("40"));
        QCoro::Task<void> saving = s->handleSave();
        // Makes sure that the save has begun, so b's edit counts as made during it.
        QTRY_VERIFY(s->saving());
        s->editPrice("b", "35");
        awaitTask(std::move(saving));
        QCOMPARE(m_successes.size(), 1);
        QCOMPARE(s->priceText("a"), QString("70"));
        // The save refreshes the fields from the catalogue, where b is still at 40; the typed 35
        // has to win.
        QCOMPARE(s->priceText("b"), QString("35"));
        QVERIFY(s->hasChanges());
    }

    void bodyStates()
    {
        auto s = screen();
        // Read before the event loop has run, so the first fetch can't have finished yet.
        QCOMPARE(s->body(), QString("loading"));
        QVERIFY(settled(*s));
        QCOMPARE(s->body(), QString("rows"));
        s->setSearch("no such thing");
        // There are rows but the search hides them, which must not look like an empty catalogue.
        QCOMPARE(s->body(), QString("noMatch"));
        s->setSearch("");
        s->removeRow("a");
        // A row marked as removed is still shown, so the body doesn't change.
        QCOMPARE(s->body(), QString("rows"));
        // An empty catalogue and a failing server: the error; an empty answer: the empty state.
        m_rig->cache({});
        m_rig->backend->on("GET", "/products", FakeResponse::error(500, "E", "down"));
        // A new screen is needed, because an error takes over the body just where there are no
        // rows to show.
        auto failing = screen();
        QVERIFY(settled(*failing));
        QCOMPARE(failing->body(), QString("error"));
        // Answers the same route with success and no products, which has to read as empty and not
        // as an error.
        m_rig->backend->on("GET", "/products",
                           FakeResponse::json(QJsonObject{{"data", QJsonArray()}, {"total", 0}, {"page", 1},
                                                          {"limit", 100}, {"totalPages", 1}}));
        auto empty = screen();
        QVERIFY(settled(*empty));
        QCOMPARE(empty->body(), QString("empty"));
    }

    void storeSwitchDropsTextsButKeepsScans()
    {
        auto s = screen();
        QVERIFY(settled(*s));
        s->editPrice("a", "70");
        s->scanDetected("890c");
        QTRY_COMPARE(s->scannedIds(), (QStringList{"c"}));
        // Nothing happens for the generation already seen.
        s->storeGenerationSeen(0);
        // Runs the event loop briefly, so that a reset wrongly started for generation 0 would show
        // in the check below.
        QTest::qWait(10);
        QCOMPARE(s->priceText("a"), QString("70"));
        s->storeGenerationSeen(1);
        // The switch takes effect through the event loop and not within the call, so wait for the
        // draft to go before waiting for the reload.
        QTRY_VERIFY(!s->provider()->draftOf("a"));
        QVERIFY(settled(*s));
        // Seeded again from the catalogue; the typed 70 went with its draft.
        QCOMPARE(s->priceText("a"), QString("80"));
        QCOMPARE(s->scannedIds(), (QStringList{"c"}));
        // The scanned ids are kept, but an item is built for a scan whose product is a row.
        QVERIFY(s->scanItems().isEmpty()); // c is no row any more
    }

    void disposalStopsEverything()
    {
        auto s = screen();
        QVERIFY(settled(*s));
        // The scanner is listening once the screen is set up, so the stop after dispose() is a
        // real change.
        QVERIFY(s->wedge()->isStarted());
        s->dispose();
        QVERIFY(!s->wedge()->isStarted());
        QVERIFY(s->provider()->isDisposed());
        // Made after dispose(), so it counts what the provider's edit below sets off and nothing
        // from the disposal.
        QSignalSpy rows(s.get(), &PromotionsScreenState::rowsChanged);
        // The provider object can still be called; the screen just must not pass the edit on to a
        // view.
        s->provider()->setPrice("a", 1);
        QCOMPARE(rows.count(), 0);
    }
};

QTEST_MAIN(TestPromotionsScreen)
#include "test_promotions_screen.moc"
