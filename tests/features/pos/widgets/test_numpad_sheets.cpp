// The counter's numpad sheets without their views: the loose-good numpad's entry, line limit
// and presets, the quick sale entry and note, the quick expense entry, category and its
// single-flight save (online double and the real outbox offline), and dialog or sheet by width.
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform_fakes.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/app_toast.h"
#include "features/pos/screens/pos_screen_presenter.h"
#include "features/pos/widgets/numpad_state.h"
#include "features/pos/widgets/quick_expense_state.h"
#include "features/pos/widgets/quick_sale_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds a press with no modifiers held. The text stays empty for keys the sheets know by their
// code alone, such as Enter, Escape, Delete and Backspace; digits, the point and letters pass
// theirs along.
QKeyEvent keyPress(int key, const QString &text = {})
{
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text);
}

ExpenseCategory category(const QString &id, bool archived = false)
{
    ExpenseCategory c;
    c.id = id;
    c.name = "Category " + id;
    c.isArchived = archived;
    return c;
}

// The expenses state as the sheet sees it: categories the test sets, and a save the test
// answers (or, given a submitter, one that goes to the outbox as the expenses state does).
class FakeExpenseBackend final : public QuickExpenseBackend {
public:
    // Change it through set(): assigning here directly alters what categories() returns but emits
    // nothing, so the sheet would not hear of it.
    QList<ExpenseCategory> list;
    QList<QStringList> calls; // categoryId, amount, date, fallback
    // Decides how a save without a submitter ends: unset, it succeeds at once; set, it stays
    // pending until the test completes it. That pending state is what lets a test act while a save
    // is running.
    std::optional<Completer<QuickExpenseSaveResult>> held;
    // Not owned, and it wins over held when both are set. It has to outlive any save still running
    // through it.
    SaleSubmitter *submitter = nullptr;

    QList<ExpenseCategory> categories() const override { return list; }
    // Stores the list before emitting, so a listener that calls categories() from the signal
    // already reads the new one.
    void set(QList<ExpenseCategory> categories)
    {
        list = std::move(categories);
        emit changed();
    }
    // The arguments are taken by value because this is a coroutine: its frame keeps them across
    // the awaits, after the caller's own strings may be gone.
    QCoro::Task<QuickExpenseSaveResult> createExpense(QString categoryId, double amount, QString expenseDate,
                                                      QString fallbackError) override
    {
        // Recorded before any await, so a save counts even while it is unanswered. QString::number
        // keeps six significant digits: 12 reads "12", but 9999999 would read "1e+07", so compare
        // this text only for small amounts.
        calls.append({categoryId, QString::number(amount), expenseDate, fallbackError});
        if (submitter) {
            OrderedJson payload;
            payload.insert("categoryId", categoryId);
            payload.insert("amount", amount);
            payload.insert("expenseDate", expenseDate);
            QCoro::Task<WriteSubmitResult> submit = submitter->submitExpense(payload, QStringLiteral("st-demo-main"), amount);
            const WriteSubmitResult result = co_await std::move(submit);
            // No error text means success to the sheet; queued tells it whether the write went to
            // the outbox instead of the server.
            co_return QuickExpenseSaveResult{std::nullopt, result.queued};
        }
        if (held) {
            // The frame waits on its own copy, which shares its state with the original:
            // completing held from the test resumes this await, and resetting or replacing held
            // later does not pull the completer from under it.
            const Completer<QuickExpenseSaveResult> answer = *held;
            co_return co_await answer;
        }
        co_return QuickExpenseSaveResult{};
    }
};

} // namespace

// Each test builds its own state object and drives it by presses or key events, so no entry
// carries over between rows. Only the translator is shared, and it has to live as long as the
// tests do because the application keeps a pointer to it.
class TestNumpadSheets : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

    // What the sheet told the user, in order. The hooks write here by reference, so declare it
    // before the sheet it serves: locals are destroyed in reverse, and the sheet then goes first.
    struct Feedback {
        QStringList sounds, successes, errors;
    };

    // Builds a sheet that owns its backend and hands the test a plain pointer to that same
    // backend. The pointer is good only while the returned sheet lives. The time zone given here
    // is the one the expense date is written in.
    std::unique_ptr<QuickExpenseState> expenseSheet(FakeExpenseBackend *&backend, Feedback &feedback)
    {
        auto owned = std::make_unique<FakeExpenseBackend>();
        // Taken before the move below, after which owned is null.
        backend = owned.get();
        QuickExpenseState::Hooks hooks;
        hooks.playSound = [&feedback](const QString &s) { feedback.sounds.append(s); };
        hooks.successToast = [&feedback](const QString &s) { feedback.successes.append(s); };
        hooks.errorToast = [&feedback](const QString &s) { feedback.errors.append(s); };
        return std::make_unique<QuickExpenseState>(std::move(owned), QStringLiteral("Asia/Dhaka"), QStringLiteral("en"),
                                                   hooks, false);
    }

private slots:
    // Runs once before all tests. The expected labels and toasts, such as "Add to cart" or
    // "Expense saved", are the English texts, so without the translator those comparisons would
    // fail.
    void initTestCase()
    {
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    void numpadEntry_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("capHit");
        QTest::addColumn<double>("quantity");
        QTest::newRow("a leading zero is replaced") << "qty" << 40.0 << QStringList{"0", "5"} << "5" << false << 5.0;
        QTest::newRow("one point") << "qty" << 40.0 << QStringList{"1", ".", ".", "5"} << "1.5" << false << 1.5;
        QTest::newRow("the point alone is 0") << "qty" << 40.0 << QStringList{"."} << "." << false << 0.0;
        QTest::newRow("empty is 0") << "qty" << 40.0 << QStringList{} << "" << false << 0.0;
        // 10000 itself is allowed. The next digit would make 100001, so it is refused, the entry
        // stays as it was and the cap flag is raised.
        QTest::newRow("qty cap refuses the digit")
            << "qty" << 40.0 << QStringList{"1", "0", "0", "0", "0", "1"} << "10000" << true << 10000.0;
        // Stepping back shortens 10000 to 1000 and also drops the flag the refused digit had
        // raised.
        QTest::newRow("back clears the cap") << "qty" << 40.0 << QStringList{"1", "0", "0", "0", "0", "1", "BACK"}
                                             << "1000" << false << 1000.0;
        QTest::newRow("clear") << "qty" << 40.0 << QStringList{"7", "CLEAR"} << "" << false << 0.0;
        // In amount mode the quantity is the amount over the price: 100 / 40 = 2.5.
        QTest::newRow("amount in quantity") << "amount" << 40.0 << QStringList{"1", "0", "0"} << "100" << false << 2.5;
        // The cap applies to the quantity, not to the money: 400000 / 40 is exactly 10000 and
        // passes, while one more digit gives 4000001 / 40, about 100000, and is refused.
        QTest::newRow("amount cap by quantity")
            << "amount" << 40.0 << QStringList{"4", "0", "0", "0", "0", "0", "1"} << "400000" << true << 10000.0;
        // Without a price there is nothing to divide by: the quantity stays 0, so the cap is never
        // reached and confirming does nothing.
        QTest::newRow("price 0: digits go in, nothing to confirm")
            << "amount" << 0.0 << QStringList{"9", "9", "9", "9", "9", "9"} << "999999" << false << 0.0;
        QTest::newRow("negative price is no price") << "amount" << -5.0 << QStringList{"5"} << "5" << false << 0.0;
    }

    void numpadEntry()
    {
        QFETCH(QString, mode);
        QFETCH(double, unitPrice);
        QFETCH(QStringList, keys);
        QFETCH(QString, entry);
        QFETCH(bool, capHit);
        QFETCH(double, quantity);
        // The stock is 50, yet rows reaching 10000 are still expected to be valid: stock does not
        // limit the entry.
        NumpadState numpad({"Lentils", "kg", 50, unitPrice, std::nullopt, "en"}, false);
        numpad.selectMode(mode);
        for (const QString &key : keys)
            numpad.press(key);
        QCOMPARE(numpad.entry(), entry);
        QCOMPARE(numpad.capHit(), capHit);
        QCOMPARE(numpad.calculatedQty(), quantity);
        QCOMPARE(numpad.isValid(), quantity > 0);
        // Called for invalid entries too: it must then leave the numpad open, which the next check
        // verifies.
        numpad.confirm();
        QCOMPARE(numpad.isFinished(), quantity > 0);
        // The outer optional says whether the numpad has finished, the inner one what it answered.
        // Dereferencing is allowed only once it has finished, hence the condition.
        if (quantity > 0)
            QCOMPARE(*numpad.result().value(), std::optional<double>(quantity));
    }

    void numpadFiguresPresetsAndKeys()
    {
        NumpadState numpad({"Lentils", "kg", 3, 40, std::nullopt, "en"}, false);
        numpad.selectMode("amount");
        for (const char *key : {"1", "0", "0"})
            numpad.press(key);
        // 100 / 40 = 2.5, written with three decimals for kilograms.
        QCOMPARE(numpad.secondaryText(), QStringLiteral("≈ 2.500 kg"));
        QVERIFY(!numpad.exceedsStock());
        numpad.press("0"); // 1000 / 40 = 25 kg of 3: a warning only
        QVERIFY(numpad.exceedsStock());
        QVERIFY(numpad.isValid());
        numpad.selectMode("qty"); // a mode switch empties the entry
        QCOMPARE(numpad.entry(), QString());
        QCOMPARE(numpad.confirmLabel(), QStringLiteral("Add to cart"));
        QCOMPARE(numpad.presetLabels().first(), QStringLiteral("250 g"));

        // Keys: digits and ".", Backspace and Delete step back, others pass on.
        QVERIFY(numpad.handleKey(keyPress(Qt::Key_2, "2")));
        QVERIFY(numpad.handleKey(keyPress(Qt::Key_Period, ".")));
        QVERIFY(numpad.handleKey(keyPress(Qt::Key_5, "5")));
        QVERIFY(numpad.handleKey(keyPress(Qt::Key_Delete)));
        QVERIFY(numpad.handleKey(keyPress(Qt::Key_Backspace)));
        // A letter is not consumed and leaves the entry alone. The accepted keys take it from
        // "2.5" to "2." with Delete and to "2" with Backspace.
        QVERIFY(!numpad.handleKey(keyPress(Qt::Key_A, "a")));
        QCOMPARE(numpad.entry(), QStringLiteral("2"));
        QVERIFY(numpad.handleKey(keyPress(Qt::Key_Enter))); // the keypad's Enter confirms too
        QCOMPARE(numpad.result().value(), std::optional<std::optional<double>>(2.0));

        // A preset confirms at once, whatever the entry.
        NumpadState preset({"Lentils", "kg", 3, 40, std::nullopt, "en"}, false);
        preset.press("7");
        // 250 g of a good sold by the kilogram answers 0.25; the 7 typed before is ignored.
        preset.selectPreset(0);
        QCOMPARE(preset.result().value(), std::optional<std::optional<double>>(0.25));

        // In Bengali every figure is written in its digits; the entry is kept in Latin ones.
        NumpadState bengali({"Lentils", "kg", 3, 40, std::nullopt, "bn"}, false);
        bengali.press("1");
        bengali.press(".");
        bengali.press("5");
        QCOMPARE(bengali.entry(), QStringLiteral("1.5"));
        QCOMPARE(bengali.displayText(), QStringLiteral("১.৫"));
        QVERIFY(bengali.presetLabels().first().startsWith(QStringLiteral("২৫০")));
        // Of the figures passed in, 3 and 40, only the stock contains a 3, so this digit shows
        // that the stock is written in Bengali too.
        QVERIFY(bengali.priceLine().contains(QStringLiteral("৩")));
        // The switch drops the 1.5 typed so far, so the keys below make 80, and 80 / 40 = 2.000.
        bengali.selectMode("amount");
        bengali.press("8");
        bengali.press("0");
        QVERIFY(bengali.secondaryText().startsWith(QStringLiteral("≈ ২.০০০")));

        NumpadState escaped({"Lentils", "kg", 3, 40, std::nullopt, "en"}, false);
        escaped.press("7");
        QVERIFY(escaped.handleKey(keyPress(Qt::Key_Escape)));
        // Finished without a quantity: the outer optional is set, the inner one empty.
        // std::in_place is needed, as a bare std::nullopt would build an empty outer optional,
        // which means still open.
        QCOMPARE(escaped.result().value(), std::optional<std::optional<double>>(std::in_place, std::nullopt));
    }

    void numpadEditsALine_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("entry");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("decimal") << 2.5 << "2.5";
        QTest::newRow("three decimals") << 0.125 << "0.125";
    }

    // A quantity passed in turns the numpad into an edit of an existing line: the entry starts
    // with that quantity, without trailing zeros, and the confirm label and the presets' heading
    // change.
    void numpadEditsALine()
    {
        QFETCH(double, quantity);
        QFETCH(QString, entry);
        NumpadState numpad({"Lentils", "kg", 10, 40, quantity, "en"}, false);
        QCOMPARE(numpad.entry(), entry);
        QVERIFY(numpad.confirmLabel().startsWith(QStringLiteral("Update quantity · ")));
        QCOMPARE(numpad.presetsHeading(), QStringLiteral("Quick set"));
    }

    void quickSaleEntry_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("valid");
        QTest::newRow("leading zero replaced") << QStringList{"0", "7"} << "7" << true;
        QTest::newRow("second point ignored") << QStringList{"1", ".", ".", "5"} << "1.5" << true;
        QTest::newRow("point alone") << QStringList{"."} << "." << false;
        QTest::newRow("zero") << QStringList{"0"} << "0" << false;
        QTest::newRow("empty") << QStringList{} << "" << false;
        QTest::newRow("the largest amount") << QStringList{"9", "9", "9", "9", "9", "9", "9"} << "9999999" << true;
        // Unlike the loose-good numpad, which refuses the digit, this entry takes it and turns
        // invalid: 10000000 stays on display but cannot be confirmed.
        QTest::newRow("above it") << QStringList{"1", "0", "0", "0", "0", "0", "0", "0"} << "10000000" << false;
        QTest::newRow("back on empty") << QStringList{"BACK"} << "" << false;
    }

    void quickSaleEntry()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, entry);
        QFETCH(bool, valid);
        QuickSaleState sheet("en", false);
        for (const QString &key : keys)
            sheet.press(key);
        QCOMPARE(sheet.entry(), entry);
        QCOMPARE(sheet.isValid(), valid);
        // The separator stands before the amount on the label, so it appears only when there is an
        // amount to confirm.
        QCOMPARE(sheet.confirmLabel().contains(QStringLiteral(" · ")), valid);
        sheet.confirm();
        QCOMPARE(sheet.isFinished(), valid);
    }

    void quickSaleNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QVariant>("answered");
        QTest::newRow("blank is none") << "   " << QVariant();
        QTest::newRow("trimmed") << "  rice bag " << QVariant("rice bag");
    }

    void quickSaleNote()
    {
        QFETCH(QString, note);
        QFETCH(QVariant, answered);
        QuickSaleState sheet("en", false);
        sheet.setNote(note);
        // While the note has the focus, typing is the note's: Enter does not confirm.
        sheet.setNoteFocused(true);
        QVERIFY(!sheet.handleKey(keyPress(Qt::Key_5, "5")));
        QVERIFY(!sheet.handleKey(keyPress(Qt::Key_Return)));
        QCOMPARE(sheet.entry(), QString());
        sheet.setNoteFocused(false);
        QVERIFY(sheet.handleKey(keyPress(Qt::Key_5, "5")));
        QVERIFY(sheet.handleKey(keyPress(Qt::Key_Return)));
        // Return has just finished the sheet, so the outer optional is set; the inner one would be
        // empty had it been cancelled.
        const std::optional<QuickSaleResult> result = *sheet.result().value();
        QVERIFY(result);
        QCOMPARE(result->amount, 5.0);
        // A missing note becomes an invalid QVariant, the same value the "blank is none" row
        // expects, so one comparison covers both cases.
        QCOMPARE(result->note ? QVariant(*result->note) : QVariant(), answered);

        QuickSaleState escaped("en", false);
        escaped.press("5");
        QVERIFY(escaped.handleKey(keyPress(Qt::Key_Escape)));
        QCOMPARE(escaped.result().value(), std::optional<std::optional<QuickSaleResult>>(std::in_place, std::nullopt));
    }

    void quickExpenseEntry_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("zeros then five") << QStringList{"0", "0", "5"} << "5" << true;
        QTest::newRow("zero point five") << QStringList{"0", ".", "5"} << "0.5" << true;
        QTest::newRow("leading point") << QStringList{".", "5"} << ".5" << true;
        QTest::newRow("second point") << QStringList{"1", ".", "."} << "1." << true;
        // The entry stops at two decimals: after "1.25" the 9 is dropped, and the amount stays
        // valid.
        QTest::newRow("a third decimal is refused") << QStringList{"1", ".", "2", "5", "9"} << "1.25" << true;
        QTest::newRow("back on empty") << QStringList{"BACK"} << "" << false;
        QTest::newRow("zero") << QStringList{"0"} << "0" << false;
        QTest::newRow("the largest amount") << QStringList{"9", "9", "9", "9", "9", "9", "9"} << "9999999" << true;
        QTest::newRow("above it") << QStringList{"9", "9", "9", "9", "9", "9", "9", "9"} << "99999999" << false;
    }

    void quickExpenseEntry()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        FakeExpenseBackend *backend = nullptr;
        Feedback feedback;
        auto sheet = expenseSheet(backend, feedback);
        // Validity needs a category as well as an amount. Setting one active category selects it,
        // so each row then depends on its keys alone.
        backend->set({category("c1")});
        for (const QString &key : keys)
            sheet->press(key);
        QCOMPARE(sheet->amountText(), text);
        QCOMPARE(sheet->isValid(), valid);
        sheet->handleKey(keyPress(Qt::Key_Return));
        // One call for a valid entry, none for an invalid one: Return must not reach the backend
        // with an amount the sheet rejects.
        QCOMPARE(backend->calls.size(), int(valid));
    }

    void quickExpenseCategories()
    {
        FakeExpenseBackend *backend = nullptr;
        Feedback feedback;
        auto sheet = expenseSheet(backend, feedback);
        sheet->press("5");
        QVERIFY(!sheet->isValid()); // no category yet
        backend->set({category("old", true), category("c1"), category("c2")});
        // The archived category comes first in the list but is skipped; the first active one is
        // selected.
        QCOMPARE(sheet->selectedCategoryId(), std::optional<QString>("c1"));
        QCOMPARE(sheet->activeCategories().size(), 2);
        sheet->selectCategory("old"); // archived ones are not offered
        QCOMPARE(sheet->selectedCategoryId(), std::optional<QString>("c1"));
        sheet->selectCategory("c2");
        backend->set({category("c1"), category("c2"), category("c3")}); // the user's choice stays
        QCOMPARE(sheet->selectedCategoryId(), std::optional<QString>("c2"));
    }

    void quickExpenseSavesOnce()
    {
        FakeExpenseBackend *backend = nullptr;
        Feedback feedback;
        auto sheet = expenseSheet(backend, feedback);
        backend->set({category("c1")});
        // Keeps the first save unanswered, so the Enter and the save() that follow arrive while it
        // is still running.
        backend->held = Completer<QuickExpenseSaveResult>();
        // 04:00 UTC is 10:00 in Dhaka, the hour expected in the recorded date below.
        ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(4, 0), Qt::UTC));
        sheet->press("1");
        sheet->press("2");
        QVERIFY(sheet->handleKey(keyPress(Qt::Key_Return)));
        // The key is still consumed while saving, though it starts no second save.
        QVERIFY(sheet->handleKey(keyPress(Qt::Key_Enter)));
        sheet->save();
        QTRY_COMPARE(backend->calls.size(), 1);
        QVERIFY(sheet->isSaving());
        QVERIFY(!sheet->canSave());
        // Dhaka is UTC+6: the shop's wall clock, written with "Z".
        QCOMPARE(backend->calls[0], (QStringList{"c1", "12", "2026-01-15T10:00:00.000Z", "Could not save the expense"}));

        // An error keeps the sheet open with its input.
        backend->held->complete(QuickExpenseSaveResult{QStringLiteral("Server says no"), false});
        QTRY_VERIFY(!sheet->isSaving());
        QCOMPARE(feedback.errors, QStringList{"Server says no"});
        QVERIFY(!sheet->isFinished());
        QCOMPARE(sheet->amountText(), QStringLiteral("12"));
        QCOMPARE(sheet->selectedCategoryId(), std::optional<QString>("c1"));

        // Then it saves: sound, toast, true.
        backend->held.reset();
        sheet->save();
        QTRY_VERIFY(sheet->isFinished());
        QCOMPARE(sheet->result().value(), std::optional<std::optional<bool>>(true));
        QCOMPARE(feedback.sounds, QStringList{"success"});
        QCOMPARE(feedback.successes, QStringList{"Expense saved"});

        // A result arriving after close is dropped.
        FakeExpenseBackend *late = nullptr;
        Feedback lateFeedback;
        auto closing = expenseSheet(late, lateFeedback);
        late->set({category("c1")});
        late->held = Completer<QuickExpenseSaveResult>();
        closing->press("3");
        closing->save();
        QTRY_COMPARE(late->calls.size(), 1);
        // Escape closes the sheet while the save is pending, and that settles the result. The
        // answer completed next must neither replace it nor show a toast.
        QVERIFY(closing->handleKey(keyPress(Qt::Key_Escape)));
        late->held->complete(QuickExpenseSaveResult{});
        // Runs the event loop for a moment, so a wrongly delivered answer would have time to show
        // up before the checks.
        QTest::qWait(20);
        QCOMPARE(closing->result().value(), std::optional<std::optional<bool>>(std::in_place, std::nullopt));
        QVERIFY(lateFeedback.successes.isEmpty());
    }

    void quickExpenseOfflineGoesToTheOutboxOnce()
    {
        TempDataDir dir;
        AppDatabase db(dir.file("pos.sqlite"));
        FakeBackend backend;
        // The server really runs although the device is offline: a request sent by mistake would
        // be answered and counted, instead of failing unnoticed.
        QVERIFY(backend.start());
        const std::shared_ptr<DemoWrites> writes = seedDemoWrites(backend);
        HttpClient client{QUrl(backend.baseUrl())};
        ManualTimers timers;
        FakeConnectivityMonitor connectivity;
        // Set before the engine is built, so it is offline from the start and has no online moment
        // in which to send.
        connectivity.set({ConnectivityResult::None});
        FakeAppLifecycle lifecycle;
        SyncEngine engine(db, client, connectivity, lifecycle, timers);
        SaleSubmitter submitter(db, engine);

        FakeExpenseBackend *expenses = nullptr;
        Feedback feedback;
        auto sheet = expenseSheet(expenses, feedback);
        // From here createExpense goes through the real submitter and its outbox. The submitter is
        // declared before the sheet, so it outlives the backend that points to it.
        expenses->submitter = &submitter;
        expenses->set({category("c1")});
        sheet->press("4");
        sheet->press("5");
        sheet->handleKey(keyPress(Qt::Key_Return));
        sheet->handleKey(keyPress(Qt::Key_Return));
        QTRY_VERIFY(sheet->isFinished());
        QCOMPARE(sheet->result().value(), std::optional<std::optional<bool>>(true));
        const QList<OutboxData> rows = awaitTask(db.pendingSales());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].endpoint, QStringLiteral("/expenses"));
        const QJsonObject payload = QJsonDocument::fromJson(rows[0].payloadJson.toUtf8()).object();
        QCOMPARE(payload.value("amount").toDouble(), 45.0);
        // The fake's payload holds only category, amount and date, so this id was added on the way
        // into the outbox.
        QVERIFY(!payload.value("offlineSyncId").toString().isEmpty());
        QCOMPARE(writes->count(), 0);
    }

    void dialogFrom640_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("639: sheet") << 639 << false;
        QTest::newRow("640: dialog") << 640 << true;
    }

    // Opens the real numpad popup in a window just below and exactly at the breakpoint. The QML
    // file loaded only provides a root object for the presenter to open it from.
    void dialogFrom640()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        QStringList errors;
        auto view = loadModuleView("features/pos/widgets/QtyDraftPill.qml", &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(width, 800);
        view->show();
        QmlPosScreenPresenter presenter(view->rootObject());
        // The task stays pending while the popup is open, so it is kept and awaited at the end,
        // once the popup has been closed.
        QCoro::Task<std::optional<double>> task = presenter.showNumpad({"Lentils", "kg", 10, 40, std::nullopt});
        QObject *popup = nullptr;
        // The macro repeats the whole expression, so the lookup runs again on each try until the
        // popup exists.
        QTRY_VERIFY((popup = view->findChild<QObject *>("smartNumpad")) != nullptr);
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(popup->property("asDialog").toBool(), dialog);
        const double popupWidth = popup->property("width").toDouble();
        // The dialog has a fixed width of 380; the sheet spans the window, 639 here.
        QCOMPARE(popupWidth, dialog ? 380.0 : double(width));
        // Every quick amount lies inside the sheet (they wrap, none runs past its edge).
        QQuickItem *presets = nullptr;
        QTRY_VERIFY((presets = view->findChild<QQuickItem *>("numpadPresets")) != nullptr);
        // Positions mean nothing before the first layout pass, so wait until the row has a width.
        QTRY_VERIFY(presets->width() > 0);
        int chips = 0;
        for (QQuickItem *chip : presets->childItems()) {
            // The row's children may include items that are not chips, such as a Repeater; the
            // name picks out the chips.
            if (!chip->objectName().startsWith(QLatin1String("numpadPreset_")))
                continue;
            ++chips;
            // Half a pixel is allowed for fractional layout positions.
            QVERIFY2(chip->x() >= 0 && chip->x() + chip->width() <= presets->width() + 0.5,
                     qPrintable(chip->objectName()));
        }
        // Without this the loop would pass on an empty row, having checked nothing.
        QVERIFY(chips > 0);
        QMetaObject::invokeMethod(popup, "close");
        // Closing without a confirmed quantity answers nullopt, which also shows that the waiting
        // task is released.
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
    }
};

// Supplies main() with the application object that the key events and windows need. The moc
// include after it is required because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(TestNumpadSheets)
#include "test_numpad_sheets.moc"
