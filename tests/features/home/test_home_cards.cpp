// The smaller dashboard cards: the greeting and its pills, the pending chip, the lite today
// card, the attention list and the three lists. Their rules as tables, then the views over the
// real HomeProvider fed by scripted sources (lists, errors and a held first load set by the
// test), at the 767/768 breakpoint and in the Bengali interface, with the taps recorded.
#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "features/home/widgets/attention_view.h"
#include "features/home/widgets/home_greeting.h"
#include "features/home/widgets/home_lists.h"
#include "features/home/widgets/today_hero_lite.h"
#include "platform/completer.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include "await_task.h"
#include "demo_shop.h"
#include "fixtures.h"
#include "home_double.h"
#include "manual_timers.h"

#include <QQuickItem>
#include <QQmlProperty>
#include <QQmlContext>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// Checks the dashboard's rule functions with data tables, then loads the cards' QML into a real
// window and inspects items found by object name. A test whose card needs data fills m_script,
// builds the provider over it with provider(), starts the load and lets it finish with release(),
// either before show() or after it when the placeholders are under test. The script is shared with
// the provider's sources, so changing it between loads changes what the next load answers. The
// shared Translations pointer is process-wide, so it is cleared before the object behind it goes.
Q_DECLARE_METATYPE(AttentionRow)
Q_DECLARE_METATYPE(TodayHeroLiteInput)

namespace {

// Builds a moment on one fixed day, so that only the hour and minute differ between table rows.
DateTime at(int hour, int minute)
{
    // The result is dereferenced unchecked, so callers must pass an hour and minute that form a
    // real time.
    return *DateTime::fromUtcFields(2026, 1, 15, hour, minute);
}

// The id comes from the name, so two products with one name would share an id. The threshold is
// fixed at 5: a stock of 3.5 lies below it and 1234.567 above, and the row tests expect a plain
// quantity chip for both.
Product product(const QString &name, double stock)
{
    Product p;
    p.id = "p-" + name;
    p.name = name;
    p.stock = stock;
    p.lowStockThreshold = 5;
    return p;
}

// The receipt number is "R-" plus the id, which is why the sale "s 1" is later expected to read
// "#R-s 1". A sale counts as completed unless the test names another status.
Sale sale(const QString &id, const QString &method, double total, const QString &created,
          const QString &status = QStringLiteral("COMPLETED"))
{
    Sale s;
    s.id = id;
    s.receiptNumber = "R-" + id;
    s.paymentMethod = method;
    s.total = total;
    s.status = status;
    // Dereferenced unchecked: the text must be a date and time that parseIso accepts, with or
    // without a zone.
    s.createdAt = *DateTime::parseIso(created);
    return s;
}

TopProduct top(const QString &name, double quantity, double revenue)
{
    TopProduct t;
    t.productName = name;
    t.totalQuantity = quantity;
    t.totalRevenue = revenue;
    return t;
}

// Bengali digits one and two, given by code point. Tests mostly look for them inside a longer
// text, so they prove the digits were converted without fixing the wording around them.
const QChar kBengaliOne(0x09E7);
const QChar kBengaliTwo(0x09E8);

// Stands in for the app's navigation and keeps the visits in order. The prefix "go" or "return"
// tells which of the two callbacks ran, so a test fails when the right page is opened in the wrong
// way.
struct Recorder {
    QStringList visits;
    HomeNavigation navigation()
    {
        // Both lambdas hold a pointer to this recorder. It must stay in place and in scope for as
        // long as the card may still be tapped.
        return {[this](const QString &p) { visits << "go " + p; },
                [this](const QString &p) { visits << "return " + p; }};
    }
};

} // namespace

// The fixture shared by the tests. Later members lean on earlier ones: the view shows the
// provider, the provider uses the timers and the script, and the translations are built over the
// preferences. Keep the declaration order, since members are destroyed in reverse.
class TestHomeCards : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<Translations> m_translations;
    // Held jointly with the source lambdas and any load still waiting at the gate, so edits made
    // here after the provider was built reach its next load.
    std::shared_ptr<Script> m_script;
    // Owned here, while the QML views receive only a raw pointer. A view showing this provider
    // must be gone before the provider is replaced or reset.
    std::unique_ptr<HomeProvider> m_provider;
    std::unique_ptr<QQuickView> m_view;

    // Swaps the whole Translations object, and may be called in the middle of a test.
    void useLanguage(const QString &language)
    {
        // Cleared first because the next line destroys the previous object, and the shared pointer
        // would otherwise still refer to it.
        Translations::setShared(nullptr);
        m_translations = std::make_unique<Translations>(*m_prefs);
        m_translations->initialize(language);
        // Published only after initialize(), so nobody reads texts from an object that has no
        // language yet.
        Translations::setShared(m_translations.get());
    }
    // Builds a fresh provider with the given permissions in place of the last one. The shop's zone
    // is Asia/Dhaka, six hours ahead of UTC, so the fixture's 04:00 UTC is 10:00 in the shop.
    HomeProvider *provider(bool canPos, bool canProducts, bool owner = false)
    {
        m_provider = std::make_unique<HomeProvider>(canPos, canProducts, owner, QStringLiteral("Asia/Dhaka"),
                                                    scripted(m_script), nullptr, *m_timers);
        return m_provider.get();
    }
    // The first load, held until release() when the script has a gate.
    void startLoad() { m_provider->reload(); }
    // Opens the gate, if there is one, and waits until the provider has stopped refreshing. With
    // no gate it simply waits for the running load, so tests also call it after an ordinary
    // startLoad().
    void release()
    {
        m_script->release();
        QTRY_VERIFY(!m_provider->refreshing());
    }
    // Loads a card by its QML file name, with the properties set as it is created, and waits until
    // its window is on screen. It returns false after printing the QML errors, so callers wrap it
    // in QVERIFY. Any earlier view is replaced.
    bool show(const QString &view, int width, const QVariantMap &properties)
    {
        QStringList errors;
        m_view = loadModuleView("features/home/widgets/" + view, &errors, properties);
        if (!m_view) {
            qWarning() << errors;
            return false;
        }
        m_view->resize(width, 800);
        // The card is 32 narrower than its window: a width of 767 gives a card of 735. The
        // breakpoint is judged by the window's width, so 767 and 768 must be the window's figures
        // and not the card's.
        m_view->rootObject()->setWidth(width - 32);
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }
    QQuickItem *item(const QString &name) const { return findInWindow(*m_view, name); }
    // False both when the item does not exist and when it or an ancestor is hidden. A negative
    // check therefore also passes for a misspelt name, so pair it with a positive check of the
    // same name elsewhere.
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // Reads a C++ state object out of a property of the view's root. The result is null when the
    // property is missing or holds another type, and it belongs to the view, so fetch it again
    // after each show().
    template <typename T>
    T *rootState(const char *name) const
    {
        return m_view->rootObject()->property(name).value<T *>();
    }
    void tap(const QString &name)
    {
        // A frame first: positioners lay their rows out when the window polishes.
        m_view->grabWindow();
        // Looked up after the frame, so that the position used for the click is the laid-out one.
        QQuickItem *target = item(name);
        QVERIFY2(target && target->isVisible(), qPrintable(name));
        // The click is sent to the window, so the item's centre has to be turned from its own
        // coordinates into the scene's.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private slots:
    // Loaded once before any view exists, because several tests compare widths that depend on how
    // the text is measured.
    void initTestCase() { loadShippedFonts(); }

    // Runs before each test function and each data row, so nothing a row changes (language, clock,
    // script) is carried into the next.
    void init()
    {
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 1, 15), QTime(4, 0), Qt::UTC)); // 10:00 shop
        m_timers = std::make_unique<ManualTimers>();
        m_prefs = std::make_unique<Preferences>();
        // Needs m_prefs, which the new Translations is built over. It also brings the language
        // back to English after a test that changed it.
        useLanguage("en");
        // A new script has no gate and no failing sources, so loads answer without being held
        // unless the test says otherwise.
        m_script = std::make_shared<Script>();
    }
    // Takes everything down from the users to what they use, also after a test that stopped
    // halfway.
    void cleanup()
    {
        // The view goes first: its bindings still point at the provider and the translations.
        m_view.reset();
        // A test that failed while its load was held leaves the gate shut. Opening it lets the
        // waiting loads run on instead of staying suspended across the provider's end.
        if (m_script)
            m_script->release();
        // One turn of the event loop lets the resumed loads finish while the provider they report
        // to still exists.
        QTest::qWait(0);
        m_provider.reset();
        m_script.reset();
        // The shared pointer is cleared before its object is destroyed, as in useLanguage().
        Translations::setShared(nullptr);
        m_translations.reset();
        m_prefs.reset();
        m_timers.reset();
        m_clock.reset();
    }

    // ---- rules -------------------------------------------------------------------------

    void greetingByTheHour_data()
    {
        // The rows sit on both sides of each change: morning runs to 11:59, afternoon from 12:00
        // to 16:59, evening from 17:00 to the end of the day.
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("key");
        QTest::newRow("midnight") << 0 << 0 << "home.greetingMorning";
        QTest::newRow("11:59") << 11 << 59 << "home.greetingMorning";
        QTest::newRow("12:00") << 12 << 0 << "home.greetingAfternoon";
        QTest::newRow("16:59") << 16 << 59 << "home.greetingAfternoon";
        QTest::newRow("17:00") << 17 << 0 << "home.greetingEvening";
        QTest::newRow("23:59") << 23 << 59 << "home.greetingEvening";
    }
    void greetingByTheHour()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        // The hour is read from the value as given. Moved to the shop's zone, 11:59 would become
        // 17:59 and greet the evening, which the table rules out.
        QTEST(greetingKey(at(hour, minute)), "key");
    }

    void firstNames_data()
    {
        // A missing name and one made of blanks give the same empty result. Otherwise the name is
        // cut at any run of white space, tabs and newlines included, and leading blanks do not
        // count as a first word.
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("first");
        QTest::newRow("none") << std::optional<QString>() << "";
        QTest::newRow("blanks only") << std::optional<QString>("  \t ") << "";
        QTest::newRow("one word") << std::optional<QString>("Rahim") << "Rahim";
        QTest::newRow("spaces around and between") << std::optional<QString>("  Rahim   Uddin  ") << "Rahim";
        QTest::newRow("tab and newline") << std::optional<QString>("Rina\t\nDas") << "Rina";
    }
    void firstNames()
    {
        QFETCH(std::optional<QString>, name);
        QTEST(firstName(name), "first");
    }

    void storeNameAndChip()
    {
        // Two stores share the id "s1" and one has an empty name, so the lookup meets both a
        // duplicate and a store that exists but has nothing to show.
        const QList<StoreInfo> stores{{"s1", "Main Road", {}, {}, {}}, {"s2", "", {}, {}, {}},
                                      {"s1", "Shadow", {}, {}, {}}};
        QCOMPARE(activeStoreName(stores, QString("s1")), QString("Main Road")); // the first match
        // An unnamed store, an unknown id and no active store at all give the same empty text, so
        // callers need only one test for "no store pill".
        QCOMPARE(activeStoreName(stores, QString("s2")), QString());
        QCOMPARE(activeStoreName(stores, QString("s9")), QString());
        QCOMPARE(activeStoreName(stores, std::nullopt), QString());
        QCOMPARE(pendingChipText(2, "en"), QString("2 not synced"));
        // The count 12 is written with Bengali digits, the first of which is the digit one.
        QVERIFY(pendingChipText(12, "bn").contains(kBengaliOne));
    }

    void attentionLabels_data()
    {
        // Each row holds a kind, an optional count and an optional amount. Which of the two
        // figures the label uses depends on the kind: closing the day uses neither, customers'
        // dues use both.
        QTest::addColumn<AttentionRow>("row");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("unsynced") << AttentionRow{AttentionKind::unsynced, 2, std::nullopt} << "en" << "2 not synced";
        QTest::newRow("close day") << AttentionRow{AttentionKind::closeDay, std::nullopt, std::nullopt} << "en"
                                   << "Count the drawer and close the day";
        QTest::newRow("dues") << AttentionRow{AttentionKind::customersDue, 3, 1250.5} << "en"
                              << "৳1,250.5 due from 3 customers";
        // Missing figures are written as zero, so the sentence stays whole.
        QTest::newRow("dues without count or amount")
            << AttentionRow{AttentionKind::customersDue, std::nullopt, std::nullopt} << "en"
            << "৳0 due from 0 customers";
        QTest::newRow("out") << AttentionRow{AttentionKind::outOfStock, 1200, std::nullopt} << "en"
                             << "1,200 products out of stock";
        QTest::newRow("low") << AttentionRow{AttentionKind::lowStock, 4, std::nullopt} << "en"
                             << "4 products running low";
        QTest::newRow("suppliers") << AttentionRow{AttentionKind::supplierDue, std::nullopt, 80} << "en"
                                   << "৳80 owed to suppliers";
        // Under "bn" the expected label keeps the English words, while digits change and
        // separators stay: 1,250.5 becomes ১,২৫০.৫.
        QTest::newRow("dues in Bengali") << AttentionRow{AttentionKind::customersDue, 3, 1250.5} << "bn"
                                         << "৳১,২৫০.৫ due from ৩ customers";
    }
    void attentionLabels()
    {
        QFETCH(AttentionRow, row);
        QFETCH(QString, language);
        QTEST(attentionLabel(row, language), "label");
    }

    void attentionTaps_data()
    {
        // The kind travels as a plain int and is cast back in the test, so the enum needs no
        // metatype of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<int>("drawers");
        QTest::newRow("unsynced") << int(AttentionKind::unsynced) << QStringList{"return /sales"} << 0;
        // Closing the day is the one kind that leads to no page: it calls the drawer callback and
        // records no visit.
        QTest::newRow("close day") << int(AttentionKind::closeDay) << QStringList{} << 1;
        QTest::newRow("dues") << int(AttentionKind::customersDue) << QStringList{"return /customers"} << 0;
        QTest::newRow("out") << int(AttentionKind::outOfStock) << QStringList{"return /inventory?filter=out"} << 0;
        QTest::newRow("low") << int(AttentionKind::lowStock) << QStringList{"return /inventory?filter=low"} << 0;
        QTest::newRow("suppliers") << int(AttentionKind::supplierDue) << QStringList{"return /purchases"} << 0;
    }
    void attentionTaps()
    {
        QFETCH(int, kind);
        Recorder recorder;
        int drawers = 0;
        // The count and amount are fillers, as the destination is expected to follow from the kind
        // alone.
        openAttention({AttentionKind(kind), 1, 1.0}, recorder.navigation(), [&] { ++drawers; });
        QTEST(recorder.visits, "visits");
        QTEST(drawers, "drawers");
        // Every kind has its own accent, and lighter tints of it for border and fill.
        const AttentionVisual look = attentionVisual(AttentionKind(kind));
        QVERIFY(look.icon != 0);
        QVERIFY(look.fill.lightness() > look.border.lightness());
        QVERIFY(look.border.lightness() > look.accent.lightness());
    }

    void attentionCardStates()
    {
        // A new card has no rows and no finished load, which is the only state here that shows
        // placeholders. Rows win over the loaded flag, and an empty list means "all clear" only
        // once that flag is set.
        AttentionListState card;
        QCOMPARE(card.body(), QString("placeholder"));
        // A row that exists before the first load ends (the outbox count) shows at once.
        card.setRows({{AttentionKind::unsynced, 2, std::nullopt}});
        QCOMPARE(card.body(), QString("rows"));
        QCOMPARE(card.tone(), QColor(0xFFE11D48));
        QCOMPARE(card.countText(), QString("1"));
        card.setRows({});
        card.setLoadedOnce(true);
        QCOMPARE(card.body(), QString("allClear"));
        QCOMPARE(card.tone(), QColor(0xFF059669));
        // With nothing to attend to the count is an empty text, not "0".
        QCOMPARE(card.countText(), QString());

        // Six kinds, in the order given; the maps the provider hands over read back alike.
        const QList<AttentionRow> all{{AttentionKind::unsynced, 1, std::nullopt},
                                      {AttentionKind::closeDay, std::nullopt, std::nullopt},
                                      {AttentionKind::customersDue, 0, 200.0},
                                      {AttentionKind::outOfStock, 2, std::nullopt},
                                      {AttentionKind::lowStock, 3, std::nullopt},
                                      {AttentionKind::supplierDue, std::nullopt, 80.0}};
        // The copy is filled from the maps of the first card. Comparing whole rows shows that a
        // missing figure stays missing and does not turn into zero: closeDay has no count, while
        // customersDue has a count of 0.
        AttentionListState copy;
        card.setRows(all);
        copy.setRowValues(card.rowValues());
        QCOMPARE(copy.rows(), all);
        QStringList kinds;
        for (const QVariant &view : card.rowViews())
            kinds << view.toMap().value("kind").toString();
        QCOMPARE(kinds, (QStringList{"unsynced", "closeDay", "customersDue", "outOfStock", "lowStock", "supplierDue"}));
        QCOMPARE(card.countText(), QString("6"));
        useLanguage("bn");
        // U+09EC is the Bengali digit six. The card got no new rows, so the text must follow the
        // language in force when it is asked for.
        QCOMPARE(card.countText(), QString(QChar(0x09EC)));

        Recorder recorder;
        card.setNavigation(recorder.navigation());
        QSignalSpy drawer(&card, &AttentionListState::countDrawerRequested);
        // Rows are opened by position: 1 is closeDay, which emits the drawer signal, and 3 is
        // outOfStock, which navigates. Index 9 lies past the end and must do neither.
        card.open(1);
        card.open(3);
        card.open(9); // no such row
        QCOMPARE(drawer.count(), 1);
        QCOMPARE(recorder.visits, QStringList{"return /inventory?filter=out"});
    }

    void listBodies_data()
    {
        // The size is optional because "no list yet" and "an empty list" are different bodies. The
        // order of the checks is error first, then a missing list, then whether the list has rows.
        QTest::addColumn<bool>("error");
        QTest::addColumn<std::optional<qsizetype>>("size");
        QTest::addColumn<int>("body");
        QTest::newRow("error before any list") << true << std::optional<qsizetype>() << int(HomeListBody::error);
        QTest::newRow("error wins over rows") << true << std::optional<qsizetype>(2) << int(HomeListBody::error);
        QTest::newRow("not loaded") << false << std::optional<qsizetype>() << int(HomeListBody::loading);
        QTest::newRow("empty") << false << std::optional<qsizetype>(0) << int(HomeListBody::empty);
        QTest::newRow("rows") << false << std::optional<qsizetype>(3) << int(HomeListBody::rows);
    }
    void listBodies()
    {
        QFETCH(bool, error);
        QFETCH(std::optional<qsizetype>, size);
        QTEST(int(homeListBody(error, size)), "body");
    }

    void lowStockRows_data()
    {
        // A stock of zero or below is urgent and reads as out of stock; anything above shows what
        // is left, grouped and with at most two decimals, so 1234.567 reads 1,234.57.
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("urgent");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("target");
        QTest::newRow("none left") << "Rice" << 0.0 << "en" << true << "OUT OF STOCK" << "/inventory?q=Rice";
        QTest::newRow("negative") << "Rice" << -2.0 << "en" << true << "OUT OF STOCK" << "/inventory?q=Rice";
        QTest::newRow("a fraction") << "Sugar" << 3.5 << "en" << false << "3.5 LEFT" << "/inventory?q=Sugar";
        QTest::newRow("grouped") << "Nails" << 1234.567 << "en" << false << "1,234.57 LEFT" << "/inventory?q=Nails";
        QTest::newRow("Bengali digits") << "Dal" << 3.0 << "bn" << false << "৩ LEFT" << "/inventory?q=Dal";
        // The name is one query value: nothing in it adds or changes a parameter.
        QTest::newRow("spaces and signs") << "Rice & Dal #1+2=3" << 2.0 << "en" << false << "2 LEFT"
                                          << "/inventory?q=Rice%20%26%20Dal%20%231%2B2%3D3";
    }
    void lowStockRows()
    {
        QFETCH(QString, name);
        QFETCH(double, stock);
        QFETCH(QString, language);
        const LowStockRowView row = lowStockRowView(product(name, stock), language);
        // The row shows the name as it was typed; only the target carries the encoded form.
        QCOMPARE(row.name, name);
        QTEST(row.urgent, "urgent");
        QTEST(row.chip, "chip");
        QTEST(row.target, "target");
    }

    void saleTimes_data()
    {
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("time");
        // The UTC value's own clock: no move to the shop's or the device's zone.
        QTest::newRow("Z, afternoon") << "2026-01-15T14:05:00Z" << "en" << "2:05 PM";
        QTest::newRow("Z, morning") << "2026-01-15T09:30:00.000Z" << "en" << "9:30 AM";
        QTest::newRow("no zone reads as UTC") << "2026-01-15T00:07:00" << "en" << "12:07 AM";
        // Six hours come off 15:00+06:00, which leaves 09:00 UTC, and that is the time shown.
        QTest::newRow("an offset reads its UTC instant") << "2026-01-15T15:00:00+06:00" << "en" << "9:00 AM";
        // Bengali digits and the Bengali words for the time of day, not a Latin "PM".
        QTest::newRow("Bengali") << "2026-01-15T14:05:00Z" << "bn" << QString::fromUtf8("২:০৫ অপরাহ্ণ");
    }
    void saleTimes()
    {
        QFETCH(QString, created);
        QFETCH(QString, language);
        QTEST(saleTimeText(*DateTime::parseIso(created), language), "time");
    }

    void saleRows()
    {
        // The id has a space in it on purpose: it stays as it is in the visible receipt number and
        // becomes %20 in the target's path.
        const SaleRowView cash = saleRowView(sale("s 1", "CASH", 150, "2026-01-15T14:05:00Z"), "en");
        QCOMPARE(cash.title, QString("Cash"));
        QCOMPARE(cash.subtitle, QString("2:05 PM  ·  #R-s 1"));
        QCOMPARE(cash.amount, QString("৳150"));
        QVERIFY(!cash.voided);
        QCOMPARE(cash.target, QString("/sales/s%201"));
        QVERIFY(cash.logo.isEmpty() && cash.icon != 0);

        const SaleRowView wallet = saleRowView(sale("s2", "BKASH", 99.5, "2026-01-15T14:05:00Z", "VOIDED"), "en");
        // The status alone marks the row as voided, and such a row still gets its icon like any
        // other.
        QVERIFY(wallet.voided);
        QVERIFY(wallet.logo.isEmpty() && wallet.icon != 0); // no picture of it ships: its glyph

        // A method without a translation shows the looked-up key; an unknown tender a neutral tile.
        const SaleRowView odd = saleRowView(sale("s3", "VOUCHER", 10, "2026-01-15T14:05:00Z"), "en");
        // The key is "payment." followed by the method in lower case, and a key without a text is
        // shown as it stands.
        QCOMPARE(odd.title, QString("payment.voucher"));
        QVERIFY(odd.icon != 0 && odd.logo.isEmpty());
        QVERIFY(saleRowView(sale("s4", "CASH", 1, "2026-01-15T14:05:00Z"), "bn").amount.contains(kBengaliOne));
    }

    void topSellerShares_data()
    {
        // Each share is the revenue divided by the largest revenue, with that divisor never below
        // 1 and the result never below 0.06. So 30 of 1000 would be 0.03 and is raised to 0.06,
        // and 0.25 against a largest of 0.5 is divided by 1 and stays 0.25.
        QTest::addColumn<QList<double>>("revenues");
        QTest::addColumn<QList<double>>("fractions");
        QTest::newRow("largest, half, a sliver") << QList<double>{1000, 500, 30} << QList<double>{1.0, 0.5, 0.06};
        QTest::newRow("all zero") << QList<double>{0, 0} << QList<double>{0.06, 0.06};
        QTest::newRow("below one: max stays 1") << QList<double>{0.5, 0.25} << QList<double>{0.5, 0.25};
        QTest::newRow("negative") << QList<double>{100, -20} << QList<double>{1.0, 0.06};
    }
    void topSellerShares()
    {
        QFETCH(QList<double>, revenues);
        QFETCH(QList<double>, fractions);
        QList<TopProduct> products;
        for (double revenue : revenues)
            products << top("p", 1, revenue);
        QList<double> got;
        for (const TopSellerRowView &row : topSellerRows(products, "en"))
            got << row.fraction;
        // The quotients chosen (1.0, 0.5, 0.25) are exact in binary, so the lists can be compared
        // without a tolerance.
        QCOMPARE(got, fractions);
    }

    void topSellerTexts()
    {
        // The products are already in order of revenue, and the ranks simply count the rows as
        // given.
        const QList<TopSellerRowView> rows = topSellerRows(
            {top("Tea", 12, 600), top("Soap", 2.5, 300), top("Rice", 1, 200), top("Salt", 1, 10), top("Oil", 1, 5)},
            "en");
        QStringList ranks;
        for (const TopSellerRowView &row : rows)
            ranks << row.rank;
        QCOMPARE(ranks, (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(rows.at(0).sold, QString("12 SOLD"));
        QCOMPARE(rows.at(1).sold, QString("2.5 SOLD"));
        QCOMPARE(rows.at(0).revenue, QString("৳600"));
        // The index counts from zero while the rank shown counts from one: the fifth row has index
        // 4 and rank "5".
        QCOMPARE(rows.at(4).index, 4);
        QCOMPARE(topSellerRows({top("Tea", 12, 600)}, "bn").at(0).rank, QString(kBengaliOne));
    }

    void liteValues_data()
    {
        QTest::addColumn<TodayHeroLiteInput>("in");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("oneRow");
        QTest::addColumn<bool>("fullWidth");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<bool>("figureLoading");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("countsLoading");
        // The dash stands for a figure that is not known, as opposed to a known zero.
        const QString dash = QStringLiteral("\u2014");
        // In order: may sell, number of sales, low-stock count, out-of-stock count, loading,
        // summary error, window width. Every row below copies the input when it is streamed in, so
        // changing the variable afterwards leaves earlier rows alone.
        TodayHeroLiteInput seller{true, 3, std::nullopt, std::nullopt, false, false, 767};
        QTest::newRow("seller, 767: one row") << seller << "sell" << true << false << "3 sales" << false << "" << ""
                                              << false;
        // One pixel more turns the single row into a column whose button takes the full width.
        seller.windowWidth = 768;
        QTest::newRow("seller, 768: column, full-width button")
            << seller << "sell" << false << true << "3 sales" << false << "" << "" << false;
        // Narrow but with an error: at 400 the card would be one row, yet the banner forces the
        // column. The button keeps its natural width, since full width belongs to windows of 768
        // and more.
        TodayHeroLiteInput failed{true, std::nullopt, std::nullopt, std::nullopt, false, true, 400};
        QTest::newRow("seller, narrow with error: column, natural width")
            << failed << "sell" << false << false << dash << false << "" << "" << false;
        // While loading, the figure is both a dash and marked as loading; after a failure, as in
        // the row above, it is only the dash.
        TodayHeroLiteInput first{true, std::nullopt, std::nullopt, std::nullopt, true, false, 1280};
        QTest::newRow("seller, first load") << first << "sell" << false << true << dash << true << "" << "" << false;
        // Counts of zero are real answers and read "0". Someone who may not sell gets the stock
        // face, with no sales figure at all.
        TodayHeroLiteInput keeper{false, std::nullopt, 0, 0, false, false, 1280};
        QTest::newRow("stock keeper, zero counts") << keeper << "stock" << false << false << "" << false << "0"
                                                   << "0" << false;
        keeper.lowStockCount = 1234;
        keeper.outOfStockCount = 2;
        QTest::newRow("stock keeper, grouped") << keeper << "stock" << false << false << "" << false << "1,234"
                                               << "2" << false;
        // With no counts known, the loading flag alone decides whether the two dashes pass for
        // placeholders or for a final answer.
        TodayHeroLiteInput neither{false, std::nullopt, std::nullopt, std::nullopt, true, false, 1280};
        QTest::newRow("may do neither, loading") << neither << "stock" << false << false << "" << false << dash
                                                 << dash << true;
        neither.loading = false;
        QTest::newRow("may do neither, loaded") << neither << "stock" << false << false << "" << false << dash
                                                << dash << false;
    }
    void liteValues()
    {
        QFETCH(TodayHeroLiteInput, in);
        const TodayHeroLiteValues v = todayHeroLiteValues(in, "en");
        // Turned into words so that a failing row prints the face's name.
        QTEST(v.face == TodayHeroLiteFace::sell ? QString("sell") : QString("stock"), "face");
        QTEST(v.oneRow, "oneRow");
        QTEST(v.buttonFullWidth, "fullWidth");
        QTEST(v.figure, "figure");
        QTEST(v.figureLoading, "figureLoading");
        QTEST(v.lowText, "low");
        QTEST(v.outText, "out");
        QTEST(v.lowLoading && v.outLoading, "countsLoading");
        QCOMPARE(v.compact, in.windowWidth < 768);
        // An error in the data is shown only to someone who may sell, since the stock face has no
        // summary figure to replace.
        QCOMPARE(v.showsError, in.canPos && in.hasSummaryError);
    }

    // ---- views ---------------------------------------------------------------------------

    // Mirrored, the section title keeps its room: the badge goes to the right edge and the
    // title ends beside it (it had no width when the badge stayed on the left).
    void sectionHeaderBothWays_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void sectionHeaderBothWays()
    {
        QFETCH(bool, mirrored);
        QVERIFY(show("HomeSectionHeader.qml", 400, {{"title", QStringLiteral("Recent sales")}}));
        QQuickItem *root = m_view->rootObject();
        if (mirrored) {
            // LayoutMirroring is an attached property, so writing it from C++ needs the root's QML
            // context. Inheritance by the children is set before mirroring is switched on.
            QQmlProperty(root, "LayoutMirroring.childrenInherit", qmlContext(root)).write(true);
            QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).write(true));
        }
        QQuickItem *title = item("homeSectionTitle");
        QVERIFY(title);
        // Sizes settle when the window lays itself out, so this waits for the title to get real
        // room before any position is read.
        QTRY_VERIFY(title->width() > 100);
        // The title's box is mapped into the root, so it can be compared with the badge, a direct
        // child of the root.
        const QRectF titleBox = title->mapRectToItem(root, QRectF(0, 0, title->width(), title->height()));
        QQuickItem *badge = nullptr;
        // The badge is recognised by its shape: a visible direct child, other than the title, that
        // is 32 wide. A change to that size, or another child of the same width, means this lookup
        // must change too.
        for (QQuickItem *child : root->childItems())
            if (child != title && child->isVisible() && qFuzzyCompare(child->width(), 32.0))
                badge = child;
        QVERIFY(badge);
        if (mirrored) {
            // Mirrored, the badge ends exactly at the card's right edge and the title must end
            // before it begins. The other branch checks the same the other way round.
            QCOMPARE(badge->x() + badge->width(), root->width());
            QVERIFY(titleBox.right() <= badge->x());
        } else {
            QCOMPARE(badge->x(), 0.0);
            QVERIFY(titleBox.left() >= badge->width());
        }
    }

    void liteCardAtTheBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("767") << 767;
        QTest::newRow("768") << 768;
    }
    void liteCardAtTheBreakpoint()
    {
        QFETCH(int, width);
        // Today's total is 3 while the recent list holds one sale, so "3 sales" proves that the
        // figure comes from the total and is neither the list's length nor a sum of the two.
        m_script->todayTotal = 3;
        m_script->recent = {sale("s1", "CASH", 10, "2026-01-15T04:00:00Z")}; // queued sales are not added either
        provider(true, false);
        startLoad();
        release();
        QVERIFY(show("TodayHeroLite.qml", width, {{"provider", QVariant::fromValue<QObject *>(m_provider.get())}}));
        auto *lite = rootState<TodayHeroLiteState>("liteState");
        Recorder recorder;
        lite->setNavigation(recorder.navigation());
        QCOMPARE(lite->figureText(), QString("3 sales"));
        // Exactly one of the two layouts may show on each side of the breakpoint, and the stock
        // face never shows for a seller.
        QCOMPARE(shown("todayHeroLiteRow"), width < 768);
        QCOMPARE(shown("todayHeroLiteColumn"), width >= 768);
        QVERIFY(!shown("todayHeroLiteStock"));
        QQuickItem *sell = nullptr;
        // Both layouts have a button of this name, so a lookup by name could return the hidden
        // one. The visible one is picked here, and clicked directly instead of through tap() for
        // the same reason.
        for (QQuickItem *candidate : m_view->rootObject()->findChildren<QQuickItem *>("todayHeroLiteSell"))
            if (candidate->isVisible())
                sell = candidate;
        QVERIFY(sell);
        // In the column the button is as wide as the column itself; in the single row it must
        // leave more than half of the card to the rest.
        if (width >= 768)
            QCOMPARE(sell->width(), item("todayHeroLiteColumn")->width());
        else
            QVERIFY(sell->width() < m_view->rootObject()->width() / 2);
        const QPointF centre = sell->mapToScene(QPointF(sell->width() / 2, sell->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCOMPARE(recorder.visits, QStringList{"go /pos"});
    }

    // The wide takings card puts the profit and expenses chips at the far end of the figure's
    // line when both fit, else on a line of their own, from the widths alone: the first layout
    // is the one a later relayout gives.
    void heroChipsLineFollowsTheWidthOnly_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("takings");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("wide home") << 1280 << 12345.5 << true;
        QTest::newRow("768, a day's figure") << 768 << 12345.5 << true;
        // At the same width as the row above, only the length of the figure differs, so it alone
        // pushes the chips to a line of their own.
        QTest::newRow("768, a huge figure") << 768 << 987654321098765.25 << false;
    }
    void heroChipsLineFollowsTheWidthOnly()
    {
        QFETCH(int, width);
        QFETCH(double, takings);
        QFETCH(bool, oneLine);
        m_script->summary.totalRevenue = takings;
        m_script->summary.totalProfit = 2100;
        m_script->summary.totalExpenses = 300;
        m_script->summary.saleCount = 12;
        m_script->todayTotal = 12;
        provider(true, true, true);
        startLoad();
        release();
        QVERIFY(show("TodayHero.qml", width, {{"provider", QVariant::fromValue<QObject *>(m_provider.get())},
                                              {"canSell", true}}));
        // The chips and the wide layout must both be visible before their items are fetched and
        // measured.
        QTRY_VERIFY(shown("todayHeroWide") && shown("todayHeroChips"));
        QQuickItem *row = item("todayHeroFigureRow");
        QQuickItem *chips = item("todayHeroChips");
        QQuickItem *figure = item("todayHeroTakings");
        // Draws a frame so that pending layout work is done, then gives the chips' box in the
        // coordinates of the figure's row.
        auto placement = [&] {
            m_view->grabWindow();
            return QRectF(chips->mapToItem(row, QPointF(0, 0)), chips->size());
        };
        const QRectF first = placement();
        QCOMPARE(row->property("oneLine").toBool(), oneLine);
        // On one line the chips end at the row's right edge and start above the bottom of the
        // figure. Otherwise they begin at the left edge and lie wholly below the figure.
        if (oneLine) {
            QCOMPARE(first.right(), row->width());
            QVERIFY(first.top() < figure->mapToItem(row, QPointF(0, figure->height())).y());
        } else {
            QCOMPARE(first.left(), 0.0);
            QVERIFY(first.top() >= figure->mapToItem(row, QPointF(0, figure->height())).y());
        }
        // A relayout through another width and back lands where the first one did.
        const qreal cardWidth = m_view->rootObject()->width();
        m_view->rootObject()->setWidth(420);
        // Called only for the frame it draws. Without it the two width changes would fall
        // together, and the narrow layout might never take place.
        placement();
        m_view->rootObject()->setWidth(cardWidth);
        QCOMPARE(placement(), first);
    }

    // The first load runs: placeholders; it fails: the banner in place of the figure, the sell
    // button still there, and its retry reloads the dashboard.
    void liteCardWhileLoadingAndOnError()
    {
        // The gate and the failing names are both read when a source is called, so they have to be
        // set before startLoad(). The failure itself is thrown only after the gate opens.
        m_script->gate = Completer<bool>();
        m_script->failing = {"today"};
        provider(true, false);
        startLoad();
        QVERIFY(show("TodayHeroLite.qml", 400, {{"provider", QVariant::fromValue<QObject *>(m_provider.get())}}));
        auto *lite = rootState<TodayHeroLiteState>("liteState");
        QVERIFY(lite->figureLoading());
        QVERIFY(!shown("todayHeroLiteFigure"));
        release();
        QVERIFY(lite->showsError());
        QVERIFY(shown("todayHeroLiteColumn") && shown("todayHeroLiteError"));
        QVERIFY(!shown("todayHeroLiteFigure"));
        // The button appears under the same name in more than one layout, so it is enough that one
        // of them is visible.
        bool sellShown = false;
        for (QQuickItem *sell : m_view->rootObject()->findChildren<QQuickItem *>("todayHeroLiteSell"))
            sellShown = sellShown || sell->isVisible();
        QVERIFY(sellShown);
        const int g = m_provider->generation();
        // The banner's retry is invoked by name. One retry must start exactly one new run; that
        // run is not held, because release() also removed the gate.
        QMetaObject::invokeMethod(item("todayHeroLiteError"), "retry");
        QCOMPARE(m_provider->generation(), g + 1);
        // Waits for the retried load to end, so that none is left running when the test returns.
        QTRY_VERIFY(!m_provider->refreshing());
    }

    void stockKeepersCard()
    {
        // Both counts are set to zero explicitly, so that the card has known figures to show as
        // "0".
        m_script->lowStock.meta.lowStockCount = 0;
        m_script->lowStock.meta.outOfStockCount = 0;
        provider(false, true);
        startLoad();
        release();
        QVERIFY(show("TodayHeroLite.qml", 1280, {{"provider", QVariant::fromValue<QObject *>(m_provider.get())}}));
        auto *lite = rootState<TodayHeroLiteState>("liteState");
        Recorder recorder;
        lite->setNavigation(recorder.navigation());
        QVERIFY(shown("todayHeroLiteStock"));
        QCOMPARE(lite->lowText(), QString("0"));
        QCOMPARE(lite->outText(), QString("0"));
        // The two buttons share the width equally. Each is then tapped, and the purchase button
        // must open the form for a new one.
        QCOMPARE(item("todayHeroLiteInventory")->width(), item("todayHeroLitePurchase")->width());
        tap("todayHeroLiteInventory");
        tap("todayHeroLitePurchase");
        QCOMPARE(recorder.visits, (QStringList{"return /inventory?filter=low", "return /purchases/new"}));
    }

    void listsShowPlaceholdersThenRows()
    {
        m_script->gate = Completer<bool>();
        // The first name holds spaces and an ampersand, so tapping its row also checks that the
        // target is encoded on its way through the view.
        m_script->lowStock.products = {product("Rice & Dal", 0), product("Sugar", 3.5)};
        m_script->lowStock.meta.lowStockCount = 1;
        m_script->lowStock.meta.outOfStockCount = 1;
        m_script->recent = {sale("s1", "CASH", 150, "2026-01-15T14:05:00Z"),
                            sale("s2", "BKASH", 99.5, "2026-01-15T09:00:00Z", "VOIDED")};
        m_script->top = {top("Tea", 12, 1000), top("Soap", 3, 500), top("Rice", 1, 30), top("Salt", 1, 20)};
        provider(true, true, true);
        startLoad();
        // One round of the loop: the QML file, the row to tap, and the visits expected from
        // tapping that row and then the section's action.
        struct Card {
            QString file;
            QString firstRow;
            QStringList visits;
        };
        // The top sellers expect a single visit although both taps are made: a seller's row leads
        // nowhere, only the section's action does. The recent sale tapped is the voided one, which
        // opens like any other.
        const QList<Card> cards{
            {"LowStockList.qml", "lowStockRow_0",
             {"return /inventory?q=Rice%20%26%20Dal", "return /inventory?filter=low"}},
            {"RecentSales.qml", "recentSaleRow_1", {"return /sales/s2", "return /sales?date=today"}},
            {"TopSellers.qml", "topSellerRow_0", {"return /reports?period=week"}},
        };
        // The cards share one provider and one load. Only the first card can be caught while
        // loading, and the later ones open on data that is already there.
        bool released = false;
        for (const Card &card : cards) {
            QVERIFY(show(card.file, 700, {{"provider", QVariant::fromValue<QObject *>(m_provider.get())}}));
            auto *list = rootState<HomeListState>("listState");
            Recorder recorder;
            list->setNavigation(recorder.navigation());
            if (!released) {
                QCOMPARE(list->body(), QString("loading"));
                QVERIFY(shown("homeSkeletonRows"));
                release();
                released = true;
            }
            QCOMPARE(list->body(), QString("rows"));
            QVERIFY(!shown("homeSkeletonRows"));
            tap(card.firstRow);
            tap("homeSectionAction");
            QCOMPARE(recorder.visits, card.visits);
        }
        // The last card: podium colours for the first three, a plain badge from the fourth.
        const auto badge = [this](int row) {
            // Every row has a badge of the same name, so the row is found first and the badge is
            // searched for inside it.
            return findItem(item(QStringLiteral("topSellerRow_%1").arg(row)), "topSellerBadge")
                ->property("color").value<QColor>();
        };
        QCOMPARE(badge(0), QColor("#F59E0B"));
        QCOMPARE(badge(1), QColor("#94A3B8"));
        QCOMPARE(badge(2), QColor("#C2703D"));
        QCOMPARE(badge(3), QColor("#F1F5F9"));
        // The third seller made 30 of 1000. Its bar still has a width, because the share has a
        // lower bound.
        QVERIFY(findItem(item("topSellerRow_2"), "topSellerShare")->width() > 0);
    }

    // A card's banner shows only while it never had its list; a failed reload keeps the rows.
    void listErrorsOnlyBeforeTheFirstList()
    {
        // Only the recent-sales source fails. The view stays open for the rest of the test and
        // moves through error, empty and rows as the script changes beneath it.
        m_script->failing = {"recent"};
        provider(true, false);
        startLoad();
        release();
        QVERIFY(show("RecentSales.qml", 700, {{"provider", QVariant::fromValue<QObject *>(m_provider.get())}}));
        auto *list = rootState<HomeListState>("listState");
        QCOMPARE(list->body(), QString("error"));
        QVERIFY(shown("homeListError"));
        m_script->failing.clear();
        // The retry succeeds with an empty list. That counts as having had the list, so the body
        // becomes "empty" and no longer "error".
        m_script->recent = {};
        const int g = m_provider->generation();
        QMetaObject::invokeMethod(item("homeListError"), "retry");
        QCOMPARE(m_provider->generation(), g + 1);
        QTRY_VERIFY(!m_provider->refreshing());
        QCOMPARE(list->body(), QString("empty"));
        QVERIFY(shown("homeEmptyLine"));
        m_script->recent = {sale("s1", "CASH", 150, "2026-01-15T14:05:00Z")};
        startLoad();
        release();
        QCOMPARE(list->body(), QString("rows"));
        // The same failure as at the start, but now the card has rows, and these must outlast it.
        m_script->failing = {"recent"};
        startLoad();
        release();
        QCOMPARE(list->body(), QString("rows"));
        QVERIFY(!shown("homeListError"));
    }

    void attentionCardView()
    {
        // The card is opened without any properties and without a provider; the test hands it rows
        // directly.
        QVERIFY(show("AttentionList.qml", 700, {}));
        QQuickItem *card = m_view->rootObject();
        // The signal is declared in QML and has no C++ member to point to, so the spy takes it by
        // its signature.
        QSignalSpy drawer(card, SIGNAL(countDrawer()));
        QVERIFY(shown("homeSkeletonRows"));
        QVERIFY(!shown("attentionAllClear"));
        // The maps have the keys that the card reads back into rows. An invalid QVariant stands
        // for a figure the row does not have.
        card->setProperty("rows", QVariantList{QVariantMap{{"kind", "unsynced"}, {"count", 2}, {"amount", QVariant()}},
                                               QVariantMap{{"kind", "closeDay"}, {"count", QVariant()},
                                                           {"amount", QVariant()}}});
        // Rows are created and placed after the property changes, so both the first row's
        // appearance and the order of the two are waited for.
        QTRY_VERIFY(shown("attention_unsynced"));
        QVERIFY(!shown("homeSkeletonRows"));
        QVERIFY(item("attention_closeDay")->height() >= 64);
        QTRY_VERIFY(item("attention_closeDay")->y() > item("attention_unsynced")->y());
        tap("attention_closeDay");
        QCOMPARE(drawer.count(), 1);
        // Clearing the rows is not enough to show "all clear"; the loaded flag has to be set as
        // well.
        card->setProperty("rows", QVariantList{});
        card->setProperty("loadedOnce", true);
        QTRY_VERIFY(shown("attentionAllClear"));
        QVERIFY(!shown("homeSkeletonRows"));
    }

    // The title follows the user's name alone: a refreshed token leaves it (and its view) be;
    // the pills follow the whole session; the chip counts and opens the sales history.
    void greetingFollowsTheNameOnly()
    {
        MemorySecureStore secrets;
        Preferences authPrefs;
        AuthProvider auth(secrets, authPrefs, *m_clock, ApiClient::client());
        // The session's stored state is loaded asynchronously, so signing in waits until that is
        // done.
        QVERIFY(QTest::qWaitFor([&] { return auth.isLoaded(); }, 5000));
        UserInfo user;
        user.id = "u1";
        user.name = "  Rahim   Uddin ";
        user.roles = {Role::cashier};
        user.role = Role::cashier;
        awaitTask(auth.setAuth(DemoShop::tokenFor("CASHIER"), user,
                               {{"s1", "Main Road", {}, {}, {}}, {"s2", "", {}, {}, {}}}));
        awaitTask(auth.setActiveStore("s1"));
        provider(true, false);
        // Declared after auth, which it points to, and therefore destroyed before it.
        HomeGreetingState greeting(&auth, nullptr);
        greeting.setProvider(m_provider.get());
        QCOMPARE(greeting.title(), QString("Good morning, Rahim"));
        QCOMPARE(greeting.storeName(), QString("Main Road"));
        QCOMPARE(greeting.dateText(), QString("15 Jan 2026"));

        // The spies are attached after the set-up, so the sign-in and the choice of store are not
        // counted.
        QSignalSpy title(&greeting, &HomeGreetingState::titleChanged);
        QSignalSpy subtitle(&greeting, &HomeGreetingState::subtitleChanged);
        QSignalSpy named(&auth, &AuthProvider::userNameChanged);
        awaitTask(auth.refreshToken(DemoShop::tokenFor("CASHIER")));
        QCOMPARE(named.count(), 0);
        QCOMPARE(title.count(), 0);
        // The refreshed token must still reach the pills: no title change, but at least one
        // subtitle change.
        QVERIFY(subtitle.count() >= 1);

        // The moment is taken when the dashboard notifies: 18:00 in the shop greets the evening.
        m_clock->set(QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC));
        // Moving the clock notifies nobody, so the dashboard's signal is sent by hand to make the
        // greeting take the new time.
        emit m_provider->changed();
        QCOMPARE(greeting.title(), QString("Good evening, Rahim"));
        user.name = "Karim";
        awaitTask(auth.updateUser(user));
        QCOMPARE(greeting.title(), QString("Good evening, Karim"));
        // A name of blanks has no first word, so the greeting gives way to the plain page title.
        user.name = "   ";
        awaitTask(auth.updateUser(user));
        QCOMPARE(greeting.title(), QString("Home"));

        // A store without a name, or one not in the list: only the date pill.
        awaitTask(auth.setActiveStore("s2"));
        QCOMPARE(greeting.storeName(), QString());
        awaitTask(auth.setActiveStore("s9"));
        QCOMPARE(greeting.storeName(), QString());
        useLanguage("bn");
        emit m_provider->changed();
        // The day, 15, begins with the digit one, so its Bengali form must appear once the date is
        // read again.
        QVERIFY(greeting.dateText().contains(kBengaliOne));
    }

    void pendingChip()
    {
        QVERIFY(show("PendingSalesChip.qml", 400, {{"count", 0}}));
        QQuickItem *chip = m_view->rootObject();
        QVERIFY(!chip->isVisible());
        // Besides being hidden, the chip must ask for no room at all, so that a layout around it
        // leaves no gap.
        QCOMPARE(chip->implicitWidth(), 0.0);
        QCOMPARE(chip->implicitHeight(), 0.0);
        chip->setProperty("count", 1);
        QVERIFY(chip->isVisible() && chip->implicitWidth() > 0);
        QCOMPARE(chip->property("text").toString(), QString("1 not synced"));
        // This changes the language inside the live Translations object, where useLanguage() would
        // replace the object. The chip's text has to follow without being loaded again.
        QVERIFY(m_translations->setLocale("es"));
        QTRY_COMPARE(chip->property("text").toString(), QString("1 sin sincronizar"));
    }

    // The Bengali interface: digits, amounts and times of the rows in Bengali.
    void listsInBengali()
    {
        // Set before the provider and the view are made, so both start out in Bengali.
        useLanguage("bn");
        m_script->recent = {sale("s1", "CASH", 12, "2026-01-15T14:05:00Z")};
        provider(true, false);
        startLoad();
        release();
        QVERIFY(show("RecentSales.qml", 700, {{"provider", QVariant::fromValue<QObject *>(m_provider.get())}}));
        const QString subtitle = item("recentSaleSubtitle")->property("text").toString();
        // 14:05 is written as 2:05 with Bengali digits, so the digit two must appear. The amount
        // of 12 is checked below by its digit one.
        QVERIFY2(subtitle.contains(kBengaliTwo), qPrintable(subtitle));
        QVERIFY(item("recentSaleAmount")->property("text").toString().contains(kBengaliOne));
    }
};

// Supplies main() and runs the private slots as tests. The class is declared in a source file, so
// its generated moc code has to be included after it.
QTEST_MAIN(TestHomeCards)
#include "test_home_cards.moc"
