// The expense form, the category picker, the category edit dialog and the manage-categories
// dialog: their rules as tables (amount filter, dates, dirty checks, the picker's filter) and
// their saves against the fake back-end, with the discard question answered by a double.
#include "api_fixture.h"
#include "await_task.h"
#include "expense_sheet_rig.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "list_screen_rig.h"
#include "view_rig.h"

#include "core/layout/back_chain.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/category_picker.h"
#include "features/expenses/widgets/expense_form_sheet.h"
#include "features/expenses/widgets/manage_categories.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Goes through fromJson with the JSON the fake back-end serves, so a test category is parsed the
// way a loaded one is. The colour is amber and the expense count 0.
ExpenseCategory category(const QString &id, const QString &name, bool archived = false)
{
    return ExpenseCategory::fromJson(categoryJson(id, name, archived));
}

// The id is always e-1 and the category cat-1, which is "Rent" in serveExpenseSheets(). A case
// that updates this expense therefore looks for its request under /expenses/e-1.
Expense expense(double amount, const QString &date, const QString &notes = QString())
{
    QJsonObject json{{"id", "e-1"}, {"categoryId", "cat-1"}, {"amount", amount}, {"expenseDate", date}};
    // Without notes the key is left out altogether, so the expense is parsed from JSON that has no
    // notes field.
    if (!notes.isEmpty())
        json.insert("notes", notes);
    return Expense::fromJson(json);
}

} // namespace

// Drives the state objects directly, with no view. init() gives each case a new shop at a fixed
// time; the case then overrides the answers it cares about, makes a provider, builds a state on
// it, and checks the requests sent, the toasts and the state's result. The toast stack and the
// confirmation presenter are shared by the whole process, so init() has to clear what the previous
// case left in them.
class TestExpenseForms : public QObject {
    Q_OBJECT

    ShopApiFixture m_server;
    std::unique_ptr<Preferences> m_prefs;
    // Held as a member so the translation lasts beyond initTestCase(). Without an installed
    // translator, translate() hands back the key itself and text() would compare keys instead of
    // English.
    std::unique_ptr<JsonTranslator> m_translator;
    // install() captures this object's address in the presenter, so it has to be a member and not
    // a local of initTestCase().
    DiscardQuestion m_discard;

    FakeBackend &backend() { return m_server.backend(); }
    // Needs init() to have run, as it uses the started server and dereferences m_prefs. The
    // categories arrive later through the event loop, so a case that depends on them waits for
    // categories() to fill before building its form.
    std::unique_ptr<ExpensesProvider> provider()
    {
        return std::make_unique<ExpensesProvider>(nullptr, kShopZone, nullptr, m_server.client(), *m_prefs);
    }
    // Newest first, as the stack shows them.
    QStringList toasts() const { return toastMessages(); }
    static QString text(const char *key) { return QCoreApplication::translate("tillora", key); }

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
        m_discard.install();
    }

    // The server starts first because the answers are registered on its back-end. An answer
    // registered later for the same method and path takes over, which is how single cases replace
    // these defaults.
    void init()
    {
        // 11:00 in the shop on 12 March 2025.
        QVERIFY(m_server.start(shopClock(2025, 3, 12, 11, 0)));
        m_prefs = std::make_unique<Preferences>();
        serveExpenseSheets(backend(), 0);
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
        m_discard.reset();
    }

    // The providers and forms are locals of the test functions, so they are already gone when the
    // server stops here.
    void cleanup() { m_server.stop(); }

    // ---- rules

    void amountFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<double>("amount");
        QTest::newRow("third decimal refused") << "12.345" << "12.34" << 12.34;
        // The text is cut at the first character that does not fit, and the rest is dropped.
        // Skipping just the comma would give "15", ten times the amount meant.
        QTest::newRow("comma stops it") << "1,5" << "1" << 1.0;
        QTest::newRow("letters") << "abc" << "" << 0.0;
        // The point has to survive although no digit follows yet, or 5.25 could not be typed one
        // key at a time.
        QTest::newRow("trailing point") << "5." << "5." << 5.0;
        QTest::newRow("point alone") << "." << "." << 0.0;
        QTest::newRow("empty") << "" << "" << 0.0;
        QTest::newRow("leading point") << ".5" << ".5" << 0.5;
        QTest::newRow("second point") << "1.2.3" << "1.2" << 1.2;
        // These are digits in Unicode too, so a check with QChar::isDigit() would let them
        // through. Just 0 to 9 count here.
        QTest::newRow("other digits") << QString::fromUtf8("১২") << "" << 0.0;
    }
    void amountFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(double, amount);
        QCOMPARE(filterExpenseAmount(typed), kept);
        // Gets the raw text and not the filtered one, so expenseAmountOf() has to cope with bad
        // input itself: "1,5" gives 1 and "." gives 0.
        QCOMPARE(expenseAmountOf(typed), amount);
    }

    void dayAndAmountTexts()
    {
        QCOMPARE(dayKey(QDate(2025, 3, 5)), QStringLiteral("2025-03-05"));
        // The year is padded to four digits, so 987 becomes 0987 and the keys keep one length and
        // sort as text in date order.
        QCOMPARE(dayKey(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
        QCOMPARE(expenseAmountText(250.0), QStringLiteral("250"));
        QCOMPARE(expenseAmountText(0.5), QStringLiteral("0.5"));
        // Nine significant digits: QString::number() with its default precision of six would turn
        // this into 1.23457e+06.
        QCOMPARE(expenseAmountText(1234567.25), QStringLiteral("1234567.25"));
    }

    void pickerFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty: active ones in order") << "" << QStringList{"a", "b", "c"};
        QTest::newRow("capitals and blanks") << "  TEA " << QStringList{"b"};
        QTest::newRow("substring anywhere") << "en" << QStringList{"a"};
        QTest::newRow("archived never") << "old" << QStringList{};
        // Lower-casing has to cover letters beyond ASCII: the capital É must match the é of
        // "école".
        QTest::newRow("full case mapping") << QString::fromUtf8("ÉCOLE") << QStringList{"c"};
    }
    void pickerFilter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        // The archived "Old stock" sits between two active entries, so the empty search shows both
        // that it is dropped and that the others keep their order.
        const QList<ExpenseCategory> all{category("a", "Rent"), category("x", "Old stock", true), category("b", "Tea"),
                                         category("c", QString::fromUtf8("école"))};
        QStringList found;
        for (const ExpenseCategory &c : filterCategories(all, search))
            found.append(c.id);
        QCOMPARE(found, ids);
    }

    // ---- the expense form

    void initialValues()
    {
        auto p = provider();
        // The form picks its first category from the loaded list, so the list must be there before
        // the form is built.
        QTRY_VERIFY(!p->categories().isEmpty());
        ExpenseFormState adding(p.get(), std::nullopt);
        QCOMPARE(adding.categoryId(), QStringLiteral("cat-1")); // the first one not archived
        QCOMPARE(adding.expenseDate(), QStringLiteral("2025-03-12"));
        QVERIFY(!adding.isDirty());
        QVERIFY(!adding.canSave());
        adding.setDay(QDate(2025, 3, 1));
        QVERIFY(!adding.isDirty()); // a day alone is clean
        adding.setAmountText("12.345");
        QCOMPARE(adding.amountText(), QStringLiteral("12.34"));
        QVERIFY(adding.isDirty());
        QVERIFY(adding.canSave());

        ExpenseFormState editing(p.get(), expense(250, "2025-03-01T09:30:00.000Z", " tea "));
        QCOMPARE(editing.amountText(), QStringLiteral("250"));
        QCOMPARE(editing.notes(), QStringLiteral(" tea "));
        QCOMPARE(editing.expenseDate(), QStringLiteral("2025-03-01"));
        QVERIFY(!editing.isDirty());
        editing.setNotes("tea");
        QVERIFY(!editing.isDirty()); // trimmed the same

        // A date that cannot be parsed falls back to the shop's today, 12 March. The form then
        // counts as changed before anyone has touched it.
        ExpenseFormState unreadable(p.get(), expense(5, "yesterday"));
        QCOMPARE(unreadable.expenseDate(), QStringLiteral("2025-03-12"));
        QVERIFY(unreadable.isDirty());
    }

    void resolvedDate_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("sent");
        // An expense whose day stays the same keeps its time: the stored 09:30 is sent back as it
        // was, not cut down to a bare date.
        QTest::newRow("edit, day unchanged: stored text") << true << "2025-03-01" << "2025-03-01T09:30:00.000Z";
        // The time is the shop's 11:00 from init(), written with a Z as it stands. Days other than
        // today go out as a bare date, as the next row shows.
        QTest::newRow("edit, moved to today: shop wall clock") << true << "2025-03-12" << "2025-03-12T11:00:00.000Z";
        QTest::newRow("edit, another day") << true << "2025-03-05" << "2025-03-05";
        QTest::newRow("add, today") << false << "2025-03-12" << "2025-03-12T11:00:00.000Z";
        QTest::newRow("add, yesterday") << false << "2025-03-11" << "2025-03-11";
    }
    void resolvedDate()
    {
        QFETCH(bool, editing);
        QFETCH(QString, day);
        QFETCH(QString, sent);
        auto p = provider();
        ExpenseFormState form(p.get(), editing ? std::optional<Expense>(expense(50, "2025-03-01T09:30:00.000Z"))
                                               : std::nullopt);
        // The day is set in each row, even where it equals the stored one, so picking the same day
        // again must not lose the stored time.
        form.setDay(QDate::fromString(day, Qt::ISODate));
        QCOMPARE(form.resolveExpenseDate(), sent);
    }

    // Adding without an outbox posts at once; empty notes send no "notes" key; the toast and true.
    void addSavesAndCloses()
    {
        backend().on("POST", "/expenses", FakeResponse::json(201, QJsonObject{{"id", "e-9"}}));
        auto p = provider();
        QTRY_VERIFY(!p->categories().isEmpty());
        ExpenseFormState form(p.get(), std::nullopt);
        form.setAmountText("80");
        form.setNotes("   ");
        form.submit();
        form.submit(); // busy: ignored
        QTRY_VERIFY(form.isFinished());
        // Two layers: result() has a value once the form has finished, and that value is itself an
        // optional holding the answer, here true.
        QCOMPARE(form.result().value(), std::optional<QVariant>(QVariant(true)));
        QCOMPARE(backend().count("POST", "/expenses"), 1);
        const QJsonObject body = backend().requestsTo("POST", "/expenses").first().json().toObject();
        QVERIFY(!body.contains("notes"));
        QCOMPARE(body.value("amount").toDouble(), 80.0);
        QCOMPARE(body.value("expenseDate").toString(), QStringLiteral("2025-03-12T11:00:00.000Z"));
        QVERIFY(toasts().contains(text("expenses.success")));
    }

    void submitRefusals()
    {
        auto p = provider();
        ExpenseFormState form(p.get(), std::nullopt);
        form.submit();
        // One toast, not two: the amount is checked first and a refusal ends the submit.
        QCOMPARE(toasts(), QStringList{text("expenses.amountRequired")});
        form.setAmountText("5");
        form.setCategoryId("");
        form.submit();
        // The newest toast is at index 0, so this reads the second refusal while the first is
        // still in the stack.
        QCOMPARE(toasts().value(0), text("expenses.categoryRequired"));
        QCOMPARE(backend().count("POST", "/expenses"), 0);
    }

    // A failed update keeps everything and shows the fallback text, never lastError.
    void failedUpdateKeepsTheForm()
    {
        backend().on("PUT", "/expenses/:id", FakeResponse::error(400, "BAD", "Server says no"));
        auto p = provider();
        ExpenseFormState form(p.get(), expense(50, "2025-03-01T09:30:00.000Z", "old"));
        form.setNotes("");
        form.submit();
        QTRY_VERIFY(!form.busy() && !toasts().isEmpty());
        QCOMPARE(toasts().value(0), text("expenses.error"));
        QVERIFY(!form.isFinished());
        const QJsonObject body = backend().requestsTo("PUT", "/expenses/e-1").first().json().toObject();
        QVERIFY(!body.contains("notes"));
        // A change to the notes alone leaves the day untouched, so the stored timestamp goes back
        // in full.
        QCOMPARE(body.value("expenseDate").toString(), QStringLiteral("2025-03-01T09:30:00.000Z"));
    }

    // Closing and "manage": clean closes at once; dirty asks first, and keep-editing stays.
    void closingAndManage_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<bool>("discard");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QVariant>("result"); // invalid: still open
        QTest::newRow("clean close") << false << false << false << 0 << QVariant(QString("none"));
        QTest::newRow("dirty close, keep") << true << false << false << 1 << QVariant();
        QTest::newRow("dirty close, discard") << true << false << true << 1 << QVariant(QString("none"));
        QTest::newRow("clean manage") << false << true << false << 0 << QVariant(QString("manage"));
        QTest::newRow("dirty manage, keep") << true << true << false << 1 << QVariant();
        QTest::newRow("dirty manage, discard") << true << true << true << 1 << QVariant(QString("manage"));
    }
    void closingAndManage()
    {
        QFETCH(bool, dirty);
        QFETCH(bool, manage);
        QFETCH(bool, discard);
        QFETCH(int, asked);
        QFETCH(QVariant, result);
        auto p = provider();
        ExpenseFormState form(p.get(), std::nullopt);
        if (dirty)
            form.setAmountText("12");
        // An answer is queued for the clean rows as well. It stays unused there, and the count of
        // questions asked proves that none came up.
        m_discard.answers = {discard};
        manage ? form.manageCategories() : form.dismiss();
        // A form that stays open gives nothing to wait for, so a fixed pause lets the question and
        // its answer run through.
        QTest::qWait(30);
        QCOMPARE(m_discard.asked, asked);
        QCOMPARE(form.isFinished(), result.isValid());
        if (result.isValid()) {
            const QVariant answer = *form.result().value();
            // A plain close answers with an invalid QVariant. It is compared as "none" because an
            // invalid value in the result column already means that the form is still open.
            QCOMPARE(answer.isValid() ? answer.toString() : QStringLiteral("none"), result.toString());
        }
    }

    // ---- the category edit dialog

    void categoryEdit()
    {
        backend().on("POST", "/expense-categories", FakeResponse::error(409, "TAKEN", "Name already used"));
        auto p = provider();
        CategoryEditState add(p.get(), std::nullopt);
        QCOMPARE(add.color(), QStringLiteral("slate"));
        add.setName(QString(150, 'x'));
        QCOMPARE(add.name().size(), 100);
        add.setName("  ");
        QVERIFY(!add.canSave());
        // submit() checks the name itself and does not rely on canSave() having disabled a button.
        add.submit();
        QCOMPARE(toasts().value(0), text("expenses.nameRequired"));
        add.setName(" Snacks ");
        add.setColor("teal");
        add.submit();
        // Unlike the expense form, this dialog shows the server's own message.
        QTRY_VERIFY(!add.busy() && toasts().value(0) == QStringLiteral("Name already used"));
        QVERIFY(!add.isFinished());
        // The blanks stay in the field after the failure; trimming happens just for the request,
        // which carries "Snacks".
        QCOMPARE(add.name(), QStringLiteral(" Snacks "));
        // Replaces the 409, so the same dialog can be submitted again with what was typed.
        backend().on("POST", "/expense-categories", FakeResponse::json(201, categoryJson("cat-9", "Snacks")));
        add.submit();
        QTRY_VERIFY(add.isFinished());
        QCOMPARE((*add.result().value())->id, QStringLiteral("cat-9"));
        const QJsonObject body = backend().requestsTo("POST", "/expense-categories").last().json().toObject();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Snacks"));
        QCOMPARE(body.value("color").toString(), QStringLiteral("teal"));

        // An unknown stored key is kept unless another is tapped.
        ExpenseCategory odd = category("cat-1", "Rent");
        odd.color = "mauve";
        CategoryEditState edit(p.get(), odd);
        QCOMPARE(edit.color(), QStringLiteral("mauve"));
    }

    // ---- the manage dialog

    // Only the newest load counts: archive A with its reload held, restore B, release → B active.
    void manageLoadsInOrder()
    {
        // Declared before the provider and the manage state, so it is destroyed after them and the
        // shared session outlives both.
        SignedInUser owner(Role::owner);
        backend().on("GET", "/expense-categories",
                     FakeResponse::json(QJsonArray{categoryJson("A", "Rent"), categoryJson("B", "Tea", true)}));
        backend().on("DELETE", "/expense-categories/:id", FakeResponse::json(QJsonObject{}));
        backend().on("POST", "/expense-categories/:id/restore", FakeResponse::json(QJsonObject{}));
        auto p = provider();
        ManageCategoriesState manage(p.get());
        manage.load();
        QTRY_VERIFY(!manage.loading());
        QCOMPARE(manage.archivedRows().size(), 1);
        QVERIFY(manage.canManage());

        // The reload after archiving A answers late with the old list.
        backend().on("GET", "/expense-categories",
                     FakeResponse::json(QJsonArray{categoryJson("A", "Rent", true), categoryJson("B", "Tea", true)})
                         .after(400));
        manage.archive("A");
        QTRY_VERIFY(toasts().contains(text("expenses.archivedSuccess")));
        // Gives the reload time to leave and take the held answer before the next registration
        // replaces it.
        QTest::qWait(50);
        backend().on("GET", "/expense-categories",
                     FakeResponse::json(QJsonArray{categoryJson("A", "Rent", true), categoryJson("B", "Tea")}));
        manage.restore("B");
        QTRY_VERIFY(toasts().contains(text("expenses.restoredSuccess")));
        // Longer than the 400 ms delay, so the late list has arrived by now. It has A and B both
        // archived; had it been applied, no active row would be left.
        QTest::qWait(600);
        QCOMPARE(manage.activeRows().size(), 1);
        QCOMPARE(manage.activeRows().first().toMap().value("id").toString(), QStringLiteral("B"));
    }

    void archiveWarningAndRefusal()
    {
        SignedInUser owner(Role::owner);
        // Three expenses in the category bring up the archive warning.
        backend().on("GET", "/expense-categories", FakeResponse::json(QJsonArray{categoryJson("A", "Rent", false, 3)}));
        backend().on("DELETE", "/expense-categories/:id", FakeResponse::error(403, "FORBIDDEN", "Not allowed"));
        auto p = provider();
        ManageCategoriesState manage(p.get());
        manage.load();
        QTRY_VERIFY(!manage.loading());
        QCOMPARE(manage.activeRows().first().toMap().value("count").toString(), QStringLiteral("3 ENTRIES"));
        manage.archive("A");
        QTRY_COMPARE(toasts().size(), 2);
        // Newest first: the warning came before the server's refusal. It does not hold the request
        // back, since the 403 text could not appear otherwise.
        QCOMPARE(toasts(), (QStringList{QStringLiteral("Not allowed"), text("expenses.archiveWarning")}));
    }

    // A cashier's call reaches no endpoint, whatever the view shows.
    void cashierCannotManage()
    {
        SignedInUser cashier(Role::cashier);
        backend().on("GET", "/expense-categories", FakeResponse::json(QJsonArray{categoryJson("A", "Rent")}));
        auto p = provider();
        ManageCategoriesState manage(p.get());
        manage.load();
        QTRY_VERIFY(!manage.loading());
        QVERIFY(!manage.canManage());
        // Called straight on the state, as if a button had been left visible, so the role check
        // has to sit in these methods too.
        manage.archive("A");
        manage.add();
        QTest::qWait(50);
        QCOMPARE(backend().count("DELETE", "/expense-categories/A"), 0);
        // The refusal is silent: neither an error nor a success toast.
        QVERIFY(toasts().isEmpty());
    }
};

// The class is declared in a .cpp file, so its meta-object code has to be included below, after
// the class.
QTEST_MAIN(TestExpenseForms)
#include "test_expense_forms.moc"
