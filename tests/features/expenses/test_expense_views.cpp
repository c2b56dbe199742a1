// The expense panel and its category dialogs as a person uses them, offscreen with the mouse and
// the keyboard: an expense added with a category created from the picker, a typed panel that asks
// before a press beside it but not at presses on its own fields and buttons, the panel at its end
// edge (full width when narrow, on the left in right-to-left), and the manage dialog's rows.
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
#include "core/theme/app_fonts.h"
#include "core/widgets/app_toast.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/expense_form_sheet.h"
#include "features/expenses/widgets/manage_categories.h"
#include "platform/detached_task.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryFile>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestExpenseViews : public ScreenTest {
    Q_OBJECT

    ApiFixture m_server;
    std::unique_ptr<Preferences> m_prefs;
    QTemporaryFile m_page;
    DiscardQuestion m_discard;
    std::unique_ptr<SignedInUser> m_owner;

    FakeBackend &backend() { return m_server.backend(); }
    std::unique_ptr<ExpensesProvider> provider()
    {
        return std::make_unique<ExpensesProvider>(nullptr, kShopZone, nullptr, m_server.client(), *m_prefs);
    }
    void click(QQuickItem *target, QPointF at = QPointF(-1, -1))
    {
        QVERIFY(target);
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(at).toPoint());
    }
    // A picture asked for and not saved fails the test.
    void shoot(const QString &name) { QVERIFY(saveShot(*m_view, name)); }
    void showView(int width)
    {
        QStringList errors;
        m_view = tillora::testing::showView(QUrl::fromLocalFile(m_page.fileName()), QSize(width, 800), &errors);
        QVERIFY2(m_view, qPrintable(firstError(errors)));
    }

private slots:
    void initTestCase()
    {
        loadFontsAndEnglish();
        m_discard.install();
        QVERIFY(m_page.open());
        m_page.write("import QtQuick\nRectangle { color: \"#F1F5F9\" }\n");
        m_page.close();
        // An owner is signed in: the manage dialog offers its actions.
        m_owner = std::make_unique<SignedInUser>(Role::owner);
        QVERIFY(m_owner->loaded);
    }

    void cleanupTestCase() { m_owner.reset(); }

    void init()
    {
        QVERIFY(m_server.start());
        m_prefs = std::make_unique<Preferences>();
        serveExpenseSheets(backend(), 4);
        catchToasts();
        m_discard.reset();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void cleanup()
    {
        m_view.reset();
        m_server.stop();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // A shop owner adds an expense with a category made on the spot: amount typed (a third
    // decimal refused), the picker opened from the field, a search, "add", the new category's
    // name and colour, then Save, all pressed with the mouse. No press asks the discard question.
    void addAnExpenseWithANewCategory()
    {
        backend().on("POST", "/expense-categories",
                     FakeResponse::json(201, QJsonObject{{"id", "cat-9"}, {"name", "Snacks"}, {"color", "teal"}}));
        backend().on("POST", "/expenses", FakeResponse::json(201, QJsonObject{{"id", "e-9"}}));
        auto p = provider();
        QTRY_VERIFY(!p->categories().isEmpty());
        showView(1280);
        QVariant result;
        bool done = false;
        runDetached(
            [](QObject *host, ExpensesProvider *provider, QVariant *out, bool *finished) -> QCoro::Task<void> {
                QCoro::Task<QVariant> shown = showExpenseFormSheet(host, std::nullopt, provider);
                *out = co_await std::move(shown);
                *finished = true;
            }(m_view->rootObject(), p.get(), &result, &done),
            QStringLiteral("test"));

        QTRY_VERIFY(shown("expenseFormPanel"));
        QQuickItem *panel = item("expenseFormPanel");
        QTRY_COMPARE(panel->x(), 1280.0 - 672.0);
        QCOMPARE(panel->width(), 672.0);
        QTRY_COMPARE(m_view->activeFocusItem() ? m_view->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("expenseAmountField"));
        type("12.345");
        QCOMPARE(item("expenseAmountField")->property("text").toString(), QStringLiteral("12.34"));
        // The first active category is chosen from the start.
        QTRY_COMPARE(findItem(item("expenseCategoryField"), "expenseCategoryName")->property("text").toString(),
                     QStringLiteral("Rent"));
        shoot("expense-form-1280.png");

        click(item("expenseCategoryField"));
        QTRY_VERIFY(shown("categoryPickerSearch"));
        QTRY_COMPARE(m_view->activeFocusItem() ? m_view->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("categoryPickerSearch"));
        type("TEA ");
        QTRY_VERIFY(shown("categoryPickerRow_cat-2"));
        QVERIFY(!shown("categoryPickerRow_cat-1"));
        shoot("category-picker.png");
        click(item("categoryPickerAdd"));
        QTRY_VERIFY(shown("categoryNameField"));
        QTRY_COMPARE(m_view->activeFocusItem() ? m_view->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("categoryNameField"));
        type("Snacks");
        click(item("swatch_teal"));
        shoot("category-edit.png");
        // From now on the shop's list holds the new category, as the server's does.
        backend().on("GET", "/expense-categories",
                     FakeResponse::json(QJsonArray{categoryJson("cat-1", "Rent", false, 4), categoryJson("cat-2", "Tea"),
                                                   QJsonObject{{"id", "cat-9"}, {"name", "Snacks"}, {"color", "teal"}}}));
        click(item("categorySave"));
        QTRY_VERIFY(!shown("categoryNameField"));
        QTRY_VERIFY(!shown("categoryPickerSearch"));
        const QJsonObject created = backend().requestsTo("POST", "/expense-categories").value(0).json().toObject();
        QCOMPARE(created.value("name").toString(), QStringLiteral("Snacks"));
        QCOMPARE(created.value("color").toString(), QStringLiteral("teal"));
        QTRY_COMPARE(findItem(item("expenseCategoryField"), "expenseCategoryName")->property("text").toString(),
                     QStringLiteral("Snacks"));

        click(item("expenseNotesField"));
        type("Biscuits");
        click(item("expenseSave"));
        QTRY_VERIFY(done);
        QCOMPARE(result, QVariant(true));
        QCOMPARE(m_discard.asked, 0);
        const QJsonObject body = backend().requestsTo("POST", "/expenses").value(0).json().toObject();
        QCOMPARE(body.value("amount").toDouble(), 12.34);
        QCOMPARE(body.value("categoryId").toString(), QStringLiteral("cat-9"));
        QCOMPARE(body.value("notes").toString(), QStringLiteral("Biscuits"));
        QVERIFY(toasts().contains(text("expenses.success")));
    }

    // A typed panel: a press on its own fields asks nothing; a press beside it asks, and keeping
    // the input keeps the panel. Narrow it takes the whole width; right-to-left it sits on the left.
    void typedPanelAsksOnlyForPressesBesideIt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<double>("panelX");
        QTest::addColumn<double>("panelWidth");
        QTest::addColumn<QPoint>("beside");
        QTest::newRow("wide") << 1280 << false << 608.0 << 672.0 << QPoint(100, 400);
        QTest::newRow("wide, right-to-left") << 1280 << true << 0.0 << 672.0 << QPoint(1200, 400);
        QTest::newRow("narrow") << 400 << false << 0.0 << 400.0 << QPoint(-1, -1);
    }
    void typedPanelAsksOnlyForPressesBesideIt()
    {
        QFETCH(int, width);
        QFETCH(bool, rtl);
        QFETCH(double, panelX);
        QFETCH(double, panelWidth);
        QFETCH(QPoint, beside);
        if (rtl)
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        auto p = provider();
        QTRY_VERIFY(!p->categories().isEmpty());
        showView(width);
        bool done = false;
        runDetached(
            [](QObject *host, ExpensesProvider *provider, bool *finished) -> QCoro::Task<void> {
                QCoro::Task<QVariant> shown = showExpenseFormSheet(host, std::nullopt, provider);
                co_await std::move(shown);
                *finished = true;
            }(m_view->rootObject(), p.get(), &done),
            QStringLiteral("test"));
        QTRY_VERIFY(shown("expenseFormPanel"));
        QQuickItem *panel = item("expenseFormPanel");
        QTRY_COMPARE(panel->x(), panelX);
        QCOMPARE(panel->width(), panelWidth);
        QTRY_VERIFY(m_view->activeFocusItem()
                    && m_view->activeFocusItem()->objectName() == QLatin1String("expenseAmountField"));
        type("40");
        click(item("expenseNotesField"));
        click(panel, QPointF(panel->width() / 2, 8)); // the panel's header, between its parts
        QTest::qWait(50);
        QCOMPARE(m_discard.asked, 0);
        if (width == 400)
            shoot("expense-form-400.png");
        if (beside.x() >= 0) {
            m_discard.answers = {false};
            QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, beside);
            QTRY_COMPARE(m_discard.asked, 1);
            QVERIFY(!done);
            m_discard.answers = {true};
            QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, beside);
        } else {
            m_discard.answers = {true};
            QTest::keyClick(m_view.get(), Qt::Key_Escape);
        }
        QTRY_VERIFY(done);
    }

    // The manage dialog of an owner: active rows with their entry count, the archived ones
    // behind the toggle, and the add button.
    void manageDialogRows()
    {
        auto p = provider();
        showView(1280);
        runDetached(showManageCategoriesDialog(m_view->rootObject(), p.get()), QStringLiteral("test"));
        QTRY_VERIFY(shown("manageRow_cat-1"));
        QVERIFY(shown("manageRow_cat-2"));
        QVERIFY(!shown("manageRow_cat-0"));
        QVERIFY(shown("manageAdd"));
        QVERIFY(shown("manageArchive_cat-1"));
        click(item("manageToggleArchived"));
        QTRY_VERIFY(shown("manageRow_cat-0"));
        QVERIFY(shown("manageRestore_cat-0"));
        shoot("manage-categories.png");
    }
};

QTEST_MAIN(TestExpenseViews)
#include "test_expense_views.moc"
