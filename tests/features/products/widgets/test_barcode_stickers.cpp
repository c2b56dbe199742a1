// Barcode stickers and the barcode manager: the sticker's texts, symbology, page format and
// file names, and the manager's list, add, edit, primary and delete against the demo catalogue.
#include "../../../core/printing/recording_system_print.h"
#include "api_fixture.h"
#include "await_task.h"
#include "demo_products.h"
#include "fixtures.h"
#include "text_ink.h"

#include "core/network/api_client.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/network/http_client.h"
#include "core/printing/print_fonts.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/app_toast.h"
#include "features/products/widgets/barcode_manager_state.h"
#include "features/products/widgets/sticker_dialog_state.h"
#include "features/products/widgets/sticker_pdf.h"
#include "platform/preferences.h"
#include "platform/system_print_service.h"

#include <QFile>
#include <QJsonObject>
#include <QPageSize>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The page boxes a PDF declares, as "w x h" in points.
QStringList mediaBoxes(const QByteArray &pdf)
{
    // Works on the raw PDF bytes, so it finds the boxes that stand uncompressed in the file and
    // start at 0 0. The result has one entry per box found, so comparing it with a one-element
    // list also catches an extra page.
    QStringList boxes;
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    // Latin-1 turns every byte into one character, so binary streams inside the PDF cannot upset
    // the search.
    for (auto m = box.globalMatch(QString::fromLatin1(pdf)); m.hasNext();) {
        // Fractions are rounded to whole points: an A4 box of about 595.28 by 841.89 becomes
        // "595x842".
        const auto match = m.next();
        boxes.append(QString::number(qRound(match.captured(1).toDouble())) + "x" +
                     QString::number(qRound(match.captured(2).toDouble())));
    }
    return boxes;
}

// The default code is a valid EAN-13, which the symbology and text layer tests rely on. The spaces
// around the shop name are there to be trimmed. The two trailing fields stay empty until a test
// sets a font family and a language.
StickerContent content(const QString &code = QStringLiteral("4006381333931"))
{
    return StickerContent{code, QStringLiteral("Rice 5 kg"), QStringLiteral("৳420"), QStringLiteral(" Corner Mart "), {}, {}};
}

// Takes the place of the delete question: it notes the message, then answers yes by running the
// action to its end. The action is taken by value so that the closure lives in the coroutine's own
// frame while the task is suspended. The list behind the pointer must outlive the task.
QCoro::Task<bool> confirmAndRun(std::function<QCoro::Task<void>()> action, QStringList *asked, QString message)
{
    asked->append(message);
    QCoro::Task<void> run = action();
    co_await std::move(run);
    co_return true;
}

// One label job's bytes, or the failure the printer answers with.
class ScriptedTransport final : public RawPrinterTransport {
public:
    ScriptedTransport(QList<QByteArray> *sent, QString failure) : m_sent(sent), m_failure(std::move(failure)) {}
    // The co_return makes this a coroutine, so both exceptions are kept in the task and reach the
    // caller when it awaits, as a real transport's late failure would.
    QCoro::Task<void> send(QByteArray bytes) override
    {
        // The two kinds of exception lead to different texts in the dialog: this typed one names
        // the connection, while the plain runtime_error below ends in the general "Printing
        // failed."
        if (m_failure == QLatin1String("printer"))
            throw PrintFailure(PrintFailureCode::connectFailed, QStringLiteral("refused"));
        if (m_failure == QLatin1String("other"))
            throw std::runtime_error("the socket layer broke");
        m_sent->append(bytes);
        co_return;
    }

private:
    // Not owned. The factory makes a new transport for a job, so the bytes are collected in a list
    // that belongs to the test.
    QList<QByteArray> *m_sent;
    QString m_failure;
};

// The tests depend on these values: the id is what the default printer setting refers to, the name
// appears in "Sent to Shelf labels", and the 50 by 25 mm size returns in the dialog's size line
// and in the job's SIZE command. The address holds a queue name for a system printer and host:port
// for a network one.
PrinterProfile labelPrinter(PrinterTransportType transport, const QString &address)
{
    PrinterProfile label;
    label.id = QStringLiteral("shelf");
    label.name = QStringLiteral("Shelf labels");
    label.role = PrinterRole::label;
    label.transport = transport;
    label.address = address;
    label.paperWidthMm = 50;
    label.labelHeightMm = 25;
    return label;
}

// What the sticker dialog told the user: its notices, its lasting failures, and the way to the
// print dialog that the last failure offered.
struct DialogNotices {
    QStringList notices;
    QStringList failures;
    // Stays empty until a failure is announced, so testing it for a target tells whether the way
    // to the print dialog was offered.
    std::function<void()> useDialog;

    // Both callbacks capture this object, so it must outlive the dialog that calls them. The tests
    // declare it before the dialog, which makes it the later one to be destroyed.
    void attachTo(StickerDialogServices &services)
    {
        services.notice = [this](const QString &t) { notices.append(t); };
        services.failureNotice = [this](const QString &t, std::function<void()> action) {
            failures.append(t);
            useDialog = std::move(action);
        };
    }
};

} // namespace

// Qt Test runs the private slots, pairing each foo_data() table with foo() and wrapping every row
// in init() and cleanup(). The backend is therefore started and seeded anew for each row, and the
// message lists begin empty. Tests that need the manager get it from manager(), while the dialog
// tests build their own preferences and printers.
class TestBarcodeStickers : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // The manager's requests go to this fixture's fake backend, where the tests count them, read
    // their bodies or script the answers.
    ApiFixture m_api;
    QStringList m_errors;
    QStringList m_successes;
    QStringList m_asked;

    // Returns a manager whose first load has ended, whether it succeeded or failed. Its toasts and
    // delete questions land in the member lists. The product id and the custom flag are set before
    // start(), because start() begins the load for that product.
    std::unique_ptr<BarcodeManagerState> manager(const QString &productId, bool custom = false)
    {
        BarcodeManagerServices s;
        s.client = &m_api.client();
        s.errorToast = [this](const QString &t) { m_errors.append(t); };
        s.successToast = [this](const QString &t) { m_successes.append(t); };
        s.confirmDelete = [this](QObject *, QString, QString message, std::function<QCoro::Task<void>()> action) {
            return confirmAndRun(std::move(action), &m_asked, std::move(message));
        };
        auto m = std::make_unique<BarcodeManagerState>(s);
        m->setProductId(productId);
        m->setCustomBarcode(custom);
        m->start();
        // QTRY_VERIFY contains a bare return, which does not compile in a function that returns a
        // value, hence the void lambda. On a timeout the failure is recorded, but only the lambda
        // is left and the manager is still returned.
        [&m] { QTRY_VERIFY(!m->loading()); }();
        return m;
    }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run, because many checks compare literal English texts. The
        // fonts are loaded here too, before the first sticker is drawn.
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        loadShippedFonts();
    }
    void init()
    {
        // The backend has to be running before the products are seeded into it. A failed start
        // leaves init() at once, and Qt Test then skips the test function.
        QVERIFY(m_api.start());
        ApiFixture::signInAs(QStringLiteral("OWNER"));
        seedDemoProducts(m_api.backend());
        m_errors.clear();
        m_successes.clear();
        m_asked.clear();
    }
    void cleanup()
    {
        // managerView() points the shared client at this backend's address. Resetting it before
        // the backend stops keeps that setup from reaching the next test.
        ApiClient::resetForTests();
        m_api.stop();
    }

    void stickerTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("short") << "Rice 5 kg" << "RICE 5 KG";
        // Eighteen characters is the longest name kept whole. With nineteen, the first fifteen are
        // kept and three dots added, which again makes eighteen.
        QTest::newRow("eighteen") << "abcdefghijklmnopqr" << "ABCDEFGHIJKLMNOPQR";
        QTest::newRow("nineteen") << "abcdefghijklmnopqrs" << "ABCDEFGHIJKLMNO...";
    }
    void stickerTexts()
    {
        QFETCH(QString, name);
        QTEST(stickerNameLine(name), "line");
        // The shop line is trimmed as well as put in capitals; this check does not depend on the
        // row.
        QCOMPARE(stickerShopLine(QStringLiteral("  Corner mart ")), QStringLiteral("CORNER MART"));
    }


    // A name in the shop's own script is drawn as its face alone draws it: Arabic with its dots and joins,
    // Urdu in Nastaliq (the Latin face first in line must not hand Urdu to another Arabic face).
    void scriptNamesKeepTheirFace_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("price");
        QTest::newRow("ar") << "ar" << "أرز بسمتي ثلج" << kPrintArabicFamily << "";
        QTest::newRow("ar with price") << "ar" << "زيت زيتون" << kPrintArabicFamily << "12.50";
        QTest::newRow("ur") << "ur" << "باسمتی چاول" << kPrintUrduFamily << "";
        QTest::newRow("ur with price") << "ur" << "ٹماٹر" << kPrintUrduFamily << "Rs 80";
        QTest::newRow("bn") << "bn" << "মসুর ডাল" << kPrintBengaliFamily << "";
    }
    void scriptNamesKeepTheirFace()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(QString, price);
        StickerContent sticker = content();
        sticker.name = name;
        sticker.priceText = price;
        // Without a shop name its text cannot add ink to the strip that is compared below.
        sticker.shopName.clear();
        sticker.fallbackFamilies = {family}; // what the dialog loads for the language
        sticker.language = language;
        // The sticker is 2 by 1 inches, so this gives a picture of 2400 by 1200 pixels, fine
        // enough for dots and joins to count in the comparison.
        constexpr int dpi = 1200;
        const QImage image = renderStickerImage(sticker, dpi);
        // Keeps the part above the bars, whose top edge is looked for in the middle column, and
        // cuts it down to its ink.
        const QImage row = inkIn(image, QRect(0, 0, image.width(), barsTop(image, image.width() / 2)));
        QVERIFY(!row.isNull());
        // The reference is the same name drawn with the expected face alone, at the same scale:
        // dpi / 72 is the pixels per point, here about 16.7.
        const QImage expected = drawnAlone(name, family, 8, true, dpi / 72.0);
        // Only a lower limit, with four pixels of slack, since a row that also holds a price may
        // be wider than the name alone.
        QVERIFY(row.width() >= expected.width() - 4);
        const double wrong = inkMismatch(row, expected, name.isRightToLeft());
        // Some difference is tolerated, as the two drawings need not match pixel for pixel. The
        // measured value is printed on failure, which helps when a font changes.
        QVERIFY2(wrong < 0.25, qPrintable(QString::number(wrong)));
    }

    // The PDF's text layer (search, copy) holds the texts the picture shows, in logical order: Bengali vowel
    // signs after their consonant, the Urdu name at all.
    void thePdfTextLayerHoldsTheTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("bn") << "bn" << "চিনি মসুর" << kPrintBengaliFamily;
        QTest::newRow("ar") << "ar" << "زيت زيتون" << kPrintArabicFamily;
        QTest::newRow("ur") << "ur" << "باسمتی چاول" << kPrintUrduFamily;
        QTest::newRow("hi") << "hi" << "चीनी" << kPrintDevanagariFamily;
    }
    void thePdfTextLayerHoldsTheTexts()
    {
        // The check needs an outside program to read the PDF back. Where it is missing the row is
        // skipped, not failed.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils is not installed");
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, family);
        StickerContent sticker = content();
        sticker.name = name;
        sticker.fallbackFamilies = {family};
        sticker.language = language;
        QTemporaryDir dir;
        QFile file(dir.filePath("sticker.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(buildStickerPdf(sticker));
        // Closing writes out the buffered bytes; otherwise the other process could read a file
        // that is cut short.
        file.close();
        QProcess process;
        // The "-" sends the text to standard output, which is read below as UTF-8.
        process.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
        QVERIFY(process.waitForFinished(20000));
        QString text = QString::fromUtf8(process.readAllStandardOutput());
        // Spaces and line breaks in extracted text depend on the layout, so they are removed here
        // and the spaces are removed from the wanted texts too: "CORNER MART" is looked for as
        // "CORNERMART".
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        for (QString wanted : {name, QStringLiteral("CORNER MART"), QStringLiteral("৳420")}) {
            wanted.remove(QLatin1Char(' '));
            QVERIFY2(text.contains(wanted), qPrintable(text + " / " + wanted));
        }
        // The second form accepts the code without its first digit, 006381333931, because an
        // EAN-13 layout may set that digit apart from the other twelve.
        QVERIFY2(text.contains(QStringLiteral("4006381333931")) || text.contains(QStringLiteral("4006381333931").mid(1)),
                 qPrintable(text));
    }

    void symbology_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ean");
        // Twelve digits count as an EAN-13 that still lacks its check digit.
        QTest::newRow("12 digits") << "400638133393" << true;
        QTest::newRow("13 with check") << "4006381333931" << true;
        // For 400638133393 the digits weighted 1, 3, 1, 3 and so on add up to 89, so the check
        // digit must be 1 to reach 90. A final 2 rules out EAN-13.
        QTest::newRow("13 wrong check") << "4006381333932" << false;
        QTest::newRow("8 digits") << "12345670" << false;
        QTest::newRow("letters") << "AB-12" << false;
    }
    void symbology()
    {
        QFETCH(QString, code);
        QFETCH(bool, ean);
        QCOMPARE(stickerSymbology(code) == BarcodeSymbology::ean13, ean);
    }

    void pageFormats()
    {
        // 144 by 72 points is 2 by 1 inches, the sticker's own page.
        QCOMPARE(mediaBoxes(buildStickerPdf(content())), QStringList{"144x72"});
        // A full sheet keeps its own size, so the sticker is placed on the A4 page and the page
        // box is that of the paper.
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20));
        QVERIFY(isStickerCutSheet(a4));
        QCOMPARE(mediaBoxes(buildStickerPdf(content(), a4)), QStringList{"595x842"});
        // A small label or a narrow roll gets the plain sticker page.
        const QPageLayout label(QPageSize(QSizeF(200, 100), QPageSize::Point), QPageLayout::Portrait, QMarginsF());
        QVERIFY(!isStickerCutSheet(label));
        QCOMPARE(mediaBoxes(buildStickerPdf(content(), label)), QStringList{"144x72"});
        // With no layout at all there is no sheet to cut from.
        QVERIFY(!isStickerCutSheet(std::nullopt));
        // Code 128 for anything that is not an EAN.
        QCOMPARE(mediaBoxes(buildStickerPdf(content(QStringLiteral("CUSTOM-7")))), QStringList{"144x72"});
    }

    void previewDrawsTheBars()
    {
        const QImage image = renderStickerImage(content(), 300);
        // 2 by 1 inches at 300 dpi.
        QCOMPARE(image.size(), QSize(600, 300));
        // Dark pixels in the lower half (the bars), none in the padding.
        int dark = 0;
        // The scan line at y 230 crosses the bars and leaves out 30 pixels, a tenth of an inch, at
        // either side. Of the 540 pixels read, more than 50 must be dark.
        for (int x = 30; x < 570; ++x)
            dark += qGray(image.pixel(x, 230)) < 100 ? 1 : 0;
        QVERIFY(dark > 50);
        for (int x = 0; x < 600; ++x)
            QCOMPARE(qGray(image.pixel(x, 2)), 255);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "4006381333931" << "barcode-4006381333931.pdf";
        // The leading dot and the slash are both replaced while the second dot stays, giving
        // "_._x". The name can then neither climb out of a folder nor start as a hidden file.
        QTest::newRow("path") << "../x" << "barcode-_._x.pdf";
        QTest::newRow("backslash") << "a\\b" << "barcode-a_b.pdf";
        QTest::newRow("newline") << "a\nb" << "barcode-a_b.pdf";
        // Letters outside ASCII, spaces and the plus sign are kept, whereas the euro sign in the
        // next row is replaced.
        QTest::newRow("kept") << "AB 12+é" << "barcode-AB 12+é.pdf";
        QTest::newRow("symbol") << "a€b" << "barcode-a_b.pdf";
    }
    void fileNames()
    {
        QFETCH(QString, code);
        QTEST(stickerFileName(code), "file");
        // The print job's name is built separately from the file name, and it too must stay on one
        // line for a code such as "a\nb".
        QVERIFY(!stickerJobName(code).contains(QLatin1Char('\n')));
    }

    void managerLifecycle()
    {
        // The product's own barcode comes first, as primary.
        auto m = manager(QStringLiteral("p-soap"));
        QCOMPARE(m->count(), 1);
        QVERIFY(m->list().at(0).isPrimary);
        // A primary barcode may be deleted while it is alone. Once others exist it may not, as the
        // checks after the two adds show.
        QVERIFY(m->canDelete(m->list().at(0))); // the only one
        // Typed: an empty draft sends nothing.
        QVERIFY(!awaitTask(m->handleAdd(QStringLiteral("  "), QString(), false, false)));
        // The blank draft is refused before any request goes out: the error is shown and the
        // backend has counted no POST.
        QCOMPARE(m_errors, QStringList{m_translator.text("barcode.errorEmpty")});
        QCOMPARE(m_api.backend().count("POST", "/products/:id/barcodes"), 0);
        // Code and label are both trimmed before sending, so " 111 " arrives as "111" and " Box "
        // as "Box".
        QVERIFY(awaitTask(m->handleAdd(QStringLiteral(" 111 "), QStringLiteral(" Box "), false, false)));
        // With the last argument set the server makes the code, so an empty draft is accepted
        // here.
        QVERIFY(awaitTask(m->handleAdd(QString(), QString(), false, true)));
        QCOMPARE(m->count(), 3);
        QVERIFY(!m->canDelete(m->list().at(0)));
        const QJsonObject typed = m_api.backend().requestsTo("POST", "/products/:id/barcodes").first().json().toObject();
        QCOMPARE(typed.value("barcode").toString(), QStringLiteral("111"));
        QCOMPARE(typed.value("label").toString(), QStringLiteral("Box"));
        // The refused blank draft has added nothing to this list, and a typed and a generated code
        // are announced with different texts.
        QCOMPARE(m_successes, (QStringList{m_translator.text("barcode.added"), m_translator.text("barcode.generated")}));
        // A copy, not a reference, because the list is read again after later changes and this
        // record's id is still needed then.
        const ProductBarcode generated = m->list().at(2);
        QVERIFY(generated.isGenerated);
        QVERIFY(m->canPrint(generated));
        QVERIFY(!m->canPrint(m->list().at(1)));

        // Edit sends only what changed; nothing changed sends nothing.
        const QString typedId = m->list().at(1).id;
        // Saving unchanged values counts as success although no PATCH is sent.
        QVERIFY(awaitTask(m->handleSaveEdit(typedId, QStringLiteral("111"), QStringLiteral("Box"))));
        QCOMPARE(m_api.backend().count("PATCH", "/products/:id/barcodes/:barcodeId"), 0);
        // An emptied label is a change and goes out as an empty string, while the unchanged code
        // is left out of the body.
        QVERIFY(awaitTask(m->handleSaveEdit(typedId, QStringLiteral("111"), QString())));
        QCOMPARE(m_api.backend().requestsTo("PATCH", "/products/:id/barcodes/:barcodeId").last().json().toObject(),
                 (QJsonObject{{"label", ""}}));
        // A code cannot be edited to blank; the save is refused.
        QVERIFY(!awaitTask(m->handleSaveEdit(typedId, QStringLiteral(" "), QString())));

        // Primary: the server moves the star, seen after the re-read.
        awaitTask(m->handleSetPrimary(generated.id));
        QVERIFY(m->list().at(2).isPrimary);
        QVERIFY(!m->list().at(0).isPrimary);
        // The rule follows the star: the newly chosen primary is now the one that cannot be
        // deleted while others exist.
        QVERIFY(!m->canDelete(m->list().at(2)));

        // Delete asks with the code, removes and reads again.
        awaitTask(m->runDelete(typedId));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().contains(QStringLiteral("111")));
        QCOMPARE(m->count(), 2);
    }

    // The view: the add buttons open the panel in the chosen mode, the tick and the typed code
    // reach the request, and a successful add closes the panel and shows the re-read list.
    void managerView()
    {
        // The QML view makes its own state, so the services cannot be handed in as manager() does.
        // The shared client is pointed at the fake backend instead, before the view is loaded and
        // its first request goes out.
        ApiClient::client().setBaseUrl(QUrl(m_api.backend().baseUrl()));
        ApiClient::initialize([] {});
        ApiFixture::signInAs(QStringLiteral("OWNER"));
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("features/products/widgets/BarcodeManager.qml"), &errors,
                                   {{"productId", "p-soap"}, {"productName", "Bath soap"}, {"width", 360}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(400, 700);
        view->show();
        // Mouse events need a window that is on screen, so the clicks wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *state = view->rootObject()->property("state").value<BarcodeManagerState *>();
        QVERIFY(state);
        QTRY_VERIFY(!state->loading());
        auto item = [&view](const char *name) { return findInWindow(*view, QString::fromLatin1(name)); };
        // Finds the item afresh on each call and clicks its centre, turned into window
        // coordinates. A missing or hidden item records a failure under its name, but the return
        // leaves only this lambda, so the test goes on.
        auto click = [&view, &item](const char *name) {
            QQuickItem *target = item(name);
            QVERIFY2(target && target->isVisible(), name);
            QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                              target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        };
        QVERIFY(!item("barcodeAddPanel")->isVisible());

        click("barcodeGenerate");
        QVERIFY(item("barcodeAddPanel")->isVisible());
        QVERIFY(item("barcodeGenerateNote")->isVisible());
        QVERIFY(!item("barcodeDraft")->isVisible());
        click("barcodeAddSubmit");
        // The product starts with one barcode of its own, so the generated one makes two and the
        // typed one below makes three.
        QTRY_COMPARE(state->count(), 2);
        QVERIFY(m_api.backend().requestsTo("POST", "/products/:id/barcodes").last().json().toObject().value("autoGenerate").toBool());
        QTRY_VERIFY(!item("barcodeAddPanel")->isVisible());

        // Typed, made primary: the panel holds its input until the add went through.
        click("barcodeAdd");
        QVERIFY(!item("barcodeGenerateNote")->isVisible());
        // The text property is set directly instead of sending key events; the spaces show that
        // the trimming also holds for input from the view.
        item("barcodeDraft")->setProperty("text", QStringLiteral(" 555 "));
        click("barcodeMakePrimary");
        click("barcodeAddSubmit");
        QTRY_COMPARE(state->count(), 3);
        const QJsonObject typed = m_api.backend().requestsTo("POST", "/products/:id/barcodes").last().json().toObject();
        QCOMPARE(typed.value("barcode").toString(), QStringLiteral("555"));
        QVERIFY(typed.value("isPrimary").toBool());
        QTRY_VERIFY(!item("barcodeAddPanel")->isVisible());
        // The draft is emptied once the add has gone through, so the next add does not start with
        // the old code.
        QCOMPARE(item("barcodeDraft")->property("text").toString(), QString());
    }

    // Print: no label printer opens the print dialog (the face on the dialog's sheet); a system
    // label printer gets the 144 x 72 PDF directly; a refusal leaves a failure whose action
    // opens the print dialog.
    void stickerPrintRoutes_data()
    {
        QTest::addColumn<bool>("hasPrinter");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("failure");
        // With no label printer the accept column plays no part: no job is sent and the print
        // dialog opens straight away.
        QTest::newRow("no label printer") << false << true << 0 << QString() << QString();
        QTest::newRow("system printer takes it") << true << true << 1 << "Sent to Shelf labels" << QString();
        QTest::newRow("system printer refuses") << true << false << 1 << QString() << "The printer did not take the job.";
    }
    void stickerPrintRoutes()
    {
        QFETCH(bool, hasPrinter);
        QFETCH(bool, accept);
        QFETCH(int, jobs);
        QFETCH(QString, notice);
        QFETCH(QString, failure);
        // Declared first so that it is destroyed last, after the store and the printer settings.
        TempDataDir dir;
        Preferences store;
        PrinterPrefs prefs(store);
        if (hasPrinter) {
            const PrinterProfile label = labelPrinter(PrinterTransportType::system, QStringLiteral("Shelf_Q"));
            // The profile is saved before it is made the default, because the default refers to it
            // by id.
            QVERIFY(prefs.saveProfile(label));
            QVERIFY(prefs.setDefaultPrinter(PrinterRole::label, label.id));
        }
        RecordingSystemPrint system;
        system.accept = accept;
        StickerDialogServices services;
        services.prefs = &prefs;
        services.system = &system;
        DialogNotices told;
        told.attachTo(services);
        StickerDialogState dialog(services);
        dialog.setBarcode(QStringLiteral("4006381333931"));
        dialog.setProductName(QStringLiteral("Rice"));
        dialog.setPriceText(QStringLiteral("42.00"));
        dialog.start();
        QTRY_VERIFY(dialog.ready());
        QCOMPARE(dialog.hasLabelPrinter(), hasPrinter);
        // The dialog's own page (no printer, or the system's) is 2" x 1".
        QCOMPARE(dialog.sizeLine(), QStringLiteral("Prints a 2\" x 1\" sticker"));

        awaitTask(dialog.runPrint());
        QCOMPARE(system.jobs.size(), jobs);
        if (jobs) {
            // For a system printer the profile's address is the queue name. The job's name is the
            // file name without ".pdf".
            QCOMPARE(system.jobs.first().queue, QStringLiteral("Shelf_Q"));
            QCOMPARE(system.jobs.first().name, QStringLiteral("barcode-4006381333931"));
            QCOMPARE(mediaBoxes(system.jobs.first().pdf), QStringList{"144x72"});
        }
        QCOMPARE(told.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(told.failures, failure.isEmpty() ? QStringList() : QStringList{failure});
        // Set only in the refused row. Calling it does what the user's click on the failure would
        // do, and the dialog may open a little later, hence the wait.
        if (told.useDialog) {
            told.useDialog();
            QTRY_COMPARE(system.dialogs.size(), 1);
        }
        // The dialog opens once with no printer and once, through the action above, after a
        // refusal. It stays closed when the printer takes the job.
        QCOMPARE(system.dialogs.size(), hasPrinter && accept ? 0 : 1);
        if (!system.dialogs.isEmpty()) {
            QCOMPARE(system.dialogs.first(), QStringLiteral("barcode-4006381333931"));
            QCOMPARE(mediaBoxes(system.dialogPdf), QStringList{"595x842"}); // the sheet the dialog asked for
        }
    }

    // A thermal label printer (not the system's) gets the sticker through the print service as
    // a TSPL picture job; its failure, and any other error, leave the persistent failure with
    // the way to the print dialog, and are reported.
    void stickerToALabelPrinter_data()
    {
        QTest::addColumn<QString>("failure"); // "", "printer", "other"
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("failureText");
        QTest::newRow("taken") << "" << "Sent to Shelf labels" << QString();
        QTest::newRow("printer fails") << "printer" << QString() << "Could not connect to the printer.";
        QTest::newRow("another error") << "other" << QString() << "Printing failed.";
    }
    void stickerToALabelPrinter()
    {
        QFETCH(QString, failure);
        QFETCH(QString, notice);
        QFETCH(QString, failureText);
        TempDataDir dir;
        Preferences store;
        PrinterPrefs prefs(store);
        QVERIFY(prefs.saveProfile(labelPrinter(PrinterTransportType::network, QStringLiteral("192.168.1.50:9100"))));
        QVERIFY(prefs.setDefaultPrinter(PrinterRole::label, QStringLiteral("shelf")));
        RecordingSystemPrint system;
        PrintService printing(&prefs, &system, nullptr);
        QList<QByteArray> sent;
        QStringList addresses;
        // Replaces the connection to a real printer, so nothing reaches the network. The address
        // is noted on every call, which lets the test prove that one job opens one connection.
        printing.setTransportFactory([&](const PrinterProfile &profile) -> std::unique_ptr<RawPrinterTransport> {
            addresses.append(profile.address);
            return std::make_unique<ScriptedTransport>(&sent, failure);
        });
        // Starts counting before the print runs, so a failure reported during it is seen.
        ReportedErrors reported;
        StickerDialogServices services;
        services.prefs = &prefs;
        services.system = &system;
        services.printService = &printing;
        DialogNotices told;
        told.attachTo(services);
        StickerDialogState dialog(services);
        dialog.setBarcode(QStringLiteral("2000000000015"));
        dialog.setProductName(QStringLiteral("Eggs (dozen)"));
        dialog.setPriceText(QStringLiteral("৳150"));
        dialog.start();
        QTRY_VERIFY(dialog.ready());
        // The text names the label it prints, not the PDF's page.
        QCOMPARE(dialog.sizeLine(), QStringLiteral("Prints a 50 x 25 mm sticker"));

        awaitTask(dialog.runPrint());
        QCOMPARE(addresses, QStringList{"192.168.1.50:9100"});
        // The system's print queue must not be used for a network label printer, even when the
        // sending fails.
        QVERIFY(system.jobs.isEmpty());
        QCOMPARE(told.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(told.failures, failureText.isEmpty() ? QStringList() : QStringList{failureText});
        // A failure is reported once, whichever kind of exception caused it, and a taken job
        // reports nothing.
        QCOMPARE(reported.count(), failure.isEmpty() ? 0 : 1);
        if (failure.isEmpty()) {
            QCOMPARE(sent.size(), 1);
            // A picture job for the 50 x 25 mm label, never printer text.
            QVERIFY(sent.first().startsWith("SIZE 50 mm,25 mm"));
            QVERIFY(sent.first().contains("BITMAP"));
            QVERIFY(!sent.first().contains("TEXT"));
            QVERIFY(!sent.first().contains("BARCODE"));
        } else {
            QVERIFY(told.useDialog);
            told.useDialog();
            QTRY_COMPARE(system.dialogs, QStringList{"barcode-2000000000015"});
        }
    }

    // Download writes the stored 144 x 72 PDF where the user chose; a place that cannot be
    // written says so instead of looking saved.
    void downloadWritesTheStoredPdf()
    {
        TempDataDir dir;
        Preferences store;
        PrinterPrefs prefs(store);
        RecordingSystemPrint system;
        StickerDialogServices services;
        services.prefs = &prefs;
        services.system = &system;
        StickerDialogState dialog(services);
        // A code with path characters shows that the proposed file name is the cleaned one.
        dialog.setBarcode(QStringLiteral("../x"));
        dialog.setProductName(QStringLiteral("Rice"));
        dialog.setPriceText(QStringLiteral("42.00"));
        // Nothing to write before the PDF exists.
        QVERIFY(!dialog.saveTo(QUrl::fromLocalFile(dir.file("early.pdf"))));
        QVERIFY(!QFile::exists(dir.file("early.pdf")));
        dialog.start();
        QTRY_VERIFY(dialog.ready());
        QCOMPARE(dialog.fileName(), QStringLiteral("barcode-_._x.pdf"));

        const QString target = dir.file(dialog.fileName());
        QVERIFY(dialog.saveTo(QUrl::fromLocalFile(target)));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Byte for byte what the dialog holds, so the file is not a second rendering.
        QCOMPARE(written.readAll(), dialog.pdf());
        QCOMPARE(mediaBoxes(dialog.pdf()), QStringList{"144x72"});

        // Created only now, so the counts below cover just the two failures that follow.
        ReportedErrors reported;
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
        // The missing folders are not created for the user; the save fails. The next target fails
        // because it is not a local file.
        QVERIFY(!dialog.saveTo(QUrl::fromLocalFile(dir.file("missing/folder/sticker.pdf"))));
        QVERIFY(!dialog.saveTo(QUrl(QStringLiteral("https://shop.example/sticker.pdf"))));
        // Each failed save is reported once and shown in one toast.
        QCOMPARE(reported.count(), 2);
        QCOMPARE(AppToast::instance().count(), 2);
        // The toasts live in a shared instance and would otherwise still be there for the next
        // test.
        AppToast::instance().resetForTests();
    }

    void managerFailures()
    {
        ReportedErrors reported;
        m_api.backend().on("GET", "/products/:id/barcodes", FakeResponse::error(500, "BOOM", "down"));
        auto m = manager(QStringLiteral("p-soap"));
        QCOMPARE(m->count(), 0);
        QVERIFY(m_errors.isEmpty()); // the empty state, no message
        m_api.backend().on("POST", "/products/:id/barcodes", FakeResponse::error(400, "DUPLICATE", "Barcode in use"));
        // The server's own message reaches the user unchanged, and the add returns false.
        QVERIFY(!awaitTask(m->handleAdd(QStringLiteral("222"), QString(), false, false)));
        QCOMPARE(m_errors, QStringList{"Barcode in use"});
        // The busy mark must be taken back after a failure too, or the manager would look occupied
        // for good.
        QVERIFY(!m->busy());
        // A custom-barcode product always generates: no code is sent.
        // The answer carries every field a barcode record requires.
        const QJsonObject generated{{"id", "b"}, {"productId", "p-soap"}, {"storeId", "st-demo-main"}, {"barcode", "200"}};
        // Takes the place of the scripted 400 above for the same route. The GET route still
        // answers 500, so the add succeeds although the list cannot be read.
        m_api.backend().on("POST", "/products/:id/barcodes", FakeResponse::json(201, generated));
        auto custom = manager(QStringLiteral("p-soap"), true);
        // The typed "333" and the generate argument of false are both overruled by the product's
        // custom flag, as the request body shows.
        QVERIFY(awaitTask(custom->handleAdd(QStringLiteral("333"), QString(), false, false)));
        const QJsonObject body = m_api.backend().requestsTo("POST", "/products/:id/barcodes").last().json().toObject();
        QVERIFY(body.value("autoGenerate").toBool());
        QVERIFY(!body.contains("barcode"));
    }
};

// Supplies main() with a Qt application object, which fonts, images and the QML view need. The moc
// include that follows is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBarcodeStickers)
#include "test_barcode_stickers.moc"
