// What the sales history's pieces and the sale's receipt show, as tables: filter labels, the sale
// card's completed and voided faces, the receipt card's rows by payment kind, discount and
// status, the dashed rule, the reprint's receipt and tax rows, who may void, the grid's columns
// and the shop's clock of an outbox row.
#include "fixtures.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/utils/activity_styles.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "domain/sale.h"
#include "features/sales/screens/sale_detail_state.h"
#include "features/sales/screens/sales_screen_state.h"
#include "features/sales/widgets/sales_views.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace tillora;
using namespace tillora::testing;

// QTest table columns carry their cells through Qt's meta-type system, so this row list is
// declared to it. The tax table uses it as a column, filled by addColumn and read back by QFETCH.
Q_DECLARE_METATYPE(QList<tillora::TaxBreakdownRow>)

namespace {

// Looks a key up in the translator that initTestCase installed. QCoreApplication::translate
// returns the key itself when nothing matches, so an expected value built before that install
// would be the raw key.
QString text(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

// The numbers are taken as given and never worked out from each other, so a test can pair a line
// total of 1 with a tax of 3.33 to see which of them the code under test uses. taxAmount is for
// the whole line.
QJsonObject item(const QString &name, double quantity, double unitPrice, double total,
                 std::optional<double> listPrice = std::nullopt, double taxRate = 0, double taxAmount = 0)
{
    QJsonObject json{{"id", "i-" + name}, {"productName", name}, {"quantity", quantity}, {"unitPrice", unitPrice},
                     {"total", total},     {"taxRate", taxRate},  {"taxAmount", taxAmount}};
    // Without a list price the key is left out rather than written as 0, so the parsed item has no
    // list price at all, as the Rice line needs.
    if (listPrice)
        json.insert("originalUnitPrice", *listPrice);
    return json;
}

// A completed cash sale of 300 with no items key, so a plain sale() has no lines. Several tests
// rely on the 300, both as an amount and for its digit three.
Sale sale(QJsonObject extra = {})
{
    QJsonObject json{{"id", "s1"},
                     {"receiptNumber", "R-1001"},
                     {"subtotal", 300},
                     {"discount", 0},
                     {"total", 300},
                     {"paymentMethod", "CASH"},
                     {"status", "COMPLETED"},
                     {"createdAt", "2025-03-05T15:07:00.000Z"}};
    // insert replaces a key that is already there, whole value and all. Nothing is recomputed
    // afterwards: passing a discount of 25 still leaves the total at 300.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return Sale::fromJson(json);
}

// Keeps the rows' order, so comparing the result with an expected list checks the sequence as well
// as which rows are present.
QStringList labels(const QList<ReceiptRow> &rows)
{
    QStringList out;
    for (const ReceiptRow &r : rows)
        out.append(r.label);
    return out;
}

// Sets the role list and the single role to the same value, so that a check reading either one
// gets the same answer. The organisation's tax settings are left for the test to fill in.
UserInfo userWith(Role role)
{
    UserInfo user;
    user.id = "u1";
    user.roles = {role};
    user.role = role;
    return user;
}

} // namespace

// Calls the display functions directly and compares the values they return, with no page, server
// or store behind them. The translator is the one thing the tests share; each other input is built
// inside its own test, so their order does not matter.
class TestSalesViews : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;

private slots:
    void initTestCase()
    {
        // The application does not own an installed translator, and a destroyed one drops out of
        // it. Holding it in the member keeps English in place for every later test and table.
        m_translator = installEnglish();
    }

    // The expected labels are written out in English instead of going through text(), because a
    // missing translation would give the same raw key on both sides and pass unnoticed. Date and
    // status values share the one label function.
    void filterLabels_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("all") << "all" << "All";
        QTest::newRow("today") << "today" << "Today";
        QTest::newRow("this week") << "thisWeek" << "This week";
        QTest::newRow("voided") << "voided" << "Voided";
        QTest::newRow("completed") << "completed" << "Completed";
    }
    void filterLabels()
    {
        QFETCH(QString, value);
        QFETCH(QString, label);
        QCOMPARE(salesFilterLabel(value), label);
    }

    // Only "VOIDED" looks voided: rose, struck through, desaturated; any other status the
    // completed card. An untranslated method shows its code.
    void saleCardFaces_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("voided");
        // The pill has two values, not the raw status: REFUNDED comes out as COMPLETED, and so
        // does a lower-case "voided".
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("methodLabel");
        // paymentMethodLabel is called while the table is built. That works because QTest runs
        // initTestCase before any of these data functions, so the label is already translated.
        QTest::newRow("completed cash") << "COMPLETED" << "CASH" << false << "COMPLETED" << paymentMethodLabel("CASH");
        QTest::newRow("voided") << "VOIDED" << "CASH" << true << "VOIDED" << paymentMethodLabel("CASH");
        QTest::newRow("lower-case voided is not voided") << "voided" << "CASH" << false << "COMPLETED"
                                                         << paymentMethodLabel("CASH");
        QTest::newRow("refunded reads completed") << "REFUNDED" << "CARD" << false << "COMPLETED"
                                                  << paymentMethodLabel("CARD");
        QTest::newRow("unknown method") << "COMPLETED" << "ZZ_PAY" << false << "COMPLETED" << "ZZ_PAY";
    }
    void saleCardFaces()
    {
        QFETCH(QString, status);
        QFETCH(QString, method);
        QFETCH(bool, voided);
        QFETCH(QString, pill);
        QFETCH(QString, methodLabel);
        const QVariantMap face = historyCardFace(sale({{"status", status}, {"paymentMethod", method}}), "en");
        QCOMPARE(face.value("voided").toBool(), voided);
        QCOMPARE(face.value("struck").toBool(), voided);
        QCOMPARE(face.value("pill").toString(), pill);
        QCOMPARE(face.value("method").toString(), methodLabel);
        QCOMPARE(face.value("receipt").toString(), QStringLiteral("#R-1001"));
        QCOMPARE(face.value("amountCaption").toString(), text("sales.amount").toUpper());
        // The face hands its colours over as strings, so they are parsed back into QColor before
        // hue, saturation or alpha can be compared.
        const QColor accent(face.value("accent").toString());
        if (voided) {
            // Rose kept at a fifth of its saturation, on a bordered surface.
            QCOMPARE(accent.name(), filteredColor(QColor(0xE1, 0x1D, 0x48), saturationMatrix()).name());
            // The comparison above uses the same filter for its expected colour, so a matrix that
            // changed nothing could satisfy it. This one stands alone: the plain rose has a
            // saturation of (225 - 29) / 225, about 0.87, so the accent must come in under about
            // 0.44.
            QVERIFY(accent.hsvSaturationF() < QColor(0xE1, 0x1D, 0x48).hsvSaturationF() * 0.5);
            QVERIFY(QColor(face.value("border").toString()).alpha() > 0);
        } else {
            QCOMPARE(accent, QColor(0x25, 0x63, 0xEB));
            // A completed card still names a border colour, with an alpha of 0, so the string has
            // to be in a form that carries transparency.
            QCOMPARE(QColor(face.value("border").toString()).alpha(), 0);
        }
    }

    // Money and dates follow the interface language: Bengali digits and months for "bn" only.
    void saleCardLanguage()
    {
        const QVariantMap bn = historyCardFace(sale(), "bn");
        const QVariantMap en = historyCardFace(sale(), "en");
        QCOMPARE(en.value("time").toString(), formatShopInstant(sale().createdAt, "en"));
        QCOMPARE(bn.value("time").toString(), formatShopInstant(sale().createdAt, "bn"));
        // The three looked for comes from the default total of 300. Changing that amount in sale()
        // to one without a 3 would break this check and leave the next one proving nothing.
        QVERIFY(bn.value("amount").toString().contains(QChar(0x09E9))); // Bengali three
        QVERIFY(!en.value("amount").toString().contains(QChar(0x09E9)));
    }

    // The matrix keeps grey grey and alpha as it is.
    void colourFilter()
    {
        const QList<double> m = saturationMatrix();
        // With equal channels each output is 100 times the sum of that row's colour weights, plus
        // its offset. Weights that did not add up to 1 would lighten or darken grey, and uneven
        // rows would tint it.
        const QColor grey = filteredColor(QColor(100, 100, 100, 128), m);
        QCOMPARE(grey.red(), 100);
        QCOMPARE(grey.green(), 100);
        QCOMPARE(grey.blue(), 100);
        QCOMPARE(grey.alpha(), 128);
        QCOMPARE(filteredColor(Qt::red, {}), QColor(Qt::red)); // not a 4 x 5 matrix: unchanged
    }

    // The payment block by kind of details, the discount row, the voided total.
    void receiptRows_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        // payment and paymentValues run in parallel, one value for each label. totals lists every
        // label of the lower block in order, so a row too many fails as well as a missing one.
        QTest::addColumn<QStringList>("payment");
        QTest::addColumn<QStringList>("paymentValues");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("totalTone");
        const QString received = text("payment.amountReceived");
        const QString change = text("payment.change");
        const QString txn = text("payment.txnId");
        const QString sub = text("pos.subtotal");
        const QString disc = text("pos.discount");
        const QString total = text("pos.total");
        const QString method = text("payment.method");
        QTest::newRow("cash with change")
            << QJsonObject{{"paymentDetails", QJsonObject{{"cashReceived", 500}, {"change", 200}}}}
            << QStringList{received, change} << QStringList{formatMoney(500, "en"), formatMoney(200, "en")}
            << QStringList{sub, total, method} << "accent";
        // Cash received is enough to open the block, and the change row then appears even without
        // a stored change, as 0.
        QTest::newRow("cash without change shows 0")
            << QJsonObject{{"paymentDetails", QJsonObject{{"cashReceived", 300}}}} << QStringList{received, change}
            << QStringList{formatMoney(300, "en"), formatMoney(0, "en")} << QStringList{sub, total, method} << "accent";
        // The change alone does not open the block: it is the cash received that decides.
        QTest::newRow("change alone: no block")
            << QJsonObject{{"paymentDetails", QJsonObject{{"change", 20}}}} << QStringList{} << QStringList{}
            << QStringList{sub, total, method} << "accent";
        QTest::newRow("transfer")
            << QJsonObject{{"paymentMethod", "BKASH"}, {"paymentDetails", QJsonObject{{"txnId", "TX-77"}}}}
            << QStringList{txn} << QStringList{"TX-77"} << QStringList{sub, total, method} << "accent";
        QTest::newRow("no details, a discount")
            << QJsonObject{{"discount", 25}} << QStringList{} << QStringList{} << QStringList{sub, disc, total, method}
            << "accent";
        // Only a discount above zero earns a row, so -5 gives the same three rows as no discount.
        QTest::newRow("negative discount: no row") << QJsonObject{{"discount", -5}} << QStringList{} << QStringList{}
                                                   << QStringList{sub, total, method} << "accent";
        // Voiding removes nothing: the discount row stays, and of these columns only the tone of
        // the total differs.
        QTest::newRow("voided") << QJsonObject{{"status", "VOIDED"}, {"discount", 10}} << QStringList{}
                                << QStringList{} << QStringList{sub, disc, total, method} << "voided";
    }
    void receiptRows()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QStringList, payment);
        QFETCH(QStringList, paymentValues);
        QFETCH(QStringList, totals);
        QFETCH(QString, totalTone);
        const Sale s = sale(extra);
        // The payment details and the method's label are passed beside the sale. "Cash" is given
        // for every row, even the BKASH one, so the check on the last row shows that the card
        // prints the label it was handed.
        const ReceiptCard card = receiptCard(s, {"Corner Shop", {}, {}}, "en", s.paymentDetails, "Cash");
        QCOMPARE(labels(card.payment), payment);
        QStringList values;
        for (const ReceiptRow &r : card.payment)
            values.append(r.value);
        QCOMPARE(values, paymentValues);
        if (!card.payment.isEmpty() && card.payment.first().label == text("payment.change"))
            QCOMPARE(card.payment.first().tone, QStringLiteral("green"));
        QCOMPARE(labels(card.totals), totals);
        // The position is looked up in the expected labels but used on the card's rows. This holds
        // because a failed QCOMPARE leaves the function, so here both lists are known to match.
        const ReceiptRow &total = card.totals.at(totals.indexOf(text("pos.total")));
        QVERIFY(total.strong);
        QCOMPARE(total.tone, totalTone);
        QCOMPARE(total.value, formatTotal(s.total, "en"));
        QCOMPARE(card.totals.last().value, QStringLiteral("Cash"));
        if (totals.contains(text("pos.discount"))) {
            // The discount comes straight after the subtotal, hence index 1. It is stored as a
            // positive amount and the minus sign is put in front of the formatted text.
            const ReceiptRow &d = card.totals.at(1);
            QCOMPARE(d.value, QStringLiteral("-") + formatMoney(s.discount, "en"));
            QCOMPARE(d.tone, QStringLiteral("red"));
        }
        if (payment.contains(text("payment.txnId")))
            QVERIFY(card.payment.first().mono);
    }

    // The header: the store's lines only when they hold text; the lines with their list price
    // whenever the item carries one; voided lines struck through; no items, no lines.
    void receiptHeaderAndLines()
    {
        // Tea's list price equals its unit price of 150 on purpose: the line must show it even
        // when there is no saving. Rice has none, and its quantity of 1.5 covers a fraction: 1.5 x
        // 80 = 120.
        const Sale s = sale({{"status", "VOIDED"},
                             {"items", QJsonArray{item("Tea", 2, 150, 300, 150.0), item("Rice", 1.5, 80, 120)}}});
        ReceiptCard card = receiptCard(s, {"Corner Shop", QString(""), QString("0171")}, "en", s.paymentDetails, "Cash");
        QCOMPARE(card.storeName, QStringLiteral("Corner Shop"));
        QVERIFY(!card.address);
        QCOMPARE(card.phoneLine.value_or(QString()), text("common.tel") + ": 0171");
        QCOMPARE(card.receiptCaption, text("payment.receipt"));
        QCOMPARE(card.badge, text("sales.voided"));
        QCOMPARE(card.lines.size(), 2);
        QCOMPARE(card.lines.at(0).listPrice.value_or(QString()), formatMoney(150, "en"));
        QCOMPARE(card.lines.at(0).unitLine, formatMoney(150, "en") + " x 2");
        QVERIFY(!card.lines.at(1).listPrice);
        QCOMPARE(card.lines.at(1).unitLine, formatMoney(80, "en") + " x " + formatNumber(1.5, "en"));
        QCOMPARE(card.lines.at(1).total, formatMoney(120, "en"));
        // The items carry no status of their own; the strike on each line comes from the sale
        // being voided.
        QVERIFY(card.lines.at(0).struck && card.lines.at(1).struck);

        const Sale plain = sale();
        // The language argument governs digits and dates only. Labels come from the installed
        // translator, which is why the badge below is still compared with the English text on a
        // "bn" card.
        card = receiptCard(plain, {"TILLORA", {}, {}}, "bn", plain.paymentDetails, "Cash");
        QVERIFY(card.lines.isEmpty());
        QVERIFY(!card.address && !card.phoneLine);
        QCOMPARE(card.badge, text("sales.completed"));
        QCOMPARE(card.date, formatShopInstant(plain.createdAt, "bn"));
        QVERIFY(card.totals.first().value.contains(QChar(0x09E9)));
    }

    // In a right-to-left language the card's numbers, amounts and phone number keep their own order in their
    // lines, as on the printed receipt; the text itself is unchanged.
    void rightToLeftReceiptsIsolateTheirNumbers()
    {
        const Sale s = sale({{"items", QJsonArray{item("Tea", 2, 150, 300)}}});
        const ReceiptCard card = receiptCard(s, {"Corner Shop", QString("12 Market Road"), QString("+8801700000000")},
                                             "ar", s.paymentDetails, "Cash");
        // These are Unicode's left-to-right isolate and its closing mark. Without them a
        // right-to-left line may reorder the pieces of a number, such as the plus sign of a phone
        // number.
        const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
        QString phone = card.phoneLine.value_or(QString());
        QVERIFY(phone.contains(lri));
        // remove edits the string in place, so the marks are checked for first and stripped
        // afterwards. What is left must be exactly the text a left-to-right card would show.
        QCOMPARE(phone.remove(lri).remove(pdi), text("common.tel") + ": +8801700000000");
        // One pair encloses the price, the "x" and the quantity together. Isolating each number
        // separately would still let the two swap sides.
        QCOMPARE(card.lines.at(0).unitLine, lri + formatMoney(150, "ar") + " x 2" + pdi);
        QCOMPARE(card.lines.at(0).total, lri + formatMoney(300, "ar") + pdi);
        QString shown = card.totals.first().value;
        QCOMPARE(shown.remove(lri).remove(pdi), formatTotal(s.subtotal, "ar"));
    }

    // The counts agree with the number of whole nines in the width: 200 holds 22 of them (198) and
    // the rest is left blank. NaN needs an answer of its own, since converting it to an integer is
    // undefined in C++.
    void dashes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::newRow("under 9") << 8.9 << 0;
        QTest::newRow("9") << 9.0 << 1;
        QTest::newRow("narrow card") << 200.0 << 22;
        QTest::newRow("nan") << qQNaN() << 0;
    }
    void dashes()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QCOMPARE(dashCount(width), count);
    }

    // A row is the rate, the taxed base and the tax, sorted by rising rate whatever the order of
    // the items. The base is worked back from the tax, not from the line totals: 3.33 + 1.67 = 5
    // at 10% gives 50, although the two lines total only 2.
    void taxBreakdown_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<QList<TaxBreakdownRow>>("rows");
        QTest::newRow("two rates and a zero rate")
            << "exclusive"
            << QJsonArray{item("a", 1, 50, 50, {}, 15, 7.5), item("b", 1, 50, 50, {}, 5, 2.5), item("c", 1, 9, 9, {}, 0, 0)}
            << QList<TaxBreakdownRow>{{5, 50, 2.5}, {15, 50, 7.5}};
        QTest::newRow("one rate summed") << "inclusive"
                                         << QJsonArray{item("a", 1, 1, 1, {}, 10, 3.33), item("b", 1, 1, 1, {}, 10, 1.67)}
                                         << QList<TaxBreakdownRow>{{10, 50, 5}};
        // The sale's mode wins over its items: with "none" there is no row, even though the line
        // carries a rate and a tax.
        QTest::newRow("mode none") << "none" << QJsonArray{item("a", 1, 50, 50, {}, 15, 7.5)}
                                   << QList<TaxBreakdownRow>{};
        QTest::newRow("a rate without tax is skipped")
            << "exclusive" << QJsonArray{item("a", 1, 50, 50, {}, 15, 0)} << QList<TaxBreakdownRow>{};
        // The base comes from the unrounded tax: 0.125 at 10% gives 1.25, while the tax itself is
        // shown as 0.13. Rounding first would have given 1.3.
        QTest::newRow("half a cent rounds away from zero")
            << "exclusive" << QJsonArray{item("a", 1, 1, 1, {}, 10, 0.125)} << QList<TaxBreakdownRow>{{10, 1.25, 0.13}};
    }
    void taxBreakdown()
    {
        QFETCH(QString, mode);
        QFETCH(QJsonArray, items);
        QFETCH(QList<TaxBreakdownRow>, rows);
        QCOMPARE(saleTaxBreakdown(sale({{"taxMode", mode}, {"items", items}})), rows);
    }

    // The reprint: the store or "TILLORA", the method's label, cash rows only for cash, the
    // date in English, the organisation's tax labels.
    void reprintData()
    {
        // The change of 210 is deliberately not 500 - 300, the total here, so finding 210 on the
        // receipt shows that the stored figure is copied and not calculated again.
        const Sale cash = sale({{"taxMode", "exclusive"},
                                {"discount", 10},
                                {"paymentDetails", QJsonObject{{"cashReceived", 500}, {"change", 210}}},
                                {"items", QJsonArray{item("Tea", 2, 150, 300, 160.0, 5, 14.29)}}});
        UserInfo owner = userWith(Role::owner);
        // The tax settings are optional and start out absent, so an object has to be assigned
        // before its fields can be written through the arrow.
        owner.organizationTax = ShopTaxSettings{};
        owner.organizationTax->label = "VAT";
        owner.organizationTax->idLabel = "BIN";
        owner.organizationTax->taxId = "123";
        const ReceiptData data = saleReceiptData(cash, {"Corner Shop", QString("Road 1"), QString("0171")}, owner);
        QCOMPARE(data.receiptNumber, QStringLiteral("R-1001"));
        QCOMPARE(data.shopName, QStringLiteral("Corner Shop"));
        QCOMPARE(data.address.value_or(QString()), QStringLiteral("Road 1"));
        // An item is its name, quantity, unit price and list price. The last two differ here, 150
        // against 160, so a mix-up would show.
        QCOMPARE(data.items, (QList<ReceiptItem>{{"Tea", 2, 150, 160.0}}));
        QCOMPARE(data.discount, 10.0);
        QCOMPARE(data.paymentMethod, paymentMethodLabel("CASH"));
        QCOMPARE(data.cashReceived, std::optional<double>(500));
        QCOMPARE(data.change, std::optional<double>(210));
        QCOMPARE(data.dateText, formatShopInstant(cash.createdAt, "en"));
        QCOMPARE(data.taxMode, TaxMode::exclusive);
        QCOMPARE(data.taxLabel.value_or(QString()), QStringLiteral("VAT"));
        QCOMPARE(data.taxId.value_or(QString()), QStringLiteral("123"));
        QCOMPARE(data.taxBreakdown.size(), 1);

        const Sale transfer = sale({{"paymentMethod", "ZZ_PAY"}, {"paymentDetails", QJsonObject{{"txnId", "T1"}}}});
        // With no user there is no organisation to take tax labels from, so all three stay absent.
        // The sale names no tax mode either, which reads as none.
        const ReceiptData other = saleReceiptData(transfer, {"TILLORA", {}, {}}, std::nullopt);
        QCOMPARE(other.shopName, QStringLiteral("TILLORA"));
        QVERIFY(!other.address && !other.phone);
        QCOMPARE(other.paymentMethod, QStringLiteral("ZZ_PAY"));
        // A transfer's details hold no cash figures, and the two fields must then be absent rather
        // than 0, which would be a real amount.
        QVERIFY(!other.cashReceived && !other.change);
        QVERIFY(!other.taxLabel && !other.taxIdLabel && !other.taxId);
        QCOMPARE(other.taxMode, TaxMode::none);
    }

    void whoMayVoid_data()
    {
        // The role travels as an int so that -1, which is no role, can stand for nobody signed in.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("owner, completed") << int(Role::owner) << "COMPLETED" << true;
        QTest::newRow("admin, completed") << int(Role::admin) << "COMPLETED" << true;
        QTest::newRow("cashier") << int(Role::cashier) << "COMPLETED" << false;
        QTest::newRow("owner, voided") << int(Role::owner) << "VOIDED" << false;
        // The status must match "COMPLETED" exactly. This is stricter than the sale card, which
        // shows any status other than "VOIDED" as completed.
        QTest::newRow("owner, lower case") << int(Role::owner) << "completed" << false;
        QTest::newRow("signed out") << -1 << "COMPLETED" << false;
    }
    void whoMayVoid()
    {
        QFETCH(int, role);
        QFETCH(QString, status);
        QFETCH(bool, allowed);
        // Both branches have to be the same optional type. The negative value is caught before the
        // cast, so it never becomes a Role.
        const std::optional<UserInfo> user = role < 0 ? std::nullopt : std::optional<UserInfo>(userWith(Role(role)));
        QCOMPARE(saleVoidAllowed(user, sale({{"status", status}})), allowed);
    }

    // Each limit belongs to the wider layout: 1023 still has two columns and 1024 has three. The
    // spacing changes only once, from 16 to 20, also at 1024.
    void gridByWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        QTest::newRow("phone") << 400.0 << 1 << 16;
        QTest::newRow("640") << 640.0 << 2 << 16;
        QTest::newRow("1023") << 1023.0 << 2 << 16;
        QTest::newRow("1024") << 1024.0 << 3 << 20;
        QTest::newRow("1280") << 1280.0 << 4 << 20;
    }
    void gridByWidth()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        // Both functions are static, so the layout rule can be checked without building a screen
        // state and the provider that comes with it.
        QCOMPARE(SalesScreenState::gridColumns(width), columns);
        QCOMPARE(SalesScreenState::gridSpacing(width), spacing);
    }

    // The outbox keeps the real instant; the waiting card shows the shop's clock.
    void waitingSaleTime()
    {
        const DateTime at(QDateTime(QDate(2025, 3, 5), QTime(9, 0), QTimeZone::utc()));
        // Dhaka is six hours ahead of UTC, so 9:00 becomes 15:00, shown as 3:00 PM on the same
        // day.
        QCOMPARE(formatShopInstant(shopWallClock(at, "Asia/Dhaka"), "en"), QStringLiteral("5 Mar 2025, 3:00 PM"));
        // A missing instant stays missing instead of turning into some default date.
        QVERIFY(shopWallClock(DateTime(), "Asia/Dhaka").isNull());
    }
};

// Runs with a QCoreApplication only, which is all that translation and plain colour values need. A
// test that creates a window or an item would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestSalesViews)
#include "test_sales_views.moc"
