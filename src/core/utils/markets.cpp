/*
 * Holds the market table and answers lookups on it. kMarkets keeps the one list that buildMarkets
 * fills, keyMap indexes it by code and name, and findMarket joins the two, with marketFor adding
 * the fallback. Each table here is a function-local static, so it is built by its first caller and
 * later calls reuse it. Lookups hand out pointers and references into that constant list instead
 * of copies, which is why the list must never change after it is built.
 */
#include "core/utils/markets.h"

#include <QHash>

namespace tillora {

namespace {

// Values are matched to the fields of Market by position alone, so two swapped neighbours of the
// same type, such as the tax label and the tax id label, would still compile. In each row the
// standard rate is also one of the listed tax rates, and it must be a whole number because the
// field is an int. The UTC offsets ignore summer time: London stays at 0 and New York at -300. A
// new row also needs its code in regionOf, unless it belongs to the last region.
QList<Market> buildMarkets()
{
    using L = QStringList;
    using N = QList<double>;
    // clang-format off
    return {
        {"BD", "Bangladesh", "Asia/Dhaka", 360, "BDT", QStringLiteral("\u09F3"), "indian", "880", "01712345678",
         L{"CASH", "BKASH", "NAGAD", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000},
         "VAT", "BIN", N{0, 5, 7.5, 10, 15}, 15, true},
        {"IN", "India", "Asia/Kolkata", 330, "INR", QStringLiteral("\u20B9"), "indian", "91", "9876543210",
         L{"CASH", "UPI", "CARD", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 200, 500},
         "GST", "GSTIN", N{0, 5, 12, 18, 28}, 18, true},
        {"PK", "Pakistan", "Asia/Karachi", 300, "PKR", QStringLiteral("\u20A8"), "indian", "92", "03001234567",
         L{"CASH", "JAZZCASH", "EASYPAISA", "CARD", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 500, 1000, 5000},
         "Sales Tax", "NTN", N{0, 18}, 18, true},
        {"NP", "Nepal", "Asia/Kathmandu", 345, "NPR", QStringLiteral("\u0930\u0941"), "indian", "977", "9801234567",
         L{"CASH", "ESEWA", "KHALTI", "CARD", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 500, 1000},
         "VAT", "PAN", N{0, 13}, 13, true},
        {"SG", "Singapore", "Asia/Singapore", 480, "SGD", "$", "western", "65", "91234567",
         L{"CASH", "CARD", "PAYNOW", "NETS", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 50, 100},
         "GST", "UEN", N{0, 9}, 9, true},
        {"AE", "United Arab Emirates", "Asia/Dubai", 240, "AED", "AED", "western", "971", "0501234567",
         L{"CASH", "CARD", "APPLE_PAY", "SPLIT", "CREDIT"}, N{1, 5, 10, 20, 50, 100, 200, 500},
         "VAT", "TRN", N{0, 5}, 5, true},
        {"SA", "Saudi Arabia", "Asia/Riyadh", 180, "SAR", QStringLiteral("\u20C1"), "western", "966", "0501234567",
         L{"CASH", "MADA", "CARD", "APPLE_PAY", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 50, 100, 500},
         "VAT", "VAT Reg No", N{0, 15}, 15, true},
        {"QA", "Qatar", "Asia/Qatar", 180, "QAR", "QR", "western", "974", "33123456",
         L{"CASH", "CARD", "NAPS", "APPLE_PAY", "SPLIT", "CREDIT"}, N{1, 5, 10, 50, 100, 500},
         "VAT", "TIN", N{0}, 0, true},
        {"KW", "Kuwait", "Asia/Kuwait", 180, "KWD", "KD", "western", "965", "99123456",
         L{"CASH", "KNET", "CARD", "APPLE_PAY", "SPLIT", "CREDIT"}, N{0.25, 0.5, 1, 5, 10, 20},
         "VAT", "TIN", N{0}, 0, true},
        {"OM", "Oman", "Asia/Muscat", 240, "OMR", "OMR", "western", "968", "91234567",
         L{"CASH", "CARD", "THAWANI", "APPLE_PAY", "SPLIT", "CREDIT"}, N{0.1, 0.2, 0.5, 1, 5, 10, 20, 50},
         "VAT", "VATIN", N{0, 5}, 5, true},
        {"BH", "Bahrain", "Asia/Bahrain", 180, "BHD", "BD", "western", "973", "39123456",
         L{"CASH", "BENEFIT_PAY", "CARD", "APPLE_PAY", "SPLIT", "CREDIT"}, N{0.1, 0.5, 1, 5, 10, 20},
         "VAT", "VAT Account No", N{0, 10}, 10, true},
        {"GB", "United Kingdom", "Europe/London", 0, "GBP", QStringLiteral("\u00A3"), "western", "44", "07123456789",
         L{"CASH", "CARD", "APPLE_PAY", "CONTACTLESS", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50},
         "VAT", "VAT Reg No", N{0, 5, 20}, 20, true},
        {"US", "United States", "America/New_York", -300, "USD", "$", "western", "1", "2025550123",
         L{"CASH", "CARD", "APPLE_PAY", "CONTACTLESS", "SPLIT", "CREDIT"}, N{1, 5, 10, 20, 50, 100},
         "Sales Tax", "EIN", N{0}, 0, false},
        {"CA", "Canada", "America/Toronto", -300, "CAD", "$", "western", "1", "4165550123",
         L{"CASH", "CARD", "INTERAC", "APPLE_PAY", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100},
         "HST/GST", "BN", N{0, 5, 13, 15}, 5, false},
        {"AU", "Australia", "Australia/Sydney", 600, "AUD", "$", "western", "61", "0412345678",
         L{"CASH", "CARD", "EFTPOS", "APPLE_PAY", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100},
         "GST", "ABN", N{0, 10}, 10, true},
        {"NZ", "New Zealand", "Pacific/Auckland", 720, "NZD", "$", "western", "64", "0211234567",
         L{"CASH", "CARD", "APPLE_PAY", "CONTACTLESS", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100},
         "GST", "IRD Number", N{0, 15}, 15, true},
        {"IE", "Ireland", "Europe/Dublin", 0, "EUR", QStringLiteral("\u20AC"), "western", "353", "0851234567",
         L{"CASH", "CARD", "APPLE_PAY", "CONTACTLESS", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 200},
         "VAT", "VAT Number", N{0, 9, 13.5, 23}, 23, true},
        {"ES", "Spain", "Europe/Madrid", 60, "EUR", QStringLiteral("\u20AC"), "western", "34", "612345678",
         L{"CASH", "CARD", "APPLE_PAY", "CONTACTLESS", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 200},
         "IVA", "NIF", N{0, 4, 10, 21}, 21, true},
        {"IT", "Italy", "Europe/Rome", 60, "EUR", QStringLiteral("\u20AC"), "western", "39", "3331234567",
         L{"CASH", "CARD", "APPLE_PAY", "CONTACTLESS", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 200},
         "IVA", "Partita IVA", N{0, 4, 5, 10, 22}, 22, true},
        {"PT", "Portugal", "Europe/Lisbon", 0, "EUR", QStringLiteral("\u20AC"), "western", "351", "912345678",
         L{"CASH", "CARD", "APPLE_PAY", "CONTACTLESS", "SPLIT", "CREDIT"}, N{1, 2, 5, 10, 20, 50, 100, 200},
         "IVA", "NIF", N{0, 6, 13, 23}, 23, true},
    };
    // clang-format on
}

// Lower-cased code and lower-cased name, both to the row's index.
const QHash<QString, qsizetype> &keyMap()
{
    // The first call runs the lambda; other threads that arrive meanwhile wait for it, as C++
    // guarantees for local statics.
    static const QHash<QString, qsizetype> map = [] {
        QHash<QString, qsizetype> m;
        const QList<Market> &rows = kMarkets();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Codes and names share one key space, so no name may equal another row's code in
            // lower case: the later insert would replace the earlier one. For the second row, both
            // "in" and "india" lead to index 1.
            m.insert(rows[i].code.toLower(), i);
            m.insert(rows[i].name.toLower(), i);
        }
        return m;
    }();
    return map;
}

} // namespace

const QList<Market> &kMarkets()
{
    // Pointers from findMarket and the indexes in keyMap refer to this list, so both depend on it
    // keeping its rows and their order.
    static const QList<Market> rows = buildMarkets();
    return rows;
}

const Market &kDefaultMarket()
{
    // The result is dereferenced without a check, so the table must keep a row with the code "BD".
    // Binding a reference means callers get the table's own row, the same address findMarket
    // returns.
    static const Market &bd = *findMarket(QStringLiteral("bd"));
    return bd;
}

const QList<Market> &kMarketsInDisplayOrder()
{
    // The rows are copied here, so their addresses differ from those findMarket gives. Compare
    // markets with ==, which looks at the code.
    static const QList<Market> ordered = [] {
        QList<Market> out;
        // One pass over the table for each region keeps table order inside the region. A region
        // left out of this list would lose its markets from the result.
        for (MarketRegion region : {MarketRegion::europe, MarketRegion::asia, MarketRegion::other}) {
            for (const Market &m : kMarkets()) {
                // Gives GB, IE, ES, IT, PT, then BD to BH, then US, CA, AU, NZ, although GB and US
                // are neighbours in the table.
                if (regionOf(m.code) == region)
                    out.append(m);
            }
        }
        return out;
    }();
    return ordered;
}

// Compares exactly, so the code must be upper case and trimmed: "gb" falls through to the last
// region, as does a code in neither list.
MarketRegion regionOf(const QString &code)
{
    static const QStringList europe{"GB", "IE", "ES", "IT", "PT"};
    static const QStringList asia{"BD", "IN", "PK", "NP", "SG", "AE", "SA", "QA", "KW", "OM", "BH"};
    if (europe.contains(code))
        return MarketRegion::europe;
    if (asia.contains(code))
        return MarketRegion::asia;
    return MarketRegion::other;
}

const Market *findMarket(const QString &key)
{
    // Brings the key to the form keyMap stores: " India " becomes "india" and finds index 1.
    const QString k = key.trimmed().toLower();
    // Covers null, empty and all-blank keys, since trimming leaves each of them empty.
    if (k.isEmpty())
        return nullptr;
    const auto it = keyMap().constFind(k);
    // Safe to return as an address because it points into the static list, not into a temporary
    // copy.
    return it == keyMap().cend() ? nullptr : &kMarkets()[*it];
}

// Gives a usable row for whatever key comes in, so callers need no null check; use findMarket
// where an unknown key must be told apart from the default.
const Market &marketFor(const QString &key)
{
    const Market *m = findMarket(key);
    return m ? *m : kDefaultMarket();
}

} // namespace tillora
