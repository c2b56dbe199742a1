// The bulk-edit board over a real product cache and the fake back-end, through a small board
// whose drafts are selling prices: a save clears what it sent and patches the local catalogue, a
// failed save keeps every draft and says so, a draft edited while the save runs stays, the latest
// of overlapping fetches wins, and a disposed board is quiet.
#include "shelf_board.h"

#include <QSignalSpy>

using namespace board_test;

using Prices = QHash<QString, double>;

// Drives a small price board through editing, saving, searching and disposal, and checks its
// drafts, the cached products and the change signals along the way. A new rig with the shelf's
// products is made before a test and dropped after it. The tests that build a board first wait
// until it has stopped loading and saving, so that its opening load cannot mix with the step under
// test. Saves are coroutines: a test either awaits one to its end or holds it at a gate and edits
// drafts meanwhile.
class TestCatalogBoard : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> m_rig;

    std::unique_ptr<ShelfBoard> board() { return std::make_unique<ShelfBoard>(m_rig->catalogue(), *m_rig->timers); }
    // Returns false after five seconds, so a load or save that hangs fails the surrounding check
    // instead of blocking the run.
    static bool settled(const CatalogBoard &b)
    {
        return QTest::qWaitFor([&] { return !b.isLoading() && !b.isSaving(); }, 5000);
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->cache(shelf());
    }
    // Boards are locals of their tests, so they are gone before the rig whose catalogue and timers
    // they were built on.
    void cleanup() { m_rig.reset(); }

    void dropSentDrafts_data()
    {
        QTest::addColumn<Prices>("now");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QStringList>("left");
        const QHash<QString, double> sent{{"a", 1.0}, {"b", 2.0}};
        QTest::newRow("as sent: both go") << sent << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("edited meanwhile: it stays")
            << QHash<QString, double>{{"a", 1.5}, {"b", 2.0}} << QStringList{"b"} << QStringList{"a"};
        // Neither sent id is a draft any longer, so there is nothing to clear, and c stays because
        // it was not part of the save.
        QTest::newRow("withdrawn meanwhile, another typed")
            << QHash<QString, double>{{"c", 3.0}} << QStringList{} << QStringList{"c"};
    }
    void dropSentDrafts()
    {
        QFETCH(Prices, now);
        QFETCH(QStringList, cleared);
        QFETCH(QStringList, left);
        const QHash<QString, double> sent{{"a", 1.0}, {"b", 2.0}};
        // Changes now in place and returns the ids it removed. In the second row a was sent as 1.0
        // but is now 1.5, so b alone goes. Hash order is not fixed, hence the sorting before both
        // comparisons.
        QStringList got = CatalogBoard::dropSentDrafts(now, sent);
        got.sort();
        QCOMPARE(got, cleared);
        QStringList keys = now.keys();
        keys.sort();
        QCOMPARE(keys, left);
    }

    void saveClearsOrKeepsTheDrafts_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("saved") << false;
        QTest::newRow("failed") << true;
    }
    void saveClearsOrKeepsTheDrafts()
    {
        QFETCH(bool, fail);
        auto b = board();
        QVERIFY(settled(*b));
        b->failSend = fail;
        b->setDraft("a", 120);
        b->setDraft("c", 45);
        QSignalSpy changed(b.get(), &CatalogBoard::changed);

        const bool saved = awaitTask(b->save());
        QCOMPARE(saved, !fail);
        QCOMPARE(b->sent.size(), 1);
        QCOMPARE(b->sent.first().size(), 2);
        QVERIFY(!b->isSaving());
        QVERIFY(changed.size() >= 2); // saving on, saving off
        if (fail) {
            QCOMPARE(b->drafts.size(), 2);
            QVERIFY(b->hasChanges());
            QVERIFY(b->lastSaveCleared().isEmpty());
            QCOMPARE(m_rig->cached("a")->sellingPrice, 100.0);
            QVERIFY(m_rig->reported->anyContext(QStringLiteral("ShelfBoard.save")));
        } else {
            QVERIFY(b->drafts.isEmpty());
            QCOMPARE(b->lastSaveCleared(), (QStringList{"a", "c"}));
            // The counter sees the new prices at once, and so does the board's own list.
            QCOMPARE(m_rig->cached("a")->sellingPrice, 120.0);
            QCOMPARE(m_rig->cached("c")->sellingPrice, 45.0);
            QCOMPARE(b->listed.size(), 4);
        }
    }

    void aDraftEditedWhileTheSaveRunsStays()
    {
        auto b = board();
        QVERIFY(settled(*b));
        // Holds the send open until complete() is called, so the two edits below fall in the
        // middle of the save.
        b->gate = Completer<bool>();
        b->setDraft("a", 120);
        b->setDraft("c", 45);
        QCoro::Task<bool> saving = b->save();
        QTRY_VERIFY(b->isSaving());
        b->setDraft("a", 125);
        b->setDraft("d", 210);
        b->gate->complete(true);
        QVERIFY(awaitTask(std::move(saving)));
        // c still has the value that was sent. a went out as 120 and is now 125, and d was typed
        // after the send, so both remain for the next save.
        QCOMPARE(b->lastSaveCleared(), QStringList{"c"});
        QCOMPARE(b->drafts, (QHash<QString, double>{{"a", 125.0}, {"d", 210.0}}));
    }

    void theLatestFetchWins()
    {
        auto b = board();
        QVERIFY(settled(*b));
        b->setSearch(QStringLiteral("cola"));
        b->setSearch(QStringLiteral("dates"));
        QVERIFY(settled(*b));
        // Leaves time for a late answer to the first search, which would put the wrong products in
        // the list if it were taken.
        QTest::qWait(20);
        QCOMPARE(idsOf(b->listed), QStringList{"d"});
        QVERIFY(!b->error());
    }

    void aDisposedBoardIsQuiet()
    {
        auto b = board();
        QVERIFY(settled(*b));
        b->dispose();
        // Created after dispose(), so a signal from disposing itself would not be counted.
        QSignalSpy changed(b.get(), &CatalogBoard::changed);
        b->setDraft("a", 120);
        b->setSearch(QStringLiteral("cola"));
        QVERIFY(settled(*b));
        QCOMPARE(changed.size(), 0);
        QVERIFY(b->isDisposed());
    }
};

QTEST_MAIN(TestCatalogBoard)
#include "test_catalog_board.moc"
