// The command palette (what it finds for a query, its keys, that a pick runs once after the
// palette closed), the shortcut help sheet's sections and the key caps.
#include "fixtures.h"
#include "manual_timers.h"

#include "core/keyboard/key_matcher.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/utils/tenders.h"
#include "platform/completer.h"
#include "core/widgets/command_palette.h"
#include "core/theme/app_icons.h"
#include "core/widgets/shortcut_help.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Drives the command palette's state directly: a navigator notes where it would go, timers move by
// hand and searches stay open until the test completes them. In PaletteRig a query enters the
// palette, the search callbacks record it and park on a Completer, and the test moves the clock or
// completes an answer, then reads the groups back. Answers come back through coroutines, so checks
// that wait for one poll or spin the event loop. The key cap and help sheet tests need no rig;
// they compare the results of plain functions with tables.
class RecordingNavigator final : public LocationNavigator {
public:
    // Stays the same whatever go() is given, so a test reads visited to learn where a pick led.
    QString currentLocation() const override { return QStringLiteral("/home"); }
    void go(const QString &location) override { visited.append(location); }
    QStringList visited;
};

Product makeProduct(const QString &id, const QString &name)
{
    Product p;
    p.id = id;
    p.name = name;
    p.sellingPrice = 120;
    return p;
}

Customer makeCustomer(const QString &id, const QString &name)
{
    Customer c;
    c.id = id;
    c.name = name;
    c.phone = QStringLiteral("01711");
    return c;
}

// A palette whose searches answer when the test says so.
struct PaletteRig {
    // Palette is built from timers and gets a pointer to navigator. Members are destroyed in
    // reverse order, so both must stay declared above it to outlast it.
    ManualTimers timers;
    RecordingNavigator navigator;
    CommandPaletteState palette{timers};
    QStringList roles{QStringLiteral("OWNER")};
    QStringList productQueries;
    QStringList customerQueries;
    QList<Completer<QList<Product>>> productAnswers;
    QList<Completer<QList<Customer>>> customerAnswers;

    // The callbacks hold the rig's address, so a rig has to stay where it was built and must not
    // be copied or moved.
    PaletteRig()
    {
        palette.setNavigator(&navigator);
        // Reads the list at each call, so a test can still assign roles after building the rig, as
        // long as it does so before the query that depends on them.
        palette.setRolesSource([this] { return roles; });
        palette.setProductSearch([this](QString q) -> QCoro::Task<QList<Product>> {
            productQueries.append(q);
            // The query and its completer are appended together, so productAnswers[n] answers
            // productQueries[n]; the customer lists pair up the same way.
            productAnswers.append(Completer<QList<Product>>());
            // Copies of a Completer share one answer. Waiting on a copy in the coroutine's own
            // frame keeps it valid when a later search appends to the list and moves its elements.
            const Completer<QList<Product>> answer = productAnswers.last();
            co_return co_await answer;
        });
        palette.setCustomerSearch([this](QString q) -> QCoro::Task<QList<Customer>> {
            customerQueries.append(q);
            customerAnswers.append(Completer<QList<Customer>>());
            const Completer<QList<Customer>> answer = customerAnswers.last();
            co_return co_await answer;
        });
    }
    // Searches a test left unanswered end here, so that none waits past the test.
    ~PaletteRig()
    {
        // Answered searches are not skipped, so this relies on a second complete() being accepted.
        for (Completer<QList<Product>> &answer : productAnswers)
            answer.complete({});
        for (Completer<QList<Customer>> &answer : customerAnswers)
            answer.complete({});
        // Lets the woken coroutines finish now, while the palette and the lists still exist;
        // members are destroyed only after this body ends.
        QCoreApplication::processEvents();
    }
    // Gives the untranslated keys in the palette's own order, so a test can check which groups are
    // there and also which comes first.
    QStringList groupKeys() const
    {
        QStringList keys;
        for (const PaletteGroup &group : palette.groups())
            keys.append(group.titleKey);
        return keys;
    }
    // A group that is absent and a group without rows both give an empty list, so an empty result
    // does not tell them apart.
    QStringList titlesOf(const QString &key) const
    {
        for (const PaletteGroup &group : palette.groups()) {
            if (group.titleKey == key) {
                QStringList titles;
                for (const PaletteItem &item : group.items)
                    titles.append(item.title);
                return titles;
            }
        }
        return {};
    }
};

} // namespace

class TestCommandPalette : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        // The application does not take ownership of a translator, so it is a member and lives as
        // long as the tests. The label checks compare English text such as "Home" and "New
        // customer" and need it installed.
        QCoreApplication::installTranslator(&m_translator);
    }

    void keyCaps_data()
    {
        // Each inner list is one alternative, split at " | ", and holds that alternative's caps in
        // order. "mod+/ | ?" on a mac gives two lists, ⌘ with / and then ? alone.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("mac");
        QTest::addColumn<QList<QStringList>>("caps");
        QTest::newRow("two alternatives") << "mod+/ | ?" << true << QList<QStringList>{{"⌘", "/"}, {"?"}};
        QTest::newRow("modifiers, mac") << "alt+shift+i" << true << QList<QStringList>{{"⌥", "⇧", "i"}};
        QTest::newRow("modifiers, elsewhere") << "mod+alt+shift+k" << false
                                              << QList<QStringList>{{"Ctrl", "Alt", "Shift", "k"}};
        // A space parts caps just as a plus does, so g followed by h has the same shape as two
        // keys held together.
        QTest::newRow("sequence") << "g h" << false << QList<QStringList>{{"g", "h"}};
        QTest::newRow("digits") << "digits *" << false << QList<QStringList>{{"0–9", "*"}};
        QTest::newRow("backspace") << "mod+shift+backspace" << true << QList<QStringList>{{"⌘", "⇧", "⌫"}};
        QTest::newRow("bracket") << "[" << false << QList<QStringList>{{"["}};
        // Here the plus is the key itself and not a separator; splitting on it blindly would leave
        // no cap.
        QTest::newRow("plus alone") << "+" << false << QList<QStringList>{{"+"}};
        QTest::newRow("named keys") << "enter escape arrowup arrowdown arrowleft arrowright delete tab home end space"
                                    << false
                                    << QList<QStringList>{{"↵", "Esc", "↑", "↓", "←", "→", "Del", "Tab", "Home",
                                                           "End", "Space"}};
        // Function keys are shown in capitals, while single letters such as i and k keep their
        // case.
        QTest::newRow("function key") << "f5" << false << QList<QStringList>{{"F5"}};
    }
    void keyCaps()
    {
        QFETCH(QString, keys);
        QFETCH(bool, mac);
        QFETCH(QList<QStringList>, caps);
        // The slot has the same name as the function it tests and would hide it, hence the
        // namespace in front.
        QCOMPARE(tillora::keyCaps(keys, mac), caps);
    }

    // Each scope's heading tile; the sale screen's three scopes share the cart.
    void helpSectionTiles_data()
    {
        QTest::addColumn<QString>("scope");
        // QTest wants the streamed type to match the column's exactly, so each icon constant is
        // cast to uint.
        QTest::addColumn<uint>("icon");
        QTest::newRow("global") << "global" << uint(icons::kCommand);
        QTest::newRow("nav") << "nav" << uint(icons::kCompass);
        QTest::newRow("posCart") << "posCart" << uint(icons::kShoppingCart);
        QTest::newRow("payment") << "payment" << uint(icons::kCreditCard);
        QTest::newRow("lists") << "lists" << uint(icons::kKeyboard);
    }
    void helpSectionTiles()
    {
        QFETCH(QString, scope);
        QFETCH(uint, icon);
        QCOMPARE(uint(shortcutSectionTile(scope).icon), icon);
    }

    void helpSections_data()
    {
        QTest::addColumn<bool>("forPos");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("scopes");
        // The order counts, since the lists are compared whole. All three markets expect the same
        // six scopes; what the market changes is the tender rows inside posActions.
        const QStringList pos{"posSearch", "posCart", "posActions", "payment", "global", "nav"};
        QTest::newRow("sale screen, Bangladesh") << true << "BD" << pos;
        QTest::newRow("sale screen, Saudi Arabia") << true << "SA" << pos;
        QTest::newRow("sale screen, unknown market") << true << "" << pos;
        QTest::newRow("elsewhere") << false << "BD" << QStringList{"global", "nav", "lists"};
    }
    // Quick-tender rows follow the market's quick-pay tenders and name them.
    void helpSections()
    {
        QFETCH(bool, forPos);
        QFETCH(QString, country);
        QFETCH(QStringList, scopes);
        // The empty country of the "unknown market" row becomes no market at all, not a market
        // with an empty code.
        const std::optional<QString> market = country.isEmpty() ? std::nullopt : std::optional<QString>(country);
        const QList<ShortcutHelpSection> sections = shortcutHelpSections(forPos, market);
        QStringList got;
        for (const ShortcutHelpSection &section : sections)
            got.append(section.scope);
        QCOMPARE(got, scopes);
        const QStringList quick = tendersFor(market, TenderContext::quickPay);
        for (const ShortcutHelpSection &section : sections) {
            // Each of the four cases has a nav section, and it has 11 rows whatever the screen or
            // market. A navigation shortcut added or removed changes this number.
            if (section.scope == QLatin1String("nav"))
                QCOMPARE(section.rows.size(), 11);
            if (section.scope != QLatin1String("posActions"))
                continue;
            int tenderRows = 0;
            for (const ShortcutHelpRow &row : section.rows) {
                if (row.keys == QLatin1String("f1") || row.keys == QLatin1String("f2") || row.keys == QLatin1String("f3")) {
                    // The count so far is also the index into the tenders, so rows pair with
                    // tenders by their order of appearance: the first of the f1 to f3 rows must
                    // name the first quick tender.
                    const QString name = m_translator.text(tenderLabelKey(quick.at(tenderRows)));
                    QCOMPARE(row.label, QStringLiteral("Pay with ") + name);
                    ++tenderRows;
                }
            }
            // Three keys are the upper limit: a market with two quick tenders gets two rows, one
            // with five still gets three.
            QCOMPARE(tenderRows, std::min(3, int(quick.size())));
        }
    }

    // An empty box lists every visible page and every permitted action; a letter narrows them
    // by their labels and searches nothing.
    void pagesAndActionsByLabel()
    {
        PaletteRig rig;
        rig.roles = {QStringLiteral("CASHIER")};
        rig.palette.setQuery(QString());
        QCOMPARE(rig.groupKeys(), (QStringList{"palette.pages", "palette.actions"}));
        QVERIFY(rig.titlesOf("palette.pages").contains("Home"));
        QVERIFY(!rig.titlesOf("palette.pages").contains("Settings"));
        QVERIFY(!rig.titlesOf("palette.actions").contains("New product"));

        // The spaces and capitals must not matter: trimmed and compared without case, the text
        // matches "Customers" and "New customer".
        rig.palette.setQuery(QStringLiteral(" CUST "));
        QCOMPARE(rig.titlesOf("palette.pages"), QStringList{"Customers"});
        QCOMPARE(rig.titlesOf("palette.actions"), QStringList{"New customer"});
        rig.timers.advance(std::chrono::milliseconds(1000));
        rig.palette.setQuery(QStringLiteral("c"));
        rig.timers.advance(std::chrono::milliseconds(1000));
        // Both single searches stem from "CUST". The lone "c" added none, though the clock moved
        // on another second.
        QVERIFY(rig.productQueries.size() == 1 && rig.customerQueries.size() == 1);

        rig.palette.setQuery(QStringLiteral("zzzz"));
        // "zzzz" is long enough to search products, so its answer has to come back empty before
        // the palette can count as having no rows. The customer search never starts, as the clock
        // is not moved again.
        for (auto &answer : rig.productAnswers)
            answer.complete({});
        QTRY_VERIFY(rig.palette.isEmpty());
        QCOMPARE(rig.palette.count(), 0);
    }

    // Products per change, applied only for the current text; customers once, 300 ms after the
    // last change; a shorter text forgets the last customer query.
    void productsAndCustomers()
    {
        PaletteRig rig;
        rig.palette.setQuery(QStringLiteral("ab"));
        rig.timers.advance(std::chrono::milliseconds(200));
        rig.palette.setQuery(QStringLiteral("abc"));
        QCOMPARE(rig.productQueries, (QStringList{"ab", "abc"}));
        // On the rig's clock this is 499 ms. The wait begun by "ab" would have ended at 300, so
        // the change at 200 must have started it anew; one more millisecond makes it 300 since
        // "abc".
        rig.timers.advance(std::chrono::milliseconds(299));
        QVERIFY(rig.customerQueries.isEmpty());
        rig.timers.advance(std::chrono::milliseconds(1));
        QCOMPARE(rig.customerQueries, QStringList{"abc"});

        // This answers "ab" while the box holds "abc", so "Stale" must not show up among the
        // products below.
        rig.productAnswers[0].complete({makeProduct("p1", "Stale")});
        rig.productAnswers[1].complete({makeProduct("a/b", "Abc rice")});
        rig.customerAnswers[0].complete({makeCustomer("c1", "Abc Rahman")});
        QTRY_COMPARE(rig.titlesOf("palette.customers"), QStringList{"Abc Rahman"});
        QTRY_COMPARE(rig.titlesOf("palette.products"), QStringList{"Abc rice"});
        QCOMPARE(rig.groupKeys().first(), QStringLiteral("palette.products"));

        // Picking a product goes to its edit page, its id as one segment, after closing.
        QSignalSpy closed(&rig.palette, &CommandPaletteState::closeRequested);
        QStringList seenAtClose;
        // Runs inside the emit and copies the visits made so far. An empty copy, together with
        // exactly one close, shows that closing came before navigating.
        connect(&rig.palette, &CommandPaletteState::closeRequested, this,
                [&] { seenAtClose = rig.navigator.visited; });
        rig.palette.activate();
        rig.palette.activate();
        QCOMPARE(closed.count(), 1);
        QVERIFY(seenAtClose.isEmpty());
        // The slash in the id is escaped as %2F; left as it is, "a/b" would become two path
        // segments.
        QCOMPARE(rig.navigator.visited, QStringList{"/products/a%2Fb/edit"});
    }

    void sameTextAgainSearchesAgain()
    {
        PaletteRig rig;
        rig.palette.setQuery(QStringLiteral("ra"));
        rig.timers.advance(std::chrono::milliseconds(300));
        rig.palette.setQuery(QStringLiteral("ra "));
        rig.timers.advance(std::chrono::milliseconds(300));
        QCOMPARE(rig.customerQueries, QStringList{"ra"}); // the same trimmed text once
        rig.palette.setQuery(QStringLiteral("r"));
        rig.palette.setQuery(QStringLiteral("ra"));
        rig.timers.advance(std::chrono::milliseconds(300));
        QCOMPARE(rig.customerQueries, (QStringList{"ra", "ra"}));
        // An answer for a text no longer in the box is dropped.
        rig.palette.setQuery(QStringLiteral("rab"));
        rig.customerAnswers[1].complete({makeCustomer("c1", "Rafi")});
        // Gives the dropped answer time to arrive; checked at once, the list would be empty simply
        // because nothing had run yet.
        QTest::qWait(10);
        QVERIFY(rig.titlesOf("palette.customers").isEmpty());
    }

    void noCustomerSearchWithoutAccess()
    {
        PaletteRig rig;
        rig.roles = {QStringLiteral("STOCK_MANAGER")};
        rig.palette.setQuery(QStringLiteral("rahim"));
        // The text is long enough and the wait long over, so only the role can hold the search
        // back.
        rig.timers.advance(std::chrono::milliseconds(1000));
        QVERIFY(rig.customerQueries.isEmpty());
        QVERIFY(!rig.titlesOf("palette.actions").contains("New customer"));
    }

    // Up and Down clamp; every change of the text goes back to the first row; nothing to pick
    // without rows.
    void keys()
    {
        PaletteRig rig;
        rig.palette.setQuery(QString());
        const int total = rig.palette.count();
        QVERIFY(total > 3);
        rig.palette.moveUp();
        QCOMPARE(rig.palette.selected(), 0);
        // From row 0, total - 1 steps reach the last row; the remaining four must neither wrap
        // round nor run past it.
        for (int i = 0; i < total + 3; ++i)
            rig.palette.moveDown();
        QCOMPARE(rig.palette.selected(), total - 1);
        rig.palette.setQuery(QStringLiteral("s"));
        QCOMPARE(rig.palette.selected(), 0);
        rig.palette.moveDown();
        rig.palette.activate();
        // Counts visits without naming the place, so the rows for "s" may change their order.
        QCOMPARE(rig.navigator.visited.size(), 1);

        PaletteRig none;
        // One letter starts no search and "q" matches no label, so the palette is empty at once. A
        // new page or action that matches it would break this part.
        none.palette.setQuery(QStringLiteral("q"));
        QVERIFY(none.palette.isEmpty());
        none.palette.moveDown();
        none.palette.moveUp();
        // Selected is 0 even without rows, so activate() cannot take it as proof that there is
        // something to pick.
        QCOMPARE(none.palette.selected(), 0);
        QSignalSpy closed(&none.palette, &CommandPaletteState::closeRequested);
        none.palette.activate();
        QCOMPARE(closed.count(), 0);
        QVERIFY(none.navigator.visited.isEmpty());
    }

    // A dismissed palette never runs a pending customer search.
    void dismissalDropsThePendingSearch()
    {
        PaletteRig rig;
        rig.palette.setQuery(QStringLiteral("rahim"));
        // The palette itself lives on while the clock moves, so it is this call, not destruction,
        // that has to cancel the wait.
        rig.palette.dismissed();
        rig.timers.advance(std::chrono::milliseconds(1000));
        QVERIFY(rig.customerQueries.isEmpty());
    }
};

QTEST_MAIN(TestCommandPalette)
#include "test_command_palette.moc"
