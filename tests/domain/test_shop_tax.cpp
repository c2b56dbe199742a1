/*
 * Checks the tax settings of a shop: reading them from JSON, the tax mode derived from two flags,
 * the limits on a rate and the wire names of the modes. The settings are lenient about missing and
 * null members but throw JsonTypeError for several wrong types, and the tests keep that error
 * apart from MalformedResponseException. Written output is compared byte for byte and then read
 * again, so defaults and formatting must stay stable. The data slots supply the rows, and the
 * slots of the same name without "_data" run them.
 */
#include "domain/json_type_error.h"
#include "domain/malformed_response.h"
#include "domain/shop_tax.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tillora;

namespace {
// Also used on the expected output, so that text has to be valid JSON with an object at the top.
// Invalid text ends the run at once instead of counting as a failed row.
QJsonObject parse(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", text.constData());
    return object;
}
} // namespace

class TestShopTax : public QObject {
    Q_OBJECT

private slots:
    void fromJsonFillsDefaultsAndDerivesTheMode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<TaxMode>("mode");
        QTest::addColumn<QByteArray>("written");
        // With enabled missing the mode is none, even though pricesIncludeTax defaults to true.
        // Missing rates become a list holding one 0.0, not an empty list.
        QTest::newRow("empty object") << QByteArray("{}") << TaxMode::none
                                      << QByteArray("{\"enabled\":false,\"taxId\":null,\"defaultRate\":0.0,"
                                                    "\"pricesIncludeTax\":true,\"label\":\"Tax\",\"idLabel\":\"Tax "
                                                    "ID\",\"rates\":[0.0],\"standardRate\":0.0}");
        // An empty taxId is stored as no id and written as null. The default rate may come as
        // text: "7.5" is written as the number 7.5.
        QTest::newRow("enabled, prices include tax by default")
            << QByteArray("{\"enabled\":true,\"taxId\":\"\",\"defaultRate\":\"7.5\"}") << TaxMode::inclusive
            << QByteArray("{\"enabled\":true,\"taxId\":null,\"defaultRate\":7.5,\"pricesIncludeTax\":true,"
                          "\"label\":\"Tax\",\"idLabel\":\"Tax ID\",\"rates\":[0.0],\"standardRate\":0.0}");
        // Whole numbers gain a decimal on writing, so 15 becomes 15.0 and the rates [0,5,7.5]
        // become [0.0,5.0,7.5].
        QTest::newRow("enabled, prices exclude tax")
            << QByteArray("{\"enabled\":true,\"pricesIncludeTax\":false,\"taxId\":\"BIN-1\",\"defaultRate\":15,"
                          "\"label\":\"VAT\",\"idLabel\":\"BIN\",\"rates\":[0,5,7.5],\"standardRate\":15}")
            << TaxMode::exclusive
            << QByteArray("{\"enabled\":true,\"taxId\":\"BIN-1\",\"defaultRate\":15.0,\"pricesIncludeTax\":false,"
                          "\"label\":\"VAT\",\"idLabel\":\"BIN\",\"rates\":[0.0,5.0,7.5],\"standardRate\":15.0}");
        // Only a real true switches tax on; 1 is read as false without an error. The null members
        // fall back to the same defaults as missing ones.
        QTest::newRow("enabled as 1 is not enabled")
            << QByteArray("{\"enabled\":1,\"pricesIncludeTax\":null,\"label\":null}") << TaxMode::none
            << QByteArray("{\"enabled\":false,\"taxId\":null,\"defaultRate\":0.0,\"pricesIncludeTax\":true,"
                          "\"label\":\"Tax\",\"idLabel\":\"Tax ID\",\"rates\":[0.0],\"standardRate\":0.0}");
        // A list that is present but empty stays empty, unlike a missing one, which becomes [0.0].
        QTest::newRow("enabled as text is not enabled")
            << QByteArray("{\"enabled\":\"true\",\"rates\":[]}") << TaxMode::none
            << QByteArray("{\"enabled\":false,\"taxId\":null,\"defaultRate\":0.0,\"pricesIncludeTax\":true,"
                          "\"label\":\"Tax\",\"idLabel\":\"Tax ID\",\"rates\":[],\"standardRate\":0.0}");
    }

    void fromJsonFillsDefaultsAndDerivesTheMode()
    {
        QFETCH(QByteArray, json);
        QFETCH(TaxMode, mode);
        QFETCH(QByteArray, written);
        const ShopTaxSettings settings = ShopTaxSettings::fromJson(parse(json));
        QCOMPARE(settings.mode, mode);
        QCOMPARE(settings.toJson().toJson(), written);
        // What was written reads back to the same settings, mode included.
        QCOMPARE(ShopTaxSettings::fromJson(parse(written)), settings);
    }

    void anUnacceptedTypeIsATypeError_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("flag as text") << QByteArray("{\"pricesIncludeTax\":\"yes\"}") << "pricesIncludeTax";
        QTest::newRow("tax id as number") << QByteArray("{\"taxId\":5}") << "taxId";
        QTest::newRow("label as number") << QByteArray("{\"label\":1}") << "label";
        QTest::newRow("id label as list") << QByteArray("{\"idLabel\":[]}") << "idLabel";
        QTest::newRow("rates not a list") << QByteArray("{\"rates\":5}") << "rates";
        // One bad element rejects the whole list, and the error names the list's key, not the
        // element.
        QTest::newRow("rates holding a text") << QByteArray("{\"rates\":[1,\"x\"]}") << "rates";
        // Text is refused here although defaultRate accepts it, so the two rates must not share
        // one reader.
        QTest::newRow("standard rate as text") << QByteArray("{\"standardRate\":\"15\"}") << "standardRate";
    }

    void anUnacceptedTypeIsATypeError()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        try {
            ShopTaxSettings::fromJson(parse(json));
            QFAIL("accepted");
        } catch (const MalformedResponseException &) {
            // Handlers are tried in order, so this one sees the exception first. Tax settings must
            // fail with their own kind of error.
            QFAIL("must not read as a malformed server answer");
        } catch (const JsonTypeError &e) {
            // The key is searched for with its quotes, so a longer key that merely contains it
            // does not match.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1Char('"') + key + QLatin1Char('"')), e.what());
        }
    }

    void asTaxRate_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("rate");
        QTest::newRow("number") << QJsonValue(7.5) << 7.5;
        QTest::newRow("text") << QJsonValue(QStringLiteral("7.5")) << 7.5;
        QTest::newRow("text with blanks") << QJsonValue(QStringLiteral(" 7.5 ")) << 7.5;
        QTest::newRow("text with exponent") << QJsonValue(QStringLiteral("1e1")) << 10.0;
        // Numbers are limited to the range 0 to 100: -3 becomes 0 and 250 becomes 100.
        QTest::newRow("negative") << QJsonValue(-3) << 0.0;
        QTest::newRow("above 100") << QJsonValue(250) << 100.0;
        QTest::newRow("unparsable text") << QJsonValue(QStringLiteral("abc")) << 0.0;
        // 1e400 is too large for a double. It counts as unusable and gives 0, not the upper limit
        // of 100.
        QTest::newRow("infinite text") << QJsonValue(QStringLiteral("1e400")) << 0.0;
        QTest::newRow("bool") << QJsonValue(true) << 0.0;
        QTest::newRow("null") << QJsonValue() << 0.0;
        // Undefined is what QJsonObject returns for a key it does not hold, so a missing rate can
        // be passed straight in.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0.0;
    }

    void asTaxRate()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, rate);
        // The namespace is needed: inside the class the plain name finds this slot, which takes no
        // argument.
        QCOMPARE(tillora::asTaxRate(value), rate);
    }

    void parseTaxModeIsExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TaxMode>("mode");
        QTest::newRow("inclusive") << "inclusive" << TaxMode::inclusive;
        QTest::newRow("exclusive") << "exclusive" << TaxMode::exclusive;
        QTest::newRow("none") << "none" << TaxMode::none;
        // Case and blanks are not forgiven, unlike in roles and rates; any other spelling falls
        // back to none.
        QTest::newRow("capitalised") << "Inclusive" << TaxMode::none;
        QTest::newRow("with blanks") << " exclusive" << TaxMode::none;
    }

    void parseTaxModeIsExact()
    {
        QFETCH(QString, text);
        QFETCH(TaxMode, mode);
        QCOMPARE(parseTaxMode(text), mode);
        // Misspelt texts also give none, and their spelling cannot be recovered from the mode, so
        // only the other modes are checked in the reverse direction.
        if (mode != TaxMode::none)
            QCOMPARE(taxModeWire(mode), text);
    }
};

// The main runs without a GUI. The .moc include below it must stay, as the class with Q_OBJECT is
// defined in this source file.
QTEST_GUILESS_MAIN(TestShopTax)
#include "test_shop_tax.moc"
