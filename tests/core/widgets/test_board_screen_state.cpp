// A board screen's shared state over a small board: rows published by id (the id list, and with
// it the views' delegates, changes only when the list does), typed texts kept per key with a
// revision that rises only on a change, the floating save's state, the store switch (once per new
// store, and only while shown) and disposal.
#include "../offline/shelf_board.h"

#include "core/widgets/board_screen_state.h"

#include <QQuickItem>
#include <QSignalSpy>

using namespace board_test;

namespace {

// The smallest concrete screen: it turns the board's products into rows, opens the text calls to
// the tests and counts the calls to its two hooks.
class ShelfScreen : public BoardScreenState {
public:
    ShelfScreen(CachedProducts cached, TimerFactory &timers)
        : BoardScreenState(nullptr), board(std::make_unique<ShelfBoard>(std::move(cached), timers))
    {
        // The board is attached and connected before the first rebuild, which publishes what is
        // already listed; later changes arrive through the signal.
        attachBoard(board.get());
        connect(board.get(), &CatalogBoard::changed, this, [this] { rebuild(); });
        rebuild();
    }
    // Disposal has to start here, because once the base destructor runs the disposing() override
    // and the board are already gone.
    ~ShelfScreen() override { dispose(); }

    std::unique_ptr<ShelfBoard> board;
    int switches = 0;
    int disposals = 0;

    QString body() const override { return board->isLoading() ? QStringLiteral("loading") : QStringLiteral("rows"); }
    void type(const QString &key, const QString &text) { setText(key, text); }
    QString text(const QString &key) const { return textOf(key); }
    // Builds the full set of rows each time and leaves it to publishRows() to find out whether the
    // id list differs.
    void rebuild()
    {
        QStringList ids;
        QHash<QString, QVariantMap> byId;
        // as_const keeps the loop from detaching the shared list, which would copy it.
        for (const Product &p : std::as_const(board->listed)) {
            ids.append(p.id);
            byId.insert(p.id, QVariantMap{{"name", p.name}, {"draft", board->drafts.value(p.id)}});
        }
        publishRows(ids, byId);
    }

protected:
    void storeSwitched() override
    {
        ++switches;
        // The texts are cleared in place, so textsEdited() follows to report the change.
        texts().clear();
        textsEdited();
    }
    void disposing() override { ++disposals; }
};

} // namespace

class TestBoardScreenState : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> m_rig;

    // Returns a screen whose rows have loaded, waiting up to five seconds. QTRY macros can't be
    // used here, since they return without a value.
    std::unique_ptr<ShelfScreen> screen()
    {
        auto s = std::make_unique<ShelfScreen>(m_rig->catalogue(), *m_rig->timers);
        QTest::qWaitFor([&] { return s->body() == QLatin1String("rows"); }, 5000);
        return s;
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->cache(shelf());
    }
    // The screens borrow the rig's timers by reference. They are locals of the tests, so they are
    // gone before the rig is released.
    void cleanup() { m_rig.reset(); }

    void rowsArePublishedById()
    {
        auto s = screen();
        QCOMPARE(s->rowIds(), (QStringList{"a", "b", "c", "d"}));
        // The spies start after the first load, so they count only what the draft and the search
        // cause.
        QSignalSpy ids(s.get(), &BoardScreenState::rowIdsChanged);
        QSignalSpy rows(s.get(), &BoardScreenState::rowsChanged);
        const int revision = s->rowRevision();

        // A draft changes a row, not the list: the delegates stay, the row is read again.
        s->board->setDraft("b", 48);
        QCOMPARE(ids.size(), 0);
        QCOMPARE(rows.size(), 1);
        QVERIFY(s->rowRevision() > revision);
        QCOMPARE(s->rowFor("b").value("draft").toDouble(), 48.0);
        QVERIFY(s->hasChanges());

        s->setSearch(QStringLiteral("cola"));
        // The filtered list may arrive later, so the check is repeated until it holds or times
        // out.
        QTRY_COMPARE(s->rowIds(), QStringList{"c"});
        QVERIFY(ids.size() >= 1);
        QVERIFY(s->rowFor("a").isEmpty());
    }

    void typedTextsKeepTheirRevision_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("raised");
        QTest::newRow("one text") << QStringList{"12"} << 1;
        QTest::newRow("the same text again is no change") << QStringList{"12", "12"} << 1;
        // Clearing counts as a change: "12" and then an empty text raise the revision by two,
        // while "12" twice raises it by one.
        QTest::newRow("an empty text is a change too") << QStringList{"12", ""} << 2;
    }
    void typedTextsKeepTheirRevision()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, raised);
        auto s = screen();
        QSignalSpy texts(s.get(), &BoardScreenState::textsChanged);
        const int revision = s->textRevision();
        for (const QString &text : typed)
            s->type("a:sell", text);
        QCOMPARE(texts.size(), raised);
        QCOMPARE(s->textRevision(), revision + raised);
        QCOMPARE(s->text("a:sell"), typed.last());
        QCOMPARE(s->text("b:sell"), QString());
    }

    void theStoreSwitchRunsOncePerStoreWhileShown_data()
    {
        QTest::addColumn<bool>("withView");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("switches");
        QTest::newRow("shown") << true << true << 1;
        QTest::newRow("hidden view") << true << false << 0;
        // Without a view the screen does not count as shown, so the visible flag has no effect in
        // this row.
        QTest::newRow("no view") << false << true << 0;
    }
    void theStoreSwitchRunsOncePerStoreWhileShown()
    {
        QFETCH(bool, withView);
        QFETCH(bool, visible);
        QFETCH(int, switches);
        auto s = screen();
        QQuickItem view;
        view.setVisible(visible);
        if (withView)
            s->setView(&view);
        s->type("a:sell", "12");
        s->storeGenerationSeen(1);
        // The same generation again must not cause a second switch.
        s->storeGenerationSeen(1);
        QTest::qWait(0);
        QTRY_COMPARE(s->switches, switches);
        // In the rows that expect 0 the check above passes at once, so this wait gives a late or
        // repeated switch time to show up.
        QTest::qWait(10);
        QCOMPARE(s->switches, switches);
        QCOMPARE(s->text("a:sell"), switches ? QString() : QStringLiteral("12"));
        // The view is declared after the screen and destroyed before it, so it is detached while
        // it still exists.
        s->setView(nullptr);
    }

    void disposeStopsTheBoardOnce()
    {
        auto s = screen();
        s->type("a:sell", "12");
        s->dispose();
        // The second call must change nothing. The destructor calls dispose() once more, so
        // repeated calls have to be harmless.
        s->dispose();
        QCOMPARE(s->disposals, 1);
        QVERIFY(s->board->isDisposed());
        QCOMPARE(s->text("a:sell"), QString());
        QSignalSpy rows(s.get(), &BoardScreenState::rowsChanged);
        // The board object still exists and accepts the call, but the disposed screen must not
        // publish rows for it.
        s->board->setDraft("a", 120);
        QCOMPARE(rows.size(), 0);
        QCOMPARE(s->saving(), false);
    }
};

// The test creates a QQuickItem, so it runs with a GUI application and not just a core one.
QTEST_MAIN(TestBoardScreenState)
#include "test_board_screen_state.moc"
