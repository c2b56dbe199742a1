// The product form's rules without its view: the payload it sends, the texts it opens with,
// the dirty check, the unit, tax and auto-generate rules, the required name and the submit.
#include "await_task.h"
#include "fixtures.h"

#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "features/products/widgets/product_form_state.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds a token in the three-part JWT shape: header, claims and a last part. Nothing is signed;
// the last part is a fixed text. The exp claim, in seconds since the epoch, lies far in the future
// so the session does not run out during a test.
QString validToken()
{
    // JWT parts use the URL-safe base64 alphabet and drop the trailing "=" signs, so both options
    // are needed.
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QJsonObject claims{{"sub", "u-1"}, {"exp", 4102444800.0}};
    return part("{\"alg\":\"HS256\"}") + QLatin1Char('.') + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".c2ln");
}

// A signed-in session whose shop tax the test sets.
struct Session {
    // The provider below holds on to the store, the preferences and the client, so these are
    // declared first: built before it and destroyed after it.
    MemorySecureStore secrets;
    Preferences prefs;
    HttpClient http{QUrl(QStringLiteral("https://shop.example/api"))};
    AuthProvider auth{secrets, prefs, Clock::shared(), http};

    // Returns with the user signed in, so a form built on auth sees the tax settings at once. An
    // empty optional stands for a shop without any tax settings, which is not the same as settings
    // that are switched off.
    explicit Session(std::optional<ShopTaxSettings> tax)
    {
        // Signing in waits until the provider has finished loading. If that never happens, the
        // macro records a failure and leaves the constructor, and the session stays signed out.
        QTRY_VERIFY(auth.isLoaded());
        UserInfo u;
        // The same id as the sub claim in validToken, so token and user agree.
        u.id = QStringLiteral("u-1");
        u.name = QStringLiteral("Rina");
        u.email = QStringLiteral("rina@shop.test");
        u.organizationId = QStringLiteral("org-1");
        u.organizationTax = std::move(tax);
        awaitTask(auth.setAuth(validToken(), u, {}));
    }
};

// The defaults give an enabled tax at 5% with three rates to choose from. A test that needs tax
// switched off passes false last and keeps a rate in place, so that only the switch differs.
ShopTaxSettings vat(double defaultRate = 5, QList<double> rates = {0, 5, 7.5}, bool enabled = true)
{
    ShopTaxSettings t;
    t.enabled = enabled;
    t.defaultRate = defaultRate;
    t.label = QStringLiteral("VAT");
    t.rates = std::move(rates);
    return t;
}

// Makes a new record on each call. The form edits the record it is given, so sharing one between
// forms would carry changes from one to the next. Every field that opens as text has a value, and
// the name is 12 characters long, which labelsAndCounter relies on.
std::shared_ptr<ProductFormData> product()
{
    auto p = std::make_shared<ProductFormData>();
    p->name = QStringLiteral("Basmati rice");
    p->sku = QStringLiteral("RICE-1");
    p->barcode = QStringLiteral("8901234567890");
    p->costPrice = 80;
    p->sellingPrice = 100;
    p->stock = 12.5;
    p->lowStockThreshold = 5;
    p->unit = QStringLiteral("kg");
    p->isLooseGood = true;
    p->taxRate = 7.5;
    return p;
}

// A form state wired to a submit callback that records what it receives. The callback captures
// this, so a Form has to stay where it was built. The two members it uses are declared before
// state and therefore outlive it.
struct Form {
    // Holds the pointers as submitted, not copies: later edits of the form show through these
    // entries, and a test can check that the very same record was sent.
    QList<std::shared_ptr<ProductFormData>> submitted;
    std::function<void()> fail; // throws, when set
    ProductFormState state;

    Form(AuthProvider *session, std::shared_ptr<ProductFormData> initial, ProductFormOptions options = {})
        : state(session, std::move(initial), std::move(options), [this](std::shared_ptr<ProductFormData> data) {
              return record(std::move(data));
          })
    {
    }
    // Records first and fails second, so a refused try still counts in submitted. As this is a
    // coroutine, what fail throws is kept in the task and surfaces where the form awaits it, like
    // a failed request.
    QCoro::Task<void> record(std::shared_ptr<ProductFormData> data)
    {
        submitted.append(data);
        if (fail)
            fail();
        co_return;
    }
    QString json() const { return state.form()->toJson().toJsonString(); }
};

// Imitates a server answering 400 with a JSON body. The message inside the body is what the submit
// test expects on the banner; the "400" is just the exception's own text.
HttpClientError serverRefusal(const QString &message)
{
    ApiResponse answer;
    answer.statusCode = 400;
    answer.data = QJsonObject{{"code", "VALIDATION"}, {"message", message}};
    return HttpClientError(HttpErrorKind::BadResponse, RequestOptions{}, answer, QStringLiteral("400"));
}

} // namespace

class TestProductForm : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // Declared before m_translations, which takes a reference to it when it is built.
    Preferences m_prefs;
    Translations m_translations{m_prefs};

    // Looks up the expected wording from the loaded language, so checks built on it survive a
    // change of the English text. Checks with literal English pin the wording on purpose.
    QString t(const char *key) const { return m_translator.text(QString::fromLatin1(key)); }

private slots:
    // The shared translations point at a member of this object, so cleanupTestCase has to clear
    // them before it is destroyed.
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        Translations::setShared(&m_translations);
    }
    void cleanupTestCase() { Translations::setShared(nullptr); }

    // Without a starting record the form creates its own. Comparing the whole JSON text pins the
    // key order, the number forms (0.0 for amounts, a bare 1 for the threshold) and an unset tax
    // rate going out as null. The name keeps its blanks: trimming is not part of the payload.
    void newFormSendsTheDefaults()
    {
        Session session(std::nullopt);
        Form f(&session.auth, nullptr);
        f.state.setNameText(QStringLiteral("  Tea "));
        QCOMPARE(f.json(), QStringLiteral("{\"name\":\"  Tea \",\"sku\":\"\",\"barcode\":\"\",\"category\":\"\","
                                          "\"brand\":\"\",\"costPrice\":0.0,\"sellingPrice\":0.0,\"stock\":0.0,"
                                          "\"lowStockThreshold\":1,\"unit\":\"pcs\",\"isCustomBarcode\":false,"
                                          "\"isLooseGood\":false,\"taxRate\":null}"));
        // Prices go as parsed, unrounded.
        f.state.setCostPrice(12.345);
        QVERIFY(f.json().contains("\"costPrice\":12.345"));
    }

    // The rate travels as a variant so that a row can leave it out: an invalid variant means no
    // rate of its own. Zero stock and a zero threshold open as empty fields, not as "0".
    void opensWithTheStartTexts_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<qint64>("threshold");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<QString>("thresholdText");
        QTest::addColumn<QString>("rateText");
        QTest::newRow("zeros") << 0.0 << qint64(0) << QVariant() << "" << "" << "";
        QTest::newRow("whole") << 12.0 << qint64(5) << QVariant(5.0) << "12" << "5" << "5";
        QTest::newRow("fractions") << 12.5 << qint64(1) << QVariant(7.5) << "12.5" << "1" << "7.5";
    }
    void opensWithTheStartTexts()
    {
        QFETCH(double, stock);
        QFETCH(qint64, threshold);
        QFETCH(QVariant, rate);
        auto start = product();
        start->stock = stock;
        start->lowStockThreshold = threshold;
        start->taxRate = rate.isValid() ? std::optional<double>(rate.toDouble()) : std::nullopt;
        Session session(vat());
        Form f(&session.auth, start);
        // QTEST compares the value with the column of that name in the current row.
        QTEST(f.state.stockText(), "stockText");
        QTEST(f.state.thresholdText(), "thresholdText");
        QTEST(f.state.taxRateText(), "rateText");
        QCOMPARE(f.state.nameText(), start->name);
        QCOMPARE(f.state.barcodeText(), start->barcode);
        // Turning the numbers into start texts must not count as an edit, not even when a zero
        // opens as an empty text.
        QVERIFY(!f.state.isDirty());
        // The screen's own record is the one edited.
        f.state.setNameText(QStringLiteral("Rice"));
        QCOMPARE(start->name, QStringLiteral("Rice"));
    }

    // The check compares with the opening state instead of remembering that something was touched:
    // typing a change and undoing it leaves the form unmodified.
    void dirtyCheck()
    {
        Session session(vat());
        auto start = product();
        // Replaces the 12.5 of product(), so the field opens as "5" and can be retyped below as
        // "5.0", the same number in another spelling.
        start->stock = 5;
        Form f(&session.auth, start);
        f.state.setNameText(QStringLiteral("Basmati rice!"));
        QVERIFY(f.state.isDirty());
        f.state.setNameText(QStringLiteral("Basmati rice"));
        QVERIFY(!f.state.isDirty());
        // Prices and the custom tax count through their numbers only...
        f.state.setCostPrice(80);
        // "7.50" parses to the stored 7.5, so the different text does not matter here.
        f.state.typeTaxRate(QStringLiteral("7.50"));
        QVERIFY(!f.state.isDirty());
        // ...the stock field as typed.
        f.state.setStockText(QStringLiteral("5.0"));
        QVERIFY(f.state.isDirty());
        f.state.setStockText(QStringLiteral("5"));
        QVERIFY(!f.state.isDirty());
        // A save leaves the form dirty: the screen leaves by a plain navigation.
        f.state.setSellingPrice(120);
        // The submission succeeds, since fail is not set, yet the opening state used for the
        // comparison is not renewed: 120 still differs from 100.
        awaitTask(f.state.handleSubmit());
        QCOMPARE(f.submitted.size(), 1);
        QVERIFY(f.state.isDirty());
    }

    // Texts that hold no number read as 0. The last threshold has 20 digits, more than a 64-bit
    // integer can hold, and also reads as 0 rather than as the largest value.
    void fieldReadings_data()
    {
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("thresholdText");
        QTest::addColumn<qint64>("threshold");
        QTest::newRow("numbers") << "2.5" << 2.5 << "7" << qint64(7);
        QTest::newRow("empty") << "" << 0.0 << "" << qint64(0);
        QTest::newRow("lone point") << "." << 0.0 << "0" << qint64(0);
        QTest::newRow("trailing point") << "5." << 5.0 << "007" << qint64(7);
        QTest::newRow("beyond the range") << "1" << 1.0 << "99999999999999999999" << qint64(0);
    }
    void fieldReadings()
    {
        QFETCH(QString, stockText);
        QFETCH(QString, thresholdText);
        Session session(std::nullopt);
        Form f(&session.auth, nullptr);
        // Watches for the general change signal: none of the three text setters may emit it,
        // though each value has to reach the record.
        QSignalSpy rebuilt(&f.state, &ProductFormState::changed);
        f.state.setStockText(stockText);
        f.state.setThresholdText(thresholdText);
        // The barcode is kept exactly as typed, with its blank and its ampersand.
        f.state.setBarcodeText(QStringLiteral("A&B 1"));
        QCOMPARE(rebuilt.count(), 0);
        QTEST(f.state.form()->stock, "stock");
        QTEST(f.state.form()->lowStockThreshold, "threshold");
        QCOMPARE(f.state.form()->barcode, QStringLiteral("A&B 1"));
    }

    // A new form starts on "pcs", which is not sold loose. Choosing "kg" turns the loose switch on
    // by itself and reveals its row; the hint names the way of selling that fits the unit.
    void unitAndLooseGood()
    {
        Session session(std::nullopt);
        Form f(&session.auth, nullptr);
        QVERIFY(!f.state.looseRowShown());
        f.state.selectUnit(QStringLiteral("kg"));
        QVERIFY(f.state.isLooseGood());
        QVERIFY(f.state.looseRowShown());
        QCOMPARE(f.state.looseHint(), QStringLiteral("Sold by weight, e.g. 1.25 kg"));
        // Switched off by hand, it stays off when the same unit is chosen again.
        f.state.setLooseGood(false);
        // Created after the switch was set by hand, so it counts only what the repeated choice of
        // "kg" emits, which must be nothing.
        QSignalSpy rebuilt(&f.state, &ProductFormState::changed);
        f.state.selectUnit(QStringLiteral("kg"));
        QCOMPARE(rebuilt.count(), 0);
        QVERIFY(!f.state.isLooseGood());
        f.state.selectUnit(QStringLiteral("pcs"));
        QVERIFY(!f.state.isLooseGood());
        QVERIFY(!f.state.looseRowShown());
        // An unknown code is never loose and shows no row.
        f.state.selectUnit(QStringLiteral("crate"));
        QVERIFY(!f.state.isLooseGood());
        QVERIFY(!f.state.looseRowShown());
    }

    // The rate is optional: unset means the shop default applies. The chips, the free text and the
    // stored rate are driven in turn to show that each follows the others.
    void taxChoice()
    {
        Session session(vat(5, {0, 5, 7.5}));
        Form f(&session.auth, nullptr);
        QVERIFY(f.state.taxShown());
        QCOMPARE(f.state.taxTitle(), QStringLiteral("VAT"));
        QCOMPARE(f.state.taxRateLabel(), QStringLiteral("VAT rate"));
        // Collects the labels of all selected chips, so one comparison shows both which chip is
        // marked and that no second one is.
        const auto selected = [&f] {
            QStringList out;
            for (const QVariant &chip : f.state.taxChips())
                if (chip.toMap().value("selected").toBool())
                    out.append(chip.toMap().value("label").toString());
            return out;
        };
        QCOMPARE(f.state.taxChips().first().toMap().value("label").toString(), QStringLiteral("Shop default (5%)"));
        QCOMPARE(selected(), QStringList{"Shop default (5%)"});
        // The chosen 5 equals the shop default, but it is the product's own rate now, so the "5%"
        // chip is marked and not the default one.
        f.state.pickTaxRate(5.0);
        QCOMPARE(selected(), QStringList{"5%"});
        QCOMPARE(f.state.taxRateText(), QStringLiteral("5"));
        f.state.pickTaxRate(7.5);
        QCOMPARE(f.state.taxRateText(), QStringLiteral("7.5"));
        // The stored rate is capped at 100 while the field keeps "150" as typed, so the text is
        // not rewritten under the user. With 100 not among the offered rates, no chip is marked.
        f.state.typeTaxRate(QStringLiteral("150"));
        QCOMPARE(f.state.form()->taxRate, std::optional<double>(100));
        QCOMPARE(f.state.taxRateText(), QStringLiteral("150"));
        QCOMPARE(selected(), QStringList{});
        // A blank text clears the rate instead of reading as 0%, which puts the product back on
        // the shop default.
        f.state.typeTaxRate(QStringLiteral(" "));
        QCOMPARE(f.state.form()->taxRate, std::nullopt);
        QCOMPARE(selected(), QStringList{"Shop default (5%)"});
        f.state.pickTaxRate(7.5);
        // A null inside a variant, the form a JavaScript null takes, stands for the default chip.
        // Picking it clears both the rate and the text field.
        f.state.pickTaxRate(QVariant::fromValue(nullptr));
        QCOMPARE(f.state.taxRateText(), QString());
        QCOMPARE(f.state.form()->taxRate, std::nullopt);
    }

    // Two ways for tax to be off: no settings at all, or settings that are present but disabled.
    // Both must hide the section and leave the product's rate untouched.
    void taxOffKeepsTheStoredRate_data()
    {
        QTest::addColumn<bool>("noSettings");
        QTest::newRow("no settings") << true;
        QTest::newRow("switched off") << false;
    }
    void taxOffKeepsTheStoredRate()
    {
        QFETCH(bool, noSettings);
        // The settings are wrapped in an optional by hand because the two branches of the
        // conditional would otherwise have no common type.
        Session session(noSettings ? std::nullopt : std::optional<ShopTaxSettings>(vat(5, {5}, false)));
        Form f(&session.auth, product());
        QVERIFY(!f.state.taxShown());
        QVERIFY(f.state.taxChips().isEmpty());
        // taxRate is the last key of the payload, so checking the end of the text is enough to
        // show that the hidden 7.5 is still sent.
        QVERIFY(f.json().endsWith("\"taxRate\":7.5}"));
        // The section follows the session.
        QSignalSpy rebuilt(&f.state, &ProductFormState::changed);
        // New settings go to the provider and not to the form; the form has to notice them and
        // show its tax section without being rebuilt.
        awaitTask(session.auth.applyTaxSettings(vat()));
        QVERIFY(rebuilt.count() > 0);
        QVERIFY(f.state.taxShown());
    }

    // Switching on empties the barcode and announces the replaced text once, as the field's text
    // did not change by typing. Switching off again does not bring the old barcode back.
    void autoGenerate()
    {
        Session session(std::nullopt);
        Form f(&session.auth, product());
        QSignalSpy replaced(&f.state, &ProductFormState::textsReplaced);
        f.state.toggleAutoGenerate(true);
        QVERIFY(f.state.isCustomBarcode());
        QCOMPARE(f.state.form()->barcode, QString());
        QCOMPARE(f.state.barcodeText(), QString());
        QCOMPARE(replaced.count(), 1);
        f.state.toggleAutoGenerate(false);
        QVERIFY(!f.state.isCustomBarcode());
        QCOMPARE(f.state.form()->barcode, QString());

        // A stored custom barcode: the switch does nothing at all.
        ProductFormOptions custom;
        // Options for a product whose barcode is already a stored custom one. A second form with a
        // new product is needed, since the first has just lost its barcode.
        custom.hasCustomBarcode = true;
        custom.canScan = true;
        Form stored(&session.auth, product(), custom);
        QSignalSpy scans(&stored.state, &ProductFormState::scanRequested);
        stored.state.toggleAutoGenerate(true);
        QVERIFY(!stored.state.isCustomBarcode());
        QCOMPARE(stored.state.form()->barcode, QStringLiteral("8901234567890"));
        // A scan is only requested through a signal, and it still goes out here, although the
        // auto-generate switch is inert.
        stored.state.scanBarcode();
        QCOMPARE(scans.count(), 1);
    }

    // Cost 50 and selling 60 give a profit line of 10.00. A loss shows its warning and no profit
    // line; equal prices and a missing cost show neither.
    void pricingLines_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("selling");
        QTest::addColumn<QString>("amount"); // empty: no profit line
        QTest::addColumn<bool>("loss");
        QTest::newRow("profit") << 50.0 << 60.0 << "10.00" << false;
        QTest::newRow("loss") << 50.0 << 40.0 << "" << true;
        QTest::newRow("equal") << 50.0 << 50.0 << "" << false;
        QTest::newRow("no cost") << 0.0 << 50.0 << "" << false;
    }
    void pricingLines()
    {
        QFETCH(double, cost);
        QFETCH(double, selling);
        QFETCH(QString, amount);
        QFETCH(bool, loss);
        Session session(std::nullopt);
        Form f(&session.auth, nullptr);
        f.state.setCostPrice(cost);
        f.state.setSellingPrice(selling);
        QCOMPARE(f.state.lossShown(), loss);
        // Among these rows only the one without a cost has no margin; equal prices still have one,
        // of zero.
        QCOMPARE(f.state.marginValue().isNull(), cost == 0);
        const QVariant line = f.state.profitLine();
        QCOMPARE(line.isNull(), amount.isEmpty());
        if (!amount.isEmpty()) {
            const QVariantMap parts = line.toMap();
            QCOMPARE(parts.value("amount").toString(), currencySymbol() + amount);
            // The line comes in parts around the amount. Joining them with an X and doing the same
            // to the translation's placeholder checks the split without fixing the wording or the
            // place of the amount.
            QCOMPARE(parts.value("before").toString() + "X" + parts.value("after").toString(),
                     t("product.profitPerUnit").replace("{{amount}}", "X"));
        }
    }

    void labelsAndCounter()
    {
        Session session(std::nullopt);
        auto start = product();
        start->stock = 2.5;
        Form f(&session.auth, start);
        QCOMPARE(f.state.currentStockLabel(), QStringLiteral("2.5 ") + t("unit.kg"));
        // A blank field reads as zero, and the label then says "0" with the unit instead of
        // leaving the number out.
        f.state.setStockText(QStringLiteral(" "));
        QCOMPARE(f.state.currentStockLabel(), QStringLiteral("0 ") + t("unit.kg"));
        // "Basmati rice" has 12 characters, counted against the limit of 60.
        QCOMPARE(f.state.nameCounter(), QStringLiteral("12/60"));
    }

    // A new text is accepted when it has at most 60 characters or is shorter than the previous
    // one. Otherwise the previous text stays whole, and nothing is cut to fit: pasting up to 80
    // over 10 keeps the 10, not the first 60.
    void nameLimit_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("kept");
        QTest::newRow("within") << 10 << 11 << 11;
        QTest::newRow("reaching the limit") << 59 << 60 << 60;
        QTest::newRow("beyond") << 60 << 61 << 60;
        QTest::newRow("paste beyond") << 10 << 80 << 10;
        // A longer name given at the start stays whole and may be shortened.
        QTest::newRow("long given, shortened") << 70 << 69 << 69;
        QTest::newRow("long given, grown") << 70 << 71 << 70;
    }
    void nameLimit()
    {
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(int, kept);
        QCOMPARE(ProductFormState::admitName(QString(previous, 'a'), QString(next, 'a')).size(), kept);
    }

    // Walks one form through the outcomes in order: missing name, server refusal, unexpected
    // error, success, and a save during a running request. The counts of submitted build on each
    // other, so the steps cannot be reordered freely.
    void submit()
    {
        Session session(std::nullopt);
        Form f(&session.auth, nullptr);
        f.state.setNameText(QStringLiteral("   "));
        awaitTask(f.state.handleSubmit());
        QCOMPARE(f.submitted.size(), 0);
        // The banner joins the field's label and the general message with a blank. The next line
        // pins the English result in full.
        QCOMPARE(f.state.error(), t("product.name") + " " + t("validation.required"));
        QCOMPARE(f.state.error(), QStringLiteral("Product name This field is required"));

        // Must exist before the failing submit so that the error is counted. The blank name above
        // is a matter for the user alone and comes before it.
        ReportedErrors reported;
        f.state.setNameText(QStringLiteral("Tea"));
        f.fail = [] { throw serverRefusal(QStringLiteral("SKU already in use")); };
        awaitTask(f.state.handleSubmit());
        // One entry: the blank name never reached the callback, the refused try did.
        QCOMPARE(f.submitted.size(), 1);
        QCOMPARE(f.state.error(), QStringLiteral("SKU already in use"));
        QCOMPARE(reported.count(), 1);
        QCOMPARE(f.state.form()->name, QStringLiteral("Tea"));

        // An error that carries no server answer shows the general message; its own text, "boom",
        // does not reach the banner.
        f.fail = [] { throw std::runtime_error("boom"); };
        awaitTask(f.state.handleSubmit());
        QCOMPARE(f.state.error(), t("product.saveFailed"));

        // The banner is cleared before the next try.
        f.fail = nullptr;
        awaitTask(f.state.handleSubmit());
        QCOMPARE(f.state.error(), QString());
        // Compares pointers, so the callback has to receive the form's own record and not a copy.
        QCOMPARE(f.submitted.last(), f.state.form());

        // The keyboard save does nothing while the screen's request runs.
        f.state.setSubmitting(true);
        f.state.submit();
        // Gives a submission that was wrongly started the chance to run, so that it would show up
        // in the count below.
        QCoreApplication::processEvents();
        // The three are the refused, the failed and the successful try; the save made while
        // submitting adds none.
        QCOMPARE(f.submitted.size(), 3);
    }
};

QTEST_MAIN(TestProductForm)
#include "test_product_form.moc"
