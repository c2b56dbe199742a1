// The link sheet for an unknown scanned code, drawn over a screen: the server's suggestions when
// no catalogue is cached, a rescan that replaces them, a search over them, and a tap on a
// suggestion that links the code as scanned and reaches nothing below the sheet.
#include "api_fixture.h"
#include "fixtures.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The id matters beyond the payload: the test finds each row by the object name "suggestion_" plus
// this id, and the name returns in the toast text.
QJsonObject suggestion(const QString &id, const QString &name, const QString &barcode)
{
    return QJsonObject{{"id", id},       {"name", name}, {"barcode", barcode}, {"sellingPrice", 150},
                       {"stock", 18},    {"lowStockThreshold", 5},             {"category", "Beverages"}};
}

} // namespace

// The sheet is never handed a client, so the fixture prepares process-wide state before each test
// and clears it afterwards. Anything the sheet reads while it opens has to be in place by the end
// of init().
class TestSmartLinkSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    // A member because installTranslator() takes no ownership, so the translator has to live as
    // long as the tests that need its texts.
    JsonTranslator m_translator;
    QObject m_toastStack;

    QStringList toasts() const { return toastMessages(); }

private slots:
    // Runs once, ahead of the first init(). The toast check compares English wording, so it
    // depends on this language being loaded.
    void initTestCase()
    {
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    void init()
    {
        // Errors reported by the app go to the test log as warnings, context first. They do not
        // fail a test by themselves.
        ErrorReporter::setObserver([](const QString &error, const QString &context) {
            qWarning("%s: %s", qPrintable(context), qPrintable(error));
        });
        // The sheet makes its state on the app's shared client.
        ApiClient::resetForTests();
        m_backend = std::make_unique<FakeBackend>();
        // A failed check in init() makes Qt Test skip the test function, so no test runs against a
        // back-end that did not start.
        QVERIFY(m_backend->start());
        ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
        ApiClient::initialize([] {});
        // Session and store are set here because the sheet opens in Component.onCompleted, which
        // leaves no moment between its creation and its first request.
        ApiFixture::signInAs(QStringLiteral("OWNER"));
        Preferences::shared().setString(QStringLiteral("active_store_id"), QStringLiteral("st-1"));
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(&m_toastStack);
    }

    // Qt Test calls this after a failed test too, so toasts, preferences and cached answers do not
    // leak into the next one.
    void cleanup()
    {
        AppToast::instance().resetForTests();
        Preferences::shared().clear();
        m_backend.reset();
        ApiCacheManager::instance().clear();
        ApiClient::resetForTests();
    }

    // One continuous scenario: open, rescan, scan back, tap. Each step starts from the state the
    // previous one left, so their order cannot be changed freely.
    void linkingFromTheSheet()
    {
        m_backend->on("GET", "/products/smart-suggestions", [](const RecordedRequest &request) {
            // Each code has its own candidates, so a rescan shows whose answer is kept.
            const bool first = request.query.queryItemValue("barcode") == QLatin1String("ABC-123");
            // ABC-123 yields tea and oil, and any other code yields the soap alone. No id appears
            // in both answers, so finding a row tells which answer is on display.
            return FakeResponse::json(first ? QJsonArray{suggestion("p-tea", "Black tea", "501"),
                                                         suggestion("p-oil", "Soybean oil", "761")}
                                            : QJsonArray{suggestion("p-soap", "Bath soap", "890")});
        });
        m_backend->on("POST", "/products/:id/barcodes", FakeResponse::json(201, QJsonObject{{"id", "b1"}}));

        // Declared before the component and the root object, so that it is destroyed after both of
        // them.
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        // The root object exposes what C++ needs: writing code changes the barcode of the open
        // sheet as a rescan does, linkedId records the linked signal, and belowClicks counts taps
        // that reach the item behind the sheet.
        component.setData("import QtQuick\n"
                          "import QtQuick.Controls\n"
                          "import Tillora\n"
                          "ApplicationWindow {\n"
                          "    id: root\n"
                          "    width: 400; height: 800; visible: true\n"
                          "    property int belowClicks: 0\n"
                          "    property string linkedId: ''\n"
                          "    property alias code: sheet.barcode\n"
                          // The screen below: product tiles take taps as BounceTap does.
                          "    Item { anchors.fill: parent\n"
                          "        TapHandler { gesturePolicy: TapHandler.WithinBounds; onTapped: root.belowClicks++ } }\n"
                          "    SmartLinkSheet {\n"
                          "        id: sheet\n"
                          "        objectName: 'sheet'\n"
                          "        barcode: 'ABC-123'\n"
                          "        onLinked: (productId, name) => root.linkedId = productId\n"
                          "        Component.onCompleted: open()\n"
                          "    }\n"
                          "}\n",
                          QUrl());
        // create() returns null when the QML has errors, and the check then prints them. The
        // caller owns the object.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // The server's candidates for the code as scanned, upper case kept.
        QObject *state = root->findChild<QObject *>("sheet")->property("state").value<QObject *>();
        // QTRY_VERIFY keeps the event loop running while it polls, which lets the reply arrive.
        QTRY_VERIFY(!state->property("loading").toBool());
        QCOMPARE(state->property("shown").toList().size(), 2);
        QTRY_VERIFY(findInWindow(*window, "suggestion_p-oil"));
        // value(0) gives an empty request when none was recorded, so a missing call fails the
        // comparison instead of indexing past the end.
        QCOMPARE(m_backend->requestsTo("GET", "/products/smart-suggestions").value(0).query.queryItemValue("barcode"),
                 QStringLiteral("ABC-123"));
        QCOMPARE(findInWindow(*window, "linkSheetCode")->property("text").toString(), QStringLiteral("ABC-123"));

        // A rescan of another code while open: its candidates replace the first ones.
        root->setProperty("code", "XYZ-789");
        // The new row is awaited before the old one is checked as gone. In the other order, a list
        // that is merely empty while loading would pass.
        QTRY_VERIFY(findInWindow(*window, "suggestion_p-soap"));
        QTRY_VERIFY(!findInWindow(*window, "suggestion_p-tea"));
        // Back to the first code, so the link below must carry the code now on the sheet and not
        // the one scanned in between. GETs are not counted here, so a cached answer is as good as
        // a fresh one.
        root->setProperty("code", "ABC-123");
        QTRY_VERIFY(findInWindow(*window, "suggestion_p-oil"));

        // A tap on a suggestion links the code to it; the screen below gets nothing.
        QQuickItem *row = findInWindow(*window, "suggestion_p-oil");
        // The click point is derived from the row's size, so the row must be laid out first. With
        // a width of 0 the click would land on its left edge.
        QTRY_VERIFY(row->isVisible() && row->width() > 0);
        // The click is sent to the window, not to the row, so normal event delivery decides who
        // receives it. That gives the belowClicks check its meaning.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        // The link is reported after an asynchronous POST, hence the polling. The checks that
        // follow can then read their values directly.
        QTRY_COMPARE(root->property("linkedId").toString(), QStringLiteral("p-oil"));
        QCOMPARE(root->property("belowClicks").toInt(), 0);
        const QList<RecordedRequest> posts = m_backend->requestsTo("POST", "/products/:id/barcodes");
        QCOMPARE(posts.size(), 1);
        // The lookup above matches by route pattern, so the product id has to be checked in the
        // raw path.
        QCOMPARE(posts.value(0).rawPath, QStringLiteral("/api/products/p-oil/barcodes"));
        QCOMPARE(QJsonDocument::fromJson(posts.value(0).body).object().value("barcode").toString(),
                 QStringLiteral("ABC-123"));
        // Comparing the whole list also proves that no second toast was shown.
        QCOMPARE(toasts(), QStringList{QStringLiteral("Barcode linked to Soybean oil")});
        QObject *sheet = root->findChild<QObject *>("sheet");
        QVERIFY(sheet);
        QTRY_VERIFY(!sheet->property("opened").toBool());
    }
};

// The test opens a real window, so it needs a GUI application and not just a core one.
QTEST_MAIN(TestSmartLinkSheet)
#include "test_smart_link_sheet.moc"
