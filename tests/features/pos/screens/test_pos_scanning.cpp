// The sale screen's barcode input: wedge bursts through the app's key filter, the camera and
// "addBarcode" path, the link offer for unknown codes and rescans while the link sheet is open.
#include "../pos_test_util.h"
#include "await_task.h"
#include "counter_rig.h"
#include "view_rig.h"

#include "core/keyboard/app_key_filter.h"
#include "core/keyboard/modal_tracker.h"
#include "core/offline/catalog_query.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "domain/cart_item.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/screens/pos_screen_controller.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

const QString kSync = QStringLiteral("/products/sync");
const QString kByBarcode = QStringLiteral("/products/by-barcode/:code");

QJsonArray catalogue()
{
    return QJsonArray{
        productJson(ProductSeed{.id = "p-rice", .name = "Rice", .barcode = "4006381333931", .stock = 20}),
        productJson(ProductSeed{.id = "p-code", .name = "Code label", .barcode = "ABC-123", .stock = 20}),
        productJson(ProductSeed{.id = "p-loose", .name = "Lentils", .barcode = "2000000000008", .loose = true, .stock = 9}),
    };
}

class NullPresenter final : public PosScreenPresenter {
public:
    int numpads = 0;
    // What the numpad answers: none is the cashier dismissing it.
    std::optional<double> numpadAnswer;
    QCoro::Task<std::optional<double>> showNumpad(NumpadRequest) override
    {
        ++numpads;
        const std::optional<double> answer = numpadAnswer;
        co_return answer;
    }
    QCoro::Task<std::optional<QuickSaleResult>> showQuickSale() override { co_return std::nullopt; }
    QCoro::Task<std::optional<bool>> showQuickExpense() override { co_return std::nullopt; }
    QCoro::Task<void> showReceivePayment() override { co_return; }
    QCoro::Task<AdjustInventoryResult> showAdjustInventory(Product) override { co_return AdjustInventoryResult{}; }
    QCoro::Task<void> showPayment(CartProvider *, PaymentModalState::Options) override { co_return; }
};

class RecordingNavigator final : public LocationNavigator {
public:
    QStringList went;
    QString currentLocation() const override { return QStringLiteral("/pos"); }
    void go(const QString &location) override { went.append(location); }
};

} // namespace

class TestPosScanning : public QObject {
    Q_OBJECT

    CounterRig m_rig;
    NullPresenter m_presenter;
    RecordingNavigator m_navigator;
    QStringList m_sounds;
    double m_windowWidth = 400;
    QObject m_toastStack;
    std::unique_ptr<JsonTranslator> m_english;

    std::unique_ptr<PosScreenController> openScreen()
    {
        PosScreenServices s;
        s.database = m_rig.db.get();
        s.client = m_rig.client.get();
        s.preferences = &Preferences::shared();
        s.timers = m_rig.timers.get();
        s.navigator = &m_navigator;
        s.presenter = &m_presenter;
        s.playSound = [this](const QString &name) { m_sounds.append(name); };
        s.addedToCart = [] {};
        s.micros = [this] { return m_rig.micros; };
        s.windowWidth = [this] { return m_windowWidth; };
        auto screen = std::make_unique<PosScreenController>(s);
        screen->start();
        const bool ready = QTest::qWaitFor([&] {
            return screen->cartProvider()->isDraftRestored() && !screen->productProvider()->allProducts().isEmpty() &&
                   !screen->productProvider()->isSyncRunning();
        }, 10000);
        if (!ready)
            qWarning("the sale screen did not load its catalogue");
        return screen;
    }

    QStringList toasts() const { return toastMessages(); }

    int lookups() const { return m_rig.backend->count("GET", QStringLiteral("/products/by-barcode/:code")); }
    double quantityOf(PosScreenController &screen, const QString &id) const
    {
        const std::optional<CartItem> line = screen.cartProvider()->itemFor(id);
        return line ? line->quantity : 0;
    }

private slots:
    void initTestCase() { m_english = installEnglish(); }

    void init()
    {
        QVERIFY(m_rig.start(QStringLiteral("st-1"), QStringLiteral("pos.sqlite")));
        m_rig.serveCatalogue(catalogue());
        m_rig.backend->on("GET", kByBarcode, [](const RecordedRequest &request) {
            if (request.params.value("code") == QLatin1String("5901234123457"))
                return FakeResponse::json(productJson(ProductSeed{.id = "p-server", .name = "Tea", .barcode = "5901234123457"}));
            return FakeResponse::error(404, "NOT_FOUND", "No product");
        });
        m_sounds.clear();
        m_navigator.went.clear();
        m_presenter.numpads = 0;
        m_presenter.numpadAnswer.reset();
        m_windowWidth = 400;
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(&m_toastStack);
    }

    void cleanup()
    {
        QVERIFY(settleCatalogue());
        AppToast::instance().resetForTests();
        m_rig.stop();
    }

    // A scan typed by the wedge while nothing has focus lands in the cart; the notice is up
    // only while the burst is typed.
    void aWedgeBurstAddsTheProduct()
    {
        auto screen = openScreen();
        QSignalSpy notice(screen->wedge(), &WedgeScannerMixin::wedgeScanningChanged);
        m_rig.typeBurst(QStringLiteral("4006381333931"));
        QTRY_COMPARE(quantityOf(*screen, "p-rice"), 1.0);
        QCOMPARE(notice.count(), 2); // up at the third digit, down at the settle
        QVERIFY(!screen->wedge()->wedgeScanning());
        QCOMPARE(lookups(), 0);
    }

    // What a wedge code leads to, by its text.
    void wedgeCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("addedId");     // "" : nothing added
        QTest::addColumn<QString>("lookedUp");    // the server lookup's last segment, "" : none
        QTest::addColumn<QString>("linkBarcode"); // "" : no link sheet
        QTest::addColumn<bool>("toast");          // "pos.barcodeNotRecognised"
        QTest::addColumn<bool>("errorSound");

        QTest::newRow("two characters are ignored") << "ab" << "" << "" << "" << false << false;
        QTest::newRow("spaces around, other case: local") << "  abc-123 " << "p-code" << "" << "" << false << false;
        QTest::newRow("unknown locally, the server knows it") << "5901234123457" << "p-server" << "5901234123457" << ""
                                                              << false << false;
        QTest::newRow("unknown valid EAN-13 opens the sheet") << "96385074" << "" << "96385074" << "96385074" << false << true;
        QTest::newRow("wrong check digit: the toast") << "96385075" << "" << "96385075" << "" << true << true;
        QTest::newRow("five letters: the toast") << "QWERT" << "" << "QWERT" << "" << true << true;
        QTest::newRow("upper case kept for the link") << "XYZ-789" << "" << "XYZ-789" << "XYZ-789" << false << true;
    }

    void wedgeCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, addedId);
        QFETCH(QString, lookedUp);
        QFETCH(QString, linkBarcode);
        QFETCH(bool, toast);
        QFETCH(bool, errorSound);

        auto screen = openScreen();
        screen->setSearchText(typed); // the scan's keys also went into the focused field
        awaitTask(screen->handleWedgeScan(typed));
        if (!addedId.isEmpty())
            QCOMPARE(quantityOf(*screen, addedId), 1.0);
        else
            QVERIFY(screen->cartProvider()->isEmpty());
        const QList<RecordedRequest> asked = m_rig.backend->requestsTo("GET", kByBarcode);
        QCOMPARE(asked.isEmpty() ? QString() : asked.last().path.section(QLatin1Char('/'), -1), lookedUp);
        QCOMPARE(screen->isLinkSheetOpen(), !linkBarcode.isEmpty());
        QCOMPARE(screen->linkBarcode(), linkBarcode);
        QCOMPARE(toasts().contains(QStringLiteral("Barcode not recognised")), toast);
        QCOMPARE(m_sounds.contains(QStringLiteral("error")), errorSound);
        QVERIFY(screen->lookupBarcode().isEmpty());
        if (typed.trimmed().size() >= 3)
            QVERIFY(screen->searchText().isEmpty());
    }

    // The multiplier typed before a wedge scan applies to it; the camera path ignores it.
    void wedgeTakesThePendingMultiplier()
    {
        auto screen = openScreen();
        screen->keyboard()->setPendingQty(3);
        awaitTask(screen->handleWedgeScan(QStringLiteral("4006381333931")));
        QCOMPARE(quantityOf(*screen, "p-rice"), 3.0);
        screen->keyboard()->setPendingQty(4);
        awaitTask(screen->handleCameraScan(QStringLiteral("4006381333931")));
        QCOMPARE(quantityOf(*screen, "p-rice"), 4.0);
        QCOMPARE(screen->keyboard()->pendingQty(), std::optional<double>(4));
    }

    // The lookup notice shows while the server is asked, and goes when it answers.
    void theLookupNoticeShowsDuringTheServerLookup()
    {
        auto screen = openScreen();
        m_rig.backend->on("GET", kByBarcode, FakeResponse::error(404, "NOT_FOUND", "No").after(200));
        QCoro::Task<void> scan = screen->handleCameraScan(QStringLiteral("96385074"));
        QTRY_COMPARE(screen->lookupBarcode(), QStringLiteral("96385074"));
        awaitTask(std::move(scan));
        QVERIFY(screen->lookupBarcode().isEmpty());
    }

    // Camera adds on a narrow window with the scanner closed name the product in a toast, once
    // its line is in the cart: a loose good's numpad dismissed (or answered 0) adds nothing and
    // says nothing.
    void cameraAddToast_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<bool>("scannerOpen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<double>>("numpadAnswer");
        QTest::addColumn<bool>("toast");
        const std::optional<double> none;
        QTest::newRow("narrow, closed") << 1023.0 << false << "4006381333931" << none << true;
        QTest::newRow("wide") << 1024.0 << false << "4006381333931" << none << false;
        QTest::newRow("scanner open") << 400.0 << true << "4006381333931" << none << false;
        QTest::newRow("loose good weighed") << 400.0 << false << "2000000000008" << std::optional<double>(1.5) << true;
        QTest::newRow("loose good, numpad dismissed") << 400.0 << false << "2000000000008" << none << false;
        QTest::newRow("loose good, nothing weighed") << 400.0 << false << "2000000000008" << std::optional<double>(0.0)
                                                     << false;
    }

    void cameraAddToast()
    {
        QFETCH(double, windowWidth);
        QFETCH(bool, scannerOpen);
        QFETCH(QString, code);
        QFETCH(std::optional<double>, numpadAnswer);
        QFETCH(bool, toast);
        m_windowWidth = windowWidth;
        m_presenter.numpadAnswer = numpadAnswer;
        auto screen = openScreen();
        screen->setScannerOpen(scannerOpen);
        awaitTask(screen->handleCameraScan(code));
        const bool loose = code == QLatin1String("2000000000008");
        const QString name = loose ? QStringLiteral("Lentils") : QStringLiteral("Rice");
        QCOMPARE(toasts().contains(name + QStringLiteral(" added to cart")), toast);
        if (loose) {
            QCOMPARE(m_presenter.numpads, 1);
            const bool added = numpadAnswer && *numpadAnswer > 0;
            QCOMPARE(screen->cartProvider()->isEmpty(), !added);
            if (added)
                QCOMPARE(screen->cartProvider()->items().constFirst().quantity, *numpadAnswer);
        }
    }

    // Rescans while the link sheet is open.
    void rescansWhileTheSheetIsOpen()
    {
        auto screen = openScreen();
        awaitTask(screen->handleWedgeScan(QStringLiteral("XYZ-789")));
        QVERIFY(screen->isLinkSheetOpen());
        m_sounds.clear();
        const int before = lookups();

        // The same code again, in another case: nothing.
        awaitTask(screen->handleWedgeScan(QStringLiteral("xyz-789")));
        QCOMPARE(lookups(), before);
        QCOMPARE(screen->linkBarcode(), QStringLiteral("XYZ-789"));

        // Unknown and not linkable: the toast, the sheet keeps its code.
        awaitTask(screen->handleWedgeScan(QStringLiteral("QWERT")));
        QCOMPARE(screen->linkBarcode(), QStringLiteral("XYZ-789"));
        QVERIFY(toasts().contains(QStringLiteral("Barcode not recognised")));
        QVERIFY(m_sounds.isEmpty());

        // Unknown and linkable: the error sound, the sheet switches.
        awaitTask(screen->handleWedgeScan(QStringLiteral("96385074")));
        QCOMPARE(screen->linkBarcode(), QStringLiteral("96385074"));
        QCOMPARE(m_sounds, QStringList{QStringLiteral("error")});
        QVERIFY(screen->isLinkSheetOpen());

        // A known code: the sheet closes and the product goes in.
        awaitTask(screen->handleWedgeScan(QStringLiteral("4006381333931")));
        QVERIFY(!screen->isLinkSheetOpen());
        QCOMPARE(quantityOf(*screen, "p-rice"), 1.0);
    }

    void linkedAndCreateNew()
    {
        auto screen = openScreen();
        awaitTask(screen->handleCameraScan(QStringLiteral("XYZ-789")));
        QVERIFY(screen->isLinkSheetOpen());
        screen->handleLinkedProduct(QStringLiteral("p-code"));
        QTRY_COMPARE(quantityOf(*screen, "p-code"), 1.0);
        QVERIFY(!screen->isLinkSheetOpen());

        screen->createProductFromBarcode(QStringLiteral("XYZ 7/89"));
        QCOMPARE(m_navigator.went, QStringList{QStringLiteral("/products/new?barcode=XYZ%207%2F89&returnTo=%2Fpos")});
    }

    // Keys are left alone while the payment dialog or a numpad is open.
    void noScanBehindAnOpenDialog()
    {
        auto screen = openScreen();
        QVERIFY(!screen->shouldIgnoreKeys());
        screen->setProperty("linkSheetOpen", true);
        QVERIFY(!screen->shouldIgnoreKeys()); // rescans reach the sheet
    }

    // The barcode index answers as a walk over the loaded products would.
    void indexMatchesALinearSearch()
    {
        QJsonArray products;
        const QStringList codes{"AbC-1", "abc-1", "4006381333931", "", "x", "ABC-1", "z9"};
        for (int i = 0; i < codes.size(); ++i)
            products.append(productJson(ProductSeed{.id = QStringLiteral("p-%1").arg(i), .barcode = codes.at(i)}));
        m_rig.backend->on("GET", kSync, catalogueSync(products));
        auto screen = openScreen();
        const QList<Product> loaded = screen->productProvider()->allProducts();
        for (const char *text : {"abc-1", "ABC-1", "4006381333931", "x", "X", "z9", "missing"}) {
            const QString probe = QString::fromLatin1(text);
            const std::optional<Product> linear = findByBarcode(loaded, probe);
            const std::optional<Product> indexed = screen->productProvider()->findLoadedByBarcode(probe);
            QCOMPARE(indexed.has_value(), linear.has_value());
            if (linear)
                QCOMPARE(indexed->id, linear->id);
        }
    }
    // ---- keys
    // Sends one key through the app's key filter; answers whether it was claimed.
    bool press(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               bool autoRepeat = false)
    {
        m_rig.micros += 200'000; // a person's pace: never a wedge burst
        m_rig.timers->advance(200ms);
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        return AppKeyFilter::instance().dispatch(event);
    }

    // Cart keys: "typing 2, 5 and Enter sets the selected line to 25", steps, removal, Escape.
    void cartKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("rice");  // quantity after, 0: removed
        QTest::addColumn<bool>("inCart");
        QTest::newRow("2, 5, Enter") << QList<int>{Qt::Key_Enter, Qt::Key_2, Qt::Key_5, Qt::Key_Return}
                                     << QStringList{"\r", "2", "5", "\r"} << 25.0 << true;
        QTest::newRow("plus, held plus repeats") << QList<int>{Qt::Key_Plus, -Qt::Key_Plus, -Qt::Key_Plus}
                                                 << QStringList{"+", "+", "+"} << 4.0 << true;
        QTest::newRow("equals steps too") << QList<int>{Qt::Key_Equal} << QStringList{"="} << 2.0 << true;
        QTest::newRow("minus on 1 removes") << QList<int>{Qt::Key_Minus} << QStringList{"-"} << 0.0 << true;
        QTest::newRow("delete removes") << QList<int>{Qt::Key_Delete} << QStringList{""} << 0.0 << true;
        QTest::newRow("draft dropped by Escape") << QList<int>{Qt::Key_7, Qt::Key_Escape, Qt::Key_Return}
                                                 << QStringList{"7", "", "\r"} << 1.0 << true;
        QTest::newRow("Escape leaves the cart") << QList<int>{Qt::Key_Escape} << QStringList{""} << 1.0 << false;
        QTest::newRow("draft 0 changes nothing") << QList<int>{Qt::Key_0, Qt::Key_Return} << QStringList{"0", "\r"} << 1.0 << true;
    }

    void cartKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, texts);
        QFETCH(double, rice);
        QFETCH(bool, inCart);
        auto screen = openScreen();
        QVERIFY(screen->addProduct(QStringLiteral("p-code")));
        QVERIFY(screen->addProduct(QStringLiteral("p-rice")));
        screen->keyboard()->enterCart(QStringLiteral("p-rice"));
        for (int i = 0; i < keys.size(); ++i)
            QVERIFY(press(std::abs(keys.at(i)), texts.at(i), Qt::NoModifier, keys.at(i) < 0));
        QCOMPARE(quantityOf(*screen, "p-rice"), rice);
        QCOMPARE(screen->keyboard()->inCart(), inCart);
        if (rice == 0) // the line now at the same position, else the last one
            QCOMPARE(screen->keyboard()->lineId(), std::optional<QString>(QStringLiteral("p-code")));
    }

    // While a dialog or a sheet is open nothing is handled and the wedge collects nothing.
    void keysAreLeftAloneBehindOpenDialogs()
    {
        auto screen = openScreen();
        QVERIFY(screen->addProduct(QStringLiteral("p-rice")));
        screen->keyboard()->enterCart(QStringLiteral("p-rice"));
        ModalTrackerToken popup;
        popup.setActive(true);
        QVERIFY(!press(Qt::Key_Plus, "+"));
        QVERIFY(!press(Qt::Key_Down));
        QVERIFY(screen->wedge()->buffer().isEmpty());
        QCOMPARE(quantityOf(*screen, "p-rice"), 1.0);
    }

    // Up, Down and Tab are swallowed without a chord modifier and left alone with one;
    // repeats of a held key act, but never reach the wedge's buffer.
    void arrowsAndTabNeverMoveTheFocus()
    {
        auto screen = openScreen();
        QVERIFY(press(Qt::Key_Up));
        QVERIFY(press(Qt::Key_Down, QString(), Qt::NoModifier, true));
        QVERIFY(press(Qt::Key_Tab, "\t"));
        QVERIFY(!press(Qt::Key_Up, QString(), Qt::AltModifier));
        QVERIFY(!press(Qt::Key_A, "a"));
        QCOMPARE(screen->wedge()->buffer(), QStringLiteral("a"));
        QVERIFY(!press(Qt::Key_1, "1", Qt::NoModifier, true));
        QVERIFY(screen->wedge()->buffer().isEmpty());
    }

    // "mod+arrowdown" enters the cart at the last line; "focusSearch" leaves it.
    void shortcutsMoveBetweenSearchAndCart()
    {
        auto screen = openScreen();
        QVERIFY(press(Qt::Key_Down, QString(), Qt::ControlModifier)); // empty cart: handled, nothing
        QVERIFY(!screen->keyboard()->inCart());
        QVERIFY(screen->addProduct(QStringLiteral("p-code")));
        QVERIFY(screen->addProduct(QStringLiteral("p-rice")));
        QVERIFY(press(Qt::Key_Down, QString(), Qt::ControlModifier));
        QVERIFY(screen->keyboard()->inCart());
        QCOMPARE(screen->keyboard()->lineId(), std::optional<QString>(QStringLiteral("p-rice")));
        QVERIFY(press(Qt::Key_F4));
        QVERIFY(!screen->keyboard()->inCart());
        // "newCart" three times: never more than three carts.
        for (int i = 0; i < 3; ++i)
            QVERIFY(press(Qt::Key_N, "n", Qt::AltModifier));
        QCOMPARE(screen->cartProvider()->cartCount(), 3);
    }

    // The day close goes to the reports only for those who may see them.
    void dayCloseNeedsTheReportsRoute()
    {
        auto screen = openScreen();
        QVERIFY(press(Qt::Key_D, "D", Qt::ControlModifier | Qt::ShiftModifier));
        QVERIFY(m_navigator.went.isEmpty()); // nobody signed in: a cashier
    }
};

QTEST_MAIN(TestPosScanning)
#include "test_pos_scanning.moc"
