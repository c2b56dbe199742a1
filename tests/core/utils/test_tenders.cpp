/*
 * Checks the payment tenders, and the cash amounts offered for a sum due, against literal expected
 * values. The whole tender table is flattened to one string per row and compared in order, the
 * choice for a country and context is compared as a joined list of codes, and the cash amounts as
 * lists of doubles. The last two are data driven: QtTest runs the slot ending in _data first, then
 * the slot of the same name once per row. The class has no fields, so no test depends on another.
 */
#include "core/utils/cash.h"
#include "core/utils/tenders.h"

#include <QTest>

#include <limits>
#include <stdexcept>

using namespace tillora;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

QString describe(const Tender &t)
{
    // Names are picked by the enum's integer value, so both lists must keep the order of their
    // enums. NETS, for example, reads "card green" because its tone is 2 and its accent 5. A value
    // past the end of a list would index out of range, so a new tone or accent needs its word
    // here.
    static const QStringList tones{"cash", "wallet", "card", "credit", "split"};
    static const QStringList accents{"emerald", "pink", "orange", "violet", "red", "green", "sky", "slate", "indigo"};
    // The dash keeps five words in a row without a logo, so the columns stay aligned.
    return QStringList{t.code, t.labelKey, t.logo.isEmpty() ? QStringLiteral("-") : t.logo, tones[int(t.tone)],
                       accents[int(t.accent)]}
        .join(QLatin1Char(' '));
}
} // namespace

class TestTenders : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsTheTendersInOrder()
    {
        // Position matters as well as content, because tendersFor() is expected to return its
        // codes in this order.
        const QStringList expected{
            "CASH payment.cash - cash emerald",
            "BKASH payment.bkash bkash_logo.png wallet pink",
            "NAGAD payment.nagad nagad_logo.webp wallet orange",
            "UPI payment.upi - wallet violet",
            "JAZZCASH payment.jazzcash - wallet red",
            "EASYPAISA payment.easypaisa - wallet green",
            "ESEWA payment.esewa - wallet green",
            "KHALTI payment.khalti - wallet violet",
            "LANKAQR payment.lankaqr - wallet orange",
            "MBBOB payment.mbob - wallet violet",
            "BML_PAY payment.bmlpay - wallet red",
            "KBZPAY payment.kbzpay - wallet violet",
            "WAVEPAY payment.wavepay - wallet orange",
            "DUITNOW payment.duitnow - wallet red",
            "TNG payment.tng - wallet violet",
            "PAYNOW payment.paynow - wallet violet",
            "NETS payment.nets - card green",
            "QRIS payment.qris - wallet red",
            "GOPAY payment.gopay - wallet green",
            "OVO payment.ovo - wallet violet",
            "PROMPTPAY payment.promptpay - wallet violet",
            "TRUE_MONEY payment.truemoney - wallet orange",
            "MADA payment.mada - card green",
            "NAPS payment.naps - card green",
            "KNET payment.knet - card green",
            "THAWANI payment.thawani - wallet green",
            "BENEFIT_PAY payment.benefitpay - wallet green",
            "INTERAC payment.interac - card orange",
            "EFTPOS payment.eftpos - card orange",
            "CARD payment.card - card sky",
            "APPLE_PAY payment.applepay - wallet violet",
            "CONTACTLESS payment.contactless - card green",
            "SPLIT payment.split - split slate",
            "CREDIT customers.credit_sale - credit indigo",
        };
        QStringList actual;
        for (const Tender &t : kTenders())
            actual << describe(t);
        // Comparing lists of strings lets QCOMPARE report the first index that differs, with both
        // texts.
        QCOMPARE(actual, expected);
    }

    void tendersFor_data()
    {
        // The type given here must be the one QFETCH names, which is why the rows stream C(...)
        // and not a bare string.
        QTest::addColumn<std::optional<QString>>("country");
        QTest::addColumn<TenderContext>("context");
        QTest::addColumn<QString>("codes");
        using C = std::optional<QString>;
        // Rows with the same country show what the context alone adds: for BD a sale ends in
        // CREDIT, a purchase in SPLIT.
        QTest::newRow("sale offers credit") << C("BD") << TenderContext::sale << "CASH BKASH NAGAD CREDIT";
        QTest::newRow("purchase offers split") << C("BD") << TenderContext::purchase << "CASH BKASH NAGAD SPLIT";
        QTest::newRow("table order, not the market's")
            << C("SG") << TenderContext::sale << "CASH PAYNOW NETS CARD CREDIT";
        QTest::newRow("quick pay has no extras") << C("IN") << TenderContext::quickPay << "CASH UPI CARD";
        QTest::newRow("payment") << C("US") << TenderContext::payment << "CASH CARD APPLE_PAY CONTACTLESS SPLIT";
        QTest::newRow("by name") << C("kuwait") << TenderContext::expense << "CASH KNET CARD APPLE_PAY SPLIT";
        // An unknown code gets the same tenders as BD in a sale, and a missing country falls back
        // the same way.
        QTest::newRow("unknown country") << C("XX") << TenderContext::sale << "CASH BKASH NAGAD CREDIT";
        QTest::newRow("no country") << C() << TenderContext::quickPay << "CASH BKASH NAGAD";
    }

    void tendersFor()
    {
        QFETCH(std::optional<QString>, country);
        QFETCH(TenderContext, context);
        QFETCH(QString, codes);
        // The namespace is spelled out because the slot of the same name hides the free function
        // inside this class.
        QCOMPARE(tillora::tendersFor(country, context).join(QLatin1Char(' ')), codes);
    }

    void codesMatchExactly()
    {
        QCOMPARE(tender(QStringLiteral("CREDIT")).labelKey, QStringLiteral("customers.credit_sale"));
        // The lookup is case-sensitive and throws on a miss. QFAIL covers the case where nothing
        // is thrown: it records the failure and leaves the slot.
        try {
            tender(QStringLiteral("cash"));
            QFAIL("a lower-case code was accepted");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("unknown tender: cash"));
        }
        // Unlike tender(), the label lookup accepts a lower-case code, so the input that threw
        // above gives a key here.
        QCOMPARE(tenderLabelKey(QStringLiteral("cash")), QStringLiteral("payment.cash"));
        QCOMPARE(tenderLabelKey(QStringLiteral("BKASH")), QStringLiteral("payment.bkash"));
    }

    void cashSuggestions_data()
    {
        QTest::addColumn<std::optional<QString>>("country");
        QTest::addColumn<double>("due");
        QTest::addColumn<QList<double>>("amounts");
        using C = std::optional<QString>;
        using A = QList<double>;
        // The due itself comes first, then rising round sums that cover it: 137 gives 140, 150,
        // 200, 500 and 1000.
        QTest::newRow("BD 137") << C("BD") << 137.0 << A{137, 140, 150, 200, 500, 1000};
        QTest::newRow("BD 1250, above the largest note") << C("BD") << 1250.0 << A{1250, 1300, 1400, 1500, 2000};
        // The list stops at six entries, the exact due included, so nothing above 50 is offered
        // for 3.
        QTest::newRow("BD 3, first six only") << C("BD") << 3.0 << A{3, 4, 5, 10, 20, 50};
        QTest::newRow("BD 0.5") << C("BD") << 0.5 << A{0.5, 1, 2, 5, 10, 20};
        QTest::newRow("BD exactly the largest note") << C("BD") << 1000.0 << A{1000, 1100};
        // Steps below one unit count too: 3.1 goes up to 3.25 and 3.5 before it reaches 4.
        QTest::newRow("KW fractional notes") << C("KW") << 3.1 << A{3.1, 3.25, 3.5, 4, 5, 10};
        QTest::newRow("US 37.5") << C("US") << 37.5 << A{37.5, 40, 50, 100};
        QTest::newRow("US 100") << C("US") << 100.0 << A{100, 110};
        QTest::newRow("no country is the default market") << C() << 137.0 << A{137, 140, 150, 200, 500, 1000};
        QTest::newRow("zero") << C("BD") << 0.0 << A{};
        QTest::newRow("negative") << C("BD") << -5.0 << A{};
        // NaN makes every ordered comparison false, so a check such as "due <= 0" alone would let
        // it through.
        QTest::newRow("NaN") << C("BD") << kNaN << A{};
        QTest::newRow("infinite") << C("BD") << kInf << A{};
        // A huge due is still returned, but with no round sums after it.
        QTest::newRow("beyond any till") << C("BD") << 2e12 << A{2e12};
    }

    void cashSuggestions()
    {
        QFETCH(std::optional<QString>, country);
        QFETCH(double, due);
        QFETCH(QList<double>, amounts);
        QCOMPARE(tillora::cashSuggestions(country, due), amounts);
    }
};

// Nothing here needs a window, so a core application is enough. The moc include has to follow the
// class, whose definition it uses.
QTEST_GUILESS_MAIN(TestTenders)
#include "test_tenders.moc"
