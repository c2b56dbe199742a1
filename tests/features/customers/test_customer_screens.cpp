// The customer pages and their dialogs as a person sees them, offscreen against the demo shop:
// the directory (figures, rows, caption, pager, widths), the customer form dialog (Save rule,
// discard question), the account page (over-due check, cent rounding, a recorded payment in the
// ledger, a retried payment's id), the reminder link, and the activity feed cards.
#include "await_task.h"
#include "customer_json.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "record_screen_rig.h"
#include "view_rig.h"

#include "core/keyboard/modal_tracker.h"
#include "core/layout/back_chain.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"
#include "core/widgets/refresh.h"
#include "domain/activity.h"
#include "domain/clock.h"
#include "domain/sale.h"
#include "features/activity/widgets/activity_cards.h"
#include "features/customers/providers/customers_provider.h"
#include "features/customers/screens/customer_detail_state.h"
#include "features/customers/screens/customers_screen_state.h"
#include "features/customers/widgets/customer_form_dialog.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>
#include <QTextLayout>
#include <QUrlQuery>

using namespace tillora;
using namespace tillora::testing;

// Each test opens the demo shop, loads a real QML screen through load(), and then works on two
// levels: the state objects that the screen's root exposes as properties, and the drawn items
// found by object name. Checks on items come after a QTRY wait, because bindings and layouts
// follow the state only as the event loop turns. The confirmation presenter and the translator are
// shared by all tests, so a test that changes the language has to restore it.
class TestCustomerScreens : public DemoShopScreenTest {
    Q_OBJECT

    QList<bool> m_discardAnswers;
    // Raised by the presenter for discard questions only. Tests compare it to prove both that the
    // question came and that a clean form closed without it.
    int m_discardAsked = 0;

    // The initial properties are given at creation, so a screen that needs a customerId has it
    // from the start. A view that failed to load is never shown, and the caller's QVERIFY reports
    // it.
    bool load(const QString &path, int width, int height, const QVariantMap &properties = {})
    {
        return openScreen(path, properties) && showAt(*m_view, QSize(width, height));
    }
    // Null when the root has no such property or it is not set yet, which is why tests wait for
    // directory() && !directory()->loading() in one condition.
    CustomersProvider *directory() const
    {
        return m_view->rootObject()->property("provider").value<CustomersProvider *>();
    }
    CustomersScreenState *pageState() const
    {
        return m_view->rootObject()->property("pageState").value<CustomersScreenState *>();
    }
    // Exposed by the account page, while "provider" and "pageState" belong to the directory page;
    // on the wrong screen the accessor gives null.
    CustomerDetailState *detail() const
    {
        return m_view->rootObject()->property("detail").value<CustomerDetailState *>();
    }
    // The form dialog has opened (its entry motion is over).
    bool formOpened() const
    {
        for (QObject *o : m_view->findChildren<QObject *>())
            if (o->objectName() == QLatin1String("customerFormDialog"))
                return o->property("opened").toBool();
        return false;
    }
    // Null means that no dialog exists, and tests use !form() to wait for one to close. The state
    // is fetched anew at each call, so no pointer is kept across a close.
    CustomerFormState *form() const
    {
        QQuickItem *dialog = item("customerFormDialog");
        if (!dialog) {
            // Popups live in the overlay; their root item is not the popup object itself.
            for (QObject *o : m_view->findChildren<QObject *>())
                if (o->objectName() == QLatin1String("customerFormDialog"))
                    return o->property("state").value<CustomerFormState *>();
            return nullptr;
        }
        return dialog->property("state").value<CustomerFormState *>();
    }

private slots:
    void initTestCase()
    {
        loadFontsAndEnglish();
        // Takes the place of the question's own dialog: tests queue the answers beforehand, and an
        // empty queue means "keep editing".
        setConfirmationPresenter([this](QPointer<QObject>, ConfirmationRequest request) -> QCoro::Task<bool> {
            if (request == discardChangesRequest())
                ++m_discardAsked;
            const bool answer = m_discardAnswers.isEmpty() ? false : m_discardAnswers.takeFirst();
            co_return answer;
        });
    }

    // The shop is opened as its owner for every test. If that fails, QVERIFY stops here and the
    // test body is not run.
    void init()
    {
        QVERIFY(openDemoShop("OWNER"));
        catchToasts();
        m_discardAnswers.clear();
        m_discardAsked = 0;
    }

    void cleanup() { closeDemoShop(); }

    // The directory of the demo shop: figures, rows with and without actions, the caption.
    void directoryShowsTheAccounts()
    {
        // State and drawing are checked together: the tone comes from the page state's row, while
        // the action's visibility is read from the drawn row, so a binding that ignores the state
        // would show up.
        QVERIFY(load("features/customers/screens/CustomersScreen.qml", 1280, 800));
        QTRY_VERIFY(directory() && !directory()->loading());
        QCOMPARE(directory()->rowCount(), 3);
        QTRY_VERIFY(shown("customerRow0"));
        QCOMPARE(pageState()->caption(), QStringLiteral("SHOWING 3 OF 3 CUSTOMERS"));
        // Three customers fit on one page, so the pager is hidden.
        QVERIFY(!shown("customersPager"));
        // Rahim owes: both actions; Nadia owes nothing: none.
        QCOMPARE(pageState()->row(0).value("name").toString(), QStringLiteral("Rahim Traders"));
        QCOMPARE(pageState()->row(0).value("tone").toString(), QStringLiteral("rose"));
        QVERIFY(findItem(item("customerRow0"), "customerReceive")->isVisible());
        QCOMPARE(pageState()->row(1).value("tone").toString(), QStringLiteral("blue"));
        QVERIFY(!findItem(item("customerRow1"), "customerReceive")->isVisible());
        QCOMPARE(pageState()->figures().value("withDueHint").toString(), QStringLiteral("Action required"));
        // The page scrolls under the shell's top bar, never over it.
        QVERIFY(item("customersFlick")->clip());
        shoot("customers-1280.png");
    }

    // The three figure cards as drawn: the figure, its suffix and the hint read off the cards, and
    // each card in its tone's surface (the due card green; the with-due card rose while someone
    // owes, green when all is clear).
    void drawnFigures_data()
    {
        // An empty object is a marker for "register nothing", leaving the demo shop's own figures.
        // QColor ignores the alpha bits of an integer value, so the 0xRRGGBB colours below are
        // opaque.
        QTest::addColumn<QJsonObject>("stats"); // empty: the demo shop's own
        QTest::addColumn<QString>("customers");
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("withDue");
        QTest::addColumn<QString>("withDueSuffix");
        QTest::addColumn<QString>("withDueHint");
        QTest::addColumn<QColor>("withDueSurface");
        QTest::newRow("someone owes") << QJsonObject() << "3" << 1740.5 << "2" << "/ 3" << "ACTION REQUIRED"
                                      << QColor(0xFFF1F2);
        QTest::newRow("all clear") << QJsonObject{{"totalCustomers", 1200}, {"customersWithDue", 0}, {"totalDue", 0}}
                                   << "1,200" << 0.0 << "0" << "/ 1,200" << "ALL CLEAR" << QColor(0xECFDF5);
    }
    void drawnFigures()
    {
        QFETCH(QJsonObject, stats);
        QFETCH(QString, customers);
        QFETCH(double, due);
        QFETCH(QString, withDue);
        QFETCH(QString, withDueSuffix);
        QFETCH(QString, withDueHint);
        QFETCH(QColor, withDueSurface);
        // Registered before the screen loads, since the provider asks for the figures as soon as
        // it is built.
        if (!stats.isEmpty())
            backend().on("GET", "/customers/stats", FakeResponse::json(stats));
        QVERIFY(load("features/customers/screens/CustomersScreen.qml", 1280, 800));
        QTRY_VERIFY(directory() && !directory()->loading());
        // Searches inside one card, because the cards share the object names of their parts; a
        // search from the root could return another card's figure.
        const auto drawn = [this](const char *card, const char *part) -> QQuickItem * {
            QQuickItem *found = findItem(item(QLatin1String(card)), QLatin1String(part));
            return found;
        };
        // Gives an invalid colour when the card has no background item, so the comparison fails
        // plainly instead of following a null pointer.
        const auto surface = [this](const char *card) {
            QQuickItem *background = qvariant_cast<QQuickItem *>(item(QLatin1String(card))->property("background"));
            return background ? background->property("color").value<QColor>() : QColor();
        };
        // The figures come in an answer of their own, apart from the list, so the first one is
        // waited for. The others stem from the same answer and can be read directly.
        QTRY_COMPARE(drawn("figureCustomers", "statFigureValue")->property("text").toString(), customers);
        QCOMPARE(drawn("figureDue", "statFigureValue")->property("text").toString(),
                 formatTotal(due, QStringLiteral("en")));
        QCOMPARE(drawn("figureWithDue", "statFigureValue")->property("text").toString(), withDue);
        QCOMPARE(item("figureWithDue")->property("valueSuffix").toString(), withDueSuffix);
        // The card draws the hint in capitals, while the page state supplies "Action required", as
        // directoryShowsTheAccounts() checks.
        QCOMPARE(drawn("figureWithDue", "statCardHint")->property("text").toString(), withDueHint);
        QCOMPARE(surface("figureCustomers"), QColor(0xEFF6FF));
        QCOMPARE(surface("figureDue"), QColor(0xECFDF5));
        QCOMPARE(surface("figureWithDue"), withDueSurface);
    }

    // Widths: the pills' labels from 640, the wide rows and one row of figures from 768, the
    // pull-to-refresh below 1024.
    void directoryWidths_data()
    {
        // The rows stand on both sides of each limit: 639 and 640 for the labels, 767 and 768 for
        // the wide layout, 1023 and 1024 for pull-to-refresh. A limit that moved by one pixel
        // would fail one of the pair.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("pull");
        QTest::newRow("639") << 639 << false << false << true;
        QTest::newRow("640") << 640 << true << false << true;
        QTest::newRow("767") << 767 << true << false << true;
        QTest::newRow("768") << 768 << true << true << true;
        QTest::newRow("1023") << 1023 << true << true << true;
        QTest::newRow("1024") << 1024 << true << true << false;
    }
    void directoryWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, labelled);
        QFETCH(bool, wide);
        QFETCH(bool, pull);
        QVERIFY(load("features/customers/screens/CustomersScreen.qml", width, 800));
        QTRY_VERIFY(directory() && !directory()->loading());
        QTRY_VERIFY(shown("customerRow0"));
        QQuickItem *root = m_view->rootObject();
        QCOMPARE(root->property("labelled").toBool(), labelled);
        QCOMPARE(root->property("wide").toBool(), wide);
        // The narrow button is the counterpart of the wide row's actions, so it must be visible
        // exactly when the layout is not wide.
        QCOMPARE(findItem(item("customerRow0"), "customerReceiveNarrow")->isVisible(), !wide);
        QQuickItem *refresher = item("appRefreshIndicator");
        // The indicator works on the flickable it is given. From 1024 up it is given none, which
        // turns pulling off while the item itself still exists.
        QCOMPARE(refresher->property("flickable").value<QObject *>() != nullptr, pull);
        if (width == 400 || width == 639)
            shoot("customers-narrow.png");
    }

    // 25 customers on page 3: 5 rows of 25, page 3 of 3, next disabled.
    void captionAndPager()
    {
        QJsonArray five;
        for (int i = 0; i < 5; ++i)
            five.append(customerJson(QStringLiteral("c%1").arg(i), QStringLiteral("C %1").arg(i), 0));
        // The same answer serves every request, including the first one for page 1; its "page" of
        // 3 does not move the directory.
        backend().on("GET", "/customers",
                      FakeResponse::json(QJsonObject{{"data", five}, {"total", 25}, {"page", 3}, {"limit", 10}, {"totalPages", 3}}));
        QVERIFY(load("features/customers/screens/CustomersScreen.qml", 1280, 800));
        QTRY_VERIFY(directory() && !directory()->loading());
        // The pager follows the provider's own page, which starts at 1, so the test has to go to
        // page 3 itself. Page 3 of 3 then disables "next" and leaves "previous" usable.
        directory()->setPage(3);
        QTRY_VERIFY(!directory()->loading());
        QTRY_VERIFY(shown("customersPager"));
        QCOMPARE(pageState()->caption(), QStringLiteral("SHOWING 5 OF 25 CUSTOMERS"));
        QCOMPARE(pageState()->pagerLabel(), QStringLiteral("3 OF 3"));
        QVERIFY(!item("customersNext")->isEnabled());
        QVERIFY(item("customersPrev")->isEnabled());

        // Hindi puts the total first ("25 of which 5 ..."): the figures follow the sentence, still picked out.
        m_translator->loadLanguage(QStringLiteral("hi"), Translations::kDefaultDirectory);
        // A failing QCOMPARE returns from the function at once. The guard still restores English
        // then, so later tests do not read Hindi texts.
        const auto english = qScopeGuard(
            [this] { m_translator->loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory); });
        QStringList texts;
        QList<bool> strong;
        // The caption is cut at its figures, and "strong" marks the pieces that are numbers. Hindi
        // yields 25, words, 5, words, so emphasis has to follow the figure's place in the sentence
        // and not a fixed position.
        for (const QVariant &part : pageState()->captionParts()) {
            texts.append(part.toMap().value("text").toString());
            strong.append(part.toMap().value("strong").toBool());
        }
        QCOMPARE(texts, (QStringList{"25", QStringLiteral("में से"), "5", QStringLiteral("ग्राहक दिखाए जा रहे हैं")}));
        QCOMPARE(strong, (QList<bool>{true, false, true, false}));
        QCOMPARE(pageState()->pagerLabel(), QStringLiteral("3 में से 3"));
    }

    // Pull-to-refresh of the directory and of a customer's page loads them again from the server.
    void pullReachesTheServer_data()
    {
        // Both screens use the same indicator, so one test body serves them and only the requested
        // path differs.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("path");
        QTest::newRow("directory") << "CustomersScreen" << "/customers";
        QTest::newRow("customer") << "CustomerDetailScreen" << "/customers/c-rahim";
    }
    void pullReachesTheServer()
    {
        QFETCH(QString, view);
        QFETCH(QString, path);
        // Only the account page takes a customerId. Both screens load at width 400, where
        // pull-to-refresh is active.
        const QVariantMap properties = view == "CustomerDetailScreen" ? QVariantMap{{"customerId", "c-rahim"}} : QVariantMap{};
        QVERIFY(load("features/customers/screens/" + view + ".qml", 400, 800, properties));
        QTRY_VERIFY(backend().count("GET", path) > 0);
        QQuickItem *indicator = nullptr;
        // The lookup is inside the condition, so every retry searches again and the pointer is set
        // once the indicator exists.
        QTRY_VERIFY((indicator = item("appRefreshIndicator")) && indicator->isVisible());
        QTest::qWait(100); // the first load settles
        // Taken after the first load has settled; otherwise a request of that load could be
        // mistaken for the refresh.
        const int before = backend().count("GET", path);
        // Starts the indicator's runner directly, the step a completed pull leads to, so no drag
        // has to be simulated.
        indicator->findChild<RefreshRunner *>()->run();
        QTRY_VERIFY(backend().count("GET", path) > before);
    }

    // The add dialog: blanks keep Save disabled; a name saves, toasts and reloads the directory.
    void addCustomerFromTheDirectory()
    {
        QVERIFY(load("features/customers/screens/CustomersScreen.qml", 1280, 800));
        QTRY_VERIFY(directory() && !directory()->loading());
        // Counted before the first dialog, so the exact "before + 1" below also proves that
        // cancelling a dialog does not reload the list.
        const int before = backend().count("GET", "/customers");
        pageState()->openCreate();
        QTRY_VERIFY(form());
        // An open dialog counts as one modal.
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        // Blanks trim to nothing, so the form cannot be saved and is not dirty either; that is why
        // Escape closes it without a question.
        form()->setName("   ");
        QTRY_VERIFY(!item("customerFormSave")->isEnabled());
        QTest::keyClick(m_view.get(), Qt::Key_Escape); // clean: closes at once
        QTRY_VERIFY(!form());
        QCOMPARE(m_discardAsked, 0);

        pageState()->openCreate();
        QTRY_VERIFY(form());
        // The name field takes the keyboard once the dialog has opened.
        QTRY_COMPARE(m_view->activeFocusItem() ? m_view->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("customerNameField"));
        // Sent as key events to the window, so they reach whichever item has the focus. toLatin1()
        // is enough because the name is plain ASCII.
        for (const QChar c : QStringLiteral("Karim Store"))
            QTest::keyClick(m_view.get(), c.toLatin1());
        QCOMPARE(form()->name(), QStringLiteral("Karim Store"));
        shoot("customer-form.png");
        QTRY_VERIFY(item("customerFormSave")->isEnabled());
        // Pressed as a person does: a press on the typed card (between its fields, then on Save)
        // is no press beside it, so no discard question comes between.
        click(item("customerFormCard"), QPointF(200, 8));
        QVERIFY(form());
        click(item("customerFormSave"));
        QTRY_VERIFY(!form());
        QCOMPARE(m_discardAsked, 0);
        QCOMPARE(toasts(), QStringList{"Customer added"});
        // A successful save causes exactly one reload. The row count then goes from the demo
        // shop's 3 to 4.
        QTRY_COMPARE(backend().count("GET", "/customers"), before + 1);
        QTRY_COMPARE(directory()->rowCount(), 4);
    }

    // In Urdu the address box is as tall as a Nastaliq line, its placeholder's or the typed address's, at both widths.
    void addressBoxHoldsUrduLines_data()
    {
        // An empty address is measured by its placeholder, which is what the field draws then; the
        // typed row measures real address text.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("typed");
        QTest::newRow("wide, empty") << 1280 << QString();
        QTest::newRow("narrow, empty") << 400 << QString();
        QTest::newRow("narrow, typed") << 400 << QStringLiteral("گلی نمبر 4، کراچی");
    }

    void addressBoxHoldsUrduLines()
    {
        QFETCH(int, width);
        QFETCH(QString, typed);
        // The app's own face and Urdu's fallbacks, as start-up sets them.
        const QFont before = QGuiApplication::font();
        QGuiApplication::setFont(QFont(QStringLiteral("Open Sans")));
        useScriptFontsFor(QStringLiteral("ur"));
        m_translator->loadLanguage(QStringLiteral("ur"), Translations::kDefaultDirectory);
        // Runs on every way out, including a failed check, and undoes all three changes. The font
        // is captured by value, so the guard depends on no other local.
        const auto english = qScopeGuard([this, before] {
            QGuiApplication::setFont(before);
            useScriptFontsFor(QStringLiteral("en"));
            m_translator->loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        });
        QVERIFY(load("features/customers/screens/CustomersScreen.qml", width, 800));
        QTRY_VERIFY(directory() && !directory()->loading());
        pageState()->openCreate();
        // Waits until the entry motion is over, so the field's height is not read while the dialog
        // is still opening.
        QTRY_VERIFY(formOpened());
        form()->setAddress(typed);
        QQuickItem *field = item("customerAddressField");
        QVERIFY(field);
        const QString shownText = typed.isEmpty() ? field->property("placeholderText").toString() : typed;
        // Laid out here as the field draws it: the line's full height must fit between the paddings.
        QTextLayout layout(shownText, field->property("font").value<QFont>());
        // QTextLayout creates lines only between beginLayout() and endLayout(). The width of 10000
        // keeps the text from wrapping, so the height is that of a single line with its fallback
        // fonts.
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        const qreal linesHeight = line.height();
        // The field's height less both paddings is what remains for the line.
        const qreal room = field->height() - field->property("topPadding").toReal()
                           - field->property("bottomPadding").toReal();
        // One pixel of slack allows for rounding in the field's height. On failure the message
        // gives both measures, as "room of line height".
        QTRY_VERIFY2(room >= linesHeight - 1, qPrintable(QStringLiteral("%1 of %2").arg(room).arg(linesHeight)));
    }

    // Editing only the phone, then Escape or a tap outside: the discard question.
    void editAsksBeforeDiscarding()
    {
        QVERIFY(load("features/customers/screens/CustomerDetailScreen.qml", 1280, 800, {{"customerId", "c-rahim"}}));
        QTRY_VERIFY(detail() && detail()->hasCustomer());
        detail()->openEdit();
        QTRY_VERIFY(form());
        // form() finds the dialog as soon as it exists; Escape and the outside click are sent only
        // once it is fully open.
        QTRY_VERIFY(formOpened());
        QCOMPARE(form()->name(), QStringLiteral("Rahim Traders"));
        // One changed field is enough to make the form dirty and cause the question.
        form()->setPhone("+8801711999999");
        m_discardAnswers = {false};
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_COMPARE(m_discardAsked, 1);
        // The first answer was "keep editing", so the same dialog must still be there for the
        // second attempt.
        QVERIFY(form());
        m_discardAnswers = {true};
        // The point (10, 10) lies in the window's corner, outside the dialog's card, so this is a
        // press beside it.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTRY_COMPARE(m_discardAsked, 2);
        QTRY_VERIFY(!form());
        // Discarding must send nothing: the new phone number never reaches the server.
        QCOMPARE(backend().count("PUT", "/customers/c-rahim"), 0);
    }

    // The account page: one cent over the due disables the button; the exact due records, the
    // form clears and the ledger shows the payment in green with a minus sign.
    void receivePaymentOnTheAccount()
    {
        QVERIFY(load("features/customers/screens/CustomerDetailScreen.qml", 1280, 800, {{"customerId", "c-rahim"}}));
        QTRY_VERIFY(detail() && detail()->hasCustomer());
        QTRY_VERIFY(shown("customerPaymentForm"));
        QVERIFY(item("customerDetailFlick")->clip()); // never over the shell's top bar
        // Read from the page instead of written here, so the test follows the demo shop's data; it
        // only needs a due above zero.
        const double due = detail()->due();
        QVERIFY(due > 0);
        shoot("customer-detail-1280.png");
        // toMoney() removes the binary remainder of the addition before two decimals are printed:
        // a due of 100 gives exactly "100.01", one cent too much.
        detail()->setAmountText(QString::number(toMoney(due + 0.01), 'f', 2));
        QVERIFY(detail()->overDue());
        QTRY_VERIFY(!item("customerPaySubmit")->isEnabled());
        QTRY_VERIFY(shown("customerOverDue"));
        // The exact due with blanks on both sides: the text is trimmed before it is read, and an
        // amount equal to the due is not over it.
        detail()->setAmountText(QStringLiteral(" ") + QString::number(due, 'f', 2) + QStringLiteral(" "));
        QVERIFY(!detail()->overDue());
        // Kept to show that a recorded payment uses up its id. A new one must be in place
        // afterwards, or the next payment would carry the old id.
        const QString firstId = detail()->offlineSyncId();
        detail()->submit();
        // After the payment is sent the page loads again, so both flags have to be clear before
        // the due is read.
        QTRY_VERIFY(!detail()->submitting() && !detail()->loading());
        QTRY_COMPARE(detail()->due(), 0.0);
        QCOMPARE(detail()->amountText(), QString());
        QVERIFY(detail()->offlineSyncId() != firstId);
        QVERIFY(toasts().contains(QCoreApplication::translate("tillora", "customers.payment_success")));
        // The newest entry comes first in the ledger. value(0) gives an empty map for an empty
        // ledger, and the amount check then fails in the normal way.
        const QVariantMap latest = detail()->ledgerRows().value(0).toMap();
        QVERIFY(!latest.value("credit").toBool());
        // U+2212 is the typographic minus sign, not the hyphen of the keyboard.
        QVERIFY(latest.value("amount").toString().startsWith(QChar(0x2212)));
        // With nothing left to pay the whole form disappears, not just its button.
        QVERIFY(!shown("customerPaymentForm"));
    }

    // Cent rounding before the check and the request, and the retry id.
    void amountIsRoundedToCents_data()
    {
        // Typed amounts are rounded to cents before they are judged: 6.999 becomes 7.00, equal to
        // the due and so allowed, while 0.004 becomes 0.00 and is refused like text that is no
        // number.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent"); // -1: nothing sent, the error toast
        QTest::newRow("6.999 rounds to the due") << "6.999" << 7.0;
        QTest::newRow("sub-cent is no amount") << "0.004" << -1.0;
        QTest::newRow("letters") << "abc" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
    }
    void amountIsRoundedToCents()
    {
        QFETCH(QString, typed);
        QFETCH(double, sent);
        backend().on("GET", "/customers/:id", FakeResponse::json(customerJson("c-7", "Seven", 7.0)));
        backend().on("GET", "/customers/:id/ledger", FakeResponse::json(QJsonArray{}));
        backend().on("GET", "/customers/:id/sales", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}}));
        // Used once, so the first payment fails and the retry gets the demo shop's usual answer.
        backend().enqueue("POST", "/customers/:id/payments", FakeResponse::error(500, "DOWN", "Server down"));
        // The id source is replaced by a counter. A state that took a new id for the retry would
        // send "sync-2", which the last check would notice.
        CustomerDetailState state(ApiClient::client(), [n = 0]() mutable { return QStringLiteral("sync-%1").arg(++n); });
        state.setCustomerId("c-7");
        QTRY_VERIFY(state.hasCustomer());
        state.setAmountText(typed);
        QVERIFY(!state.overDue());
        // True for letters and empty text as well: the button stays usable, and submit() is where
        // a bad amount is turned away with a toast.
        QVERIFY(state.canSubmit());
        state.submit();
        if (sent < 0) {
            // Gives a wrongly sent request time to arrive before the count is compared with zero.
            QTest::qWait(50);
            QCOMPARE(backend().count("POST", "/customers/c-7/payments"), 0);
            QCOMPARE(toasts(), QStringList{"Could not save the expense"});
            return;
        }
        QTRY_VERIFY(!state.submitting());
        QCOMPARE(toasts(), QStringList{"Server down"});
        // The failure leaves the text as typed, "6.999" and not the rounded 7.00, ready for
        // another try.
        QCOMPARE(state.amountText(), typed);
        state.submit();
        QTRY_COMPARE(backend().count("POST", "/customers/c-7/payments"), 2);
        const QList<RecordedRequest> posts = backend().requestsTo("POST", "/customers/c-7/payments");
        QCOMPARE(posts[0].json().toObject().value("amount").toDouble(), sent);
        QCOMPARE(posts[0].json().toObject().value("offlineSyncId").toString(), QStringLiteral("sync-1"));
        // Both requests carry the id of the first attempt, so they name one and the same payment.
        QCOMPARE(posts[1].json().toObject().value("offlineSyncId").toString(), QStringLiteral("sync-1"));
    }

    // A failed load shows the error view; the ledger and sales stay behind it; retry reloads.
    void failedLoadAndNarrowLayout()
    {
        // Only the ledger fails, and only once. That alone puts the whole page into its error
        // view, and the load() below finds the normal answer again.
        backend().enqueue("GET", "/customers/:id/ledger", FakeResponse::error(500, "DOWN", "Ledger down"));
        QVERIFY(load("features/customers/screens/CustomerDetailScreen.qml", 400, 800, {{"customerId", "c-rahim"}}));
        QTRY_VERIFY(detail() && !detail()->loading());
        QCOMPARE(detail()->error(), std::optional<QString>("Ledger down"));
        QTRY_VERIFY(shown("customerDetailError"));
        detail()->load();
        QTRY_VERIFY(detail()->hasCustomer());
        QVERIFY(!detail()->error());
        detail()->setTab("sales");
        QTRY_VERIFY(shown("customerSales"));
        QVERIFY(!detail()->saleRows().isEmpty());
        // Seven characters are the length of "/sales/", so the route is checked without tying the
        // test to a demo sale's id.
        QCOMPARE(detail()->saleLocation(0).left(7), QStringLiteral("/sales/"));
        shoot("customer-detail-400.png");
    }

    // The reminder goes to the messaging link with the text encoded as one value.
    void reminderLink()
    {
        // The "&" would end the value if it were left raw, and a "+" could be read as a space, so
        // this name shows whether the text was encoded properly.
        QJsonObject json = customerJson("c-x", "Ali & Sons + Co", 120);
        json.insert("phone", "01711000001");
        backend().on("GET", "/customers",
                      FakeResponse::json(QJsonObject{{"data", QJsonArray{json}}, {"total", 1}, {"page", 1}, {"limit", 10}, {"totalPages", 1}}));
        // The number is written for the signed-in user's country.
        MemorySecureStore secrets;
        Preferences prefs;
        AuthProvider auth(secrets, prefs, Clock::shared(), ApiClient::client());
        // Waits until the provider has read its stores, so that this start-up does not overlap
        // with the sign-in below.
        QTRY_VERIFY(auth.isLoaded());
        UserInfo user;
        user.id = "u-demo-owner";
        user.name = "Demo Owner";
        user.roles = {Role::owner};
        user.role = Role::owner;
        user.country = QStringLiteral("BD");
        awaitTask(auth.setAuth(DemoShop::tokenFor("OWNER"), user, {}));
        // The shared pointer refers to a local object. The guard is declared after that object and
        // so runs before its destruction, leaving no dangling pointer for cleanup().
        AuthProvider::setShared(&auth);
        const auto signOut = qScopeGuard([] { AuthProvider::setShared(nullptr); });
        QVERIFY(load("features/customers/screens/CustomersScreen.qml", 1280, 800));
        QTRY_VERIFY(directory() && !directory()->loading());
        // Records the link instead of opening it, so the test can inspect the URL.
        RecordingUrlLauncher launcher;
        pageState()->setLauncher(&launcher);
        pageState()->remind(0);
        QTRY_COMPARE(launcher.launched.size(), 1);
        const QUrl url = launcher.launched.first();
        QCOMPARE(url.host(), QStringLiteral("wa.me"));
        // The stored "01711000001" is a national number. For BD the leading 0 gives way to the
        // country code 880, which makes 8801711000001.
        QVERIFY2(url.path().startsWith(QStringLiteral("/8801711000001")), qPrintable(url.toString()));
        const QString text = QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded);
        QVERIFY2(text.startsWith(QStringLiteral("Hello Ali & Sons + Co,")), qPrintable(text));
        // Form encoding would write the spaces as "+" and give "Sons+%2B". This rules it out,
        // since a reader that takes "+" literally would show plus signs between the words.
        QVERIFY(!url.toEncoded().contains("Sons+%2B"));
    }

    // The feed cards draw in English and Bengali; a voided sale is struck through and still taps.
    void activityCards_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("bn") << "bn";
    }
    void activityCards()
    {
        QFETCH(QString, language);
        // A voided sale that names no user, so the face has to strike the total through, fade it
        // to 0.6 and leave the user text empty.
        const Sale sale = Sale::fromJson(QJsonObject{{"id", "s-1"},
                                                     {"receiptNumber", "R-1001"},
                                                     {"total", 1250.5},
                                                     {"paymentMethod", "BKASH"},
                                                     {"status", "VOIDED"},
                                                     {"createdAt", "2025-06-01T08:00:00.000Z"}});
        const QVariantMap face = saleCardFace(sale, language);
        QVERIFY(face.value("struck").toBool());
        QCOMPARE(face.value("valueOpacity").toDouble(), 0.6);
        QCOMPARE(face.value("value").toString(), formatTotal(1250.5, language));
        QCOMPARE(face.value("title").toString(), QStringLiteral("#R-1001"));
        QCOMPARE(face.value("user").toString(), QString());
        QCOMPARE(face.value("chips").toList().value(1).toMap().value("color").toString(), QStringLiteral("#f43f5e"));

        QStringList errors;
        // Replaces m_view, so item(), used below, searches this card and not a screen. The sale is
        // an initial property, present when the card's bindings first run.
        m_view = loadModuleView("features/activity/widgets/ActivitySaleCard.qml", &errors,
                                {{"sale", QVariant::fromValue(sale)}});
        QVERIFY2(m_view, qPrintable(errors.join('\n')));
        m_view->resize(300, 208);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QQuickItem *value = item("feedCardValue");
        // The face only asks for the strike-through; this reads it from the font of the item that
        // draws the value.
        QVERIFY(value && value->property("font").value<QFont>().strikeOut());
        // Inert without an action; a tap runs it once given.
        QVERIFY(!m_view->rootObject()->isEnabled());
        // The engine's global object takes no new properties: the action counts on an object of its own.
        QJSValue taps = m_view->engine()->newObject();
        // A QJSValue refers to the engine's object, so the count that the script raises can be
        // read back here.
        taps.setProperty("count", 0);
        // The script evaluates to a function that takes the counter and returns the action.
        // Calling it with "taps" binds the counter, so the action needs no global name.
        const QJSValue action = m_view->engine()
                                    ->evaluate(QStringLiteral("(function(taps) { return function() { taps.count += 1 } })"))
                                    .call({taps});
        QVERIFY(action.isCallable());
        m_view->rootObject()->setProperty("action", QVariant::fromValue(action));
        QVERIFY(m_view->rootObject()->isEnabled());
        // The middle of the 300 by 208 card.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
        QTRY_COMPARE(taps.property("count").toInt(), 1);
        shoot(QStringLiteral("activity-sale-%1.png").arg(language));

        // A date that cannot be read is shown as the text that came in, so the card still draws. A
        // credit of 80 carries a plain hyphen in front, unlike the ledger's U+2212.
        const activity::CustomerTransaction credit = activity::CustomerTransaction::fromJson(
            QJsonObject{{"id", "t-1"}, {"customerName", "Rahim"}, {"type", "CREDIT"}, {"amount", 80}, {"createdAt", "not a date"}});
        const QVariantMap customerFace = customerCardFace(credit, language);
        QVERIFY(customerFace.value("value").toString().startsWith('-'));
        QCOMPARE(customerFace.value("time").toString(), QStringLiteral("not a date"));
    }
};

// Qt Test's main creates the application object that fonts, windows and QML need, then runs the
// private slots as tests.
QTEST_MAIN(TestCustomerScreens)
#include "test_customer_screens.moc"
