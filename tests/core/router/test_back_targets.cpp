/*
 * Checks how app addresses are parsed, matched against route patterns and turned into the page
 * that "back" leads to. An address may carry a returnTo parameter, which is written when a page is
 * opened and read again when it is left; without a usable one, the target is derived from the
 * path. Most tests are tables of input and expected text, with "-" where no result is expected.
 * The last test runs the whole round trip on a recording navigator. Percent-encoding is the thread
 * through all of it: each value has to be encoded and decoded exactly once.
 */
#include "core/router/back_targets.h"
#include "core/router/return_to.h"
#include "core/router/route.h"

#include <QTest>

using namespace tillora;

namespace {

// Stands in for the router: remembers where it was sent.
class RecordingNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return location; }
    void go(const QString &target) override
    {
        // Only go() is recorded. Setting location directly, as a test does for its starting point,
        // leaves visited unchanged.
        visited.append(target);
        // The move takes effect at once, so a later currentLocation() sees the new address with
        // its returnTo.
        location = target;
    }

    QString location;
    QStringList visited;
};

} // namespace

class TestBackTargets : public QObject {
    Q_OBJECT

private slots:
    void locationsAreParsedAndNormalised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/products?status=low"
                               << "/products?status=low"
                               << "/products";
        QTest::newRow("space encoded once") << "/customers/a b?q=x y"
                                            << "/customers/a%20b?q=x%20y"
                                            << "/customers/a%20b";
        // An existing %20 is kept; encoding the percent sign again would give %2520.
        QTest::newRow("already encoded") << "/customers/a%20b"
                                         << "/customers/a%20b"
                                         << "/customers/a%20b";
        QTest::newRow("fragment dropped") << "/sales#top"
                                          << "/sales"
                                          << "/sales";
        // Resolved while parsing, so the path seen by later checks is "/settings" and not one that
        // begins with "/products".
        QTest::newRow("dot segments") << "/products/../settings"
                                      << "/settings"
                                      << "/settings";
        // Encoded letters and dots cannot take a path past the access rules.
        QTest::newRow("encoded letters") << "/%72eports"
                                         << "/reports"
                                         << "/reports";
        // The dots are decoded before the segments are resolved: "/pos/%2E%2E/reports" becomes
        // "/pos/../reports" and then "/reports".
        QTest::newRow("encoded dot segments") << "/pos/%2E%2E/reports"
                                              << "/reports"
                                              << "/reports";
        // A question mark with nothing after it is dropped, so both spellings give the same full
        // address.
        QTest::newRow("empty query") << "/pos?"
                                     << "/pos"
                                     << "/pos";
        QTest::newRow("root") << "/"
                              << "/"
                              << "/";
        // An address with a host keeps its text in full but gets an empty path, and so does a
        // relative one. The "no path" row further down shows that an empty path does not match
        // "/pos".
        QTest::newRow("absolute address") << "https://evil.example/pos"
                                          << "https://evil.example/pos"
                                          << "";
        QTest::newRow("protocol-relative") << "//evil.example/pos"
                                           << "//evil.example/pos"
                                           << "";
        QTest::newRow("relative") << "pos"
                                  << "pos"
                                  << "";
    }

    void locationsAreParsedAndNormalised()
    {
        QFETCH(QString, text);
        QFETCH(QString, full);
        QFETCH(QString, path);
        const Location location = Location::parse(text);
        QCOMPARE(location.full, full);
        QCOMPARE(location.path, path);
    }

    void queryValuesAreDecodedOnce()
    {
        const Location location =
            Location::parse(QStringLiteral("/x?name=C%2B%2B&plus=a+b&twice=%252F&flag&empty=&name=second"));
        // The parameter appears twice in the address; the first value wins over "second".
        QCOMPARE(location.queryValue(QStringLiteral("name")), QStringLiteral("C++"));
        QCOMPARE(location.queryValue(QStringLiteral("plus")), QStringLiteral("a+b"));
        QCOMPARE(location.queryValue(QStringLiteral("twice")), QStringLiteral("%2F"));
        // A flag without "=" is present with an empty value, which differs from a missing
        // parameter: that one gives nullopt.
        QCOMPARE(location.queryValue(QStringLiteral("flag")), QString());
        QCOMPARE(location.queryValue(QStringLiteral("empty")), QString());
        QCOMPARE(location.queryValue(QStringLiteral("missing")), std::nullopt);
    }

    void patternsMatchSegmentBySegment_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("id");
        QTest::newRow("literal") << "/purchases/new"
                                 << "/purchases/new" << true << "";
        QTest::newRow("parameter") << "/purchases/:id"
                                   << "/purchases/7" << true << "7";
        // The path is split into segments before they are decoded. Decoded first, "a%2Fb" would
        // become two segments and no longer match.
        QTest::newRow("parameter decoded") << "/customers/:id"
                                           << "/customers/a%2Fb" << true << "a/b";
        // A parameter needs at least one character, so the empty segment after the slash does not
        // match.
        QTest::newRow("empty parameter") << "/customers/:id"
                                         << "/customers/" << false << "";
        QTest::newRow("longer path") << "/purchases/:id"
                                     << "/purchases/7/pay" << false << "";
        // Whole segments are compared, so "/posx" is no match although it begins with "/pos".
        QTest::newRow("prefix only") << "/pos"
                                     << "/posx" << false << "";
        QTest::newRow("no path") << "/pos"
                                 << "" << false << "";
    }

    void patternsMatchSegmentBySegment()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, path);
        QFETCH(bool, matches);
        QFETCH(QString, id);
        const auto parameters = matchPattern(pattern, path);
        QCOMPARE(parameters.has_value(), matches);
        // The id column is left empty and is not read in rows that expect no match, where there
        // are no parameters to look into.
        if (matches)
            QCOMPARE(parameters->value(QStringLiteral("id")), id);
    }

    void returnToMustBeAnAppPath_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("returnTo"); // "-" for none
        QTest::newRow("path with query") << "/sales/1?returnTo=%2Fsales%3Fdate%3Dtoday"
                                         << "/sales?date=today";
        // A bare slash in the value is accepted as well; encoding is not required to read it.
        QTest::newRow("unencoded path") << "/sales/1?returnTo=/sales"
                                        << "/sales";
        // Decodes to "//evil.example". Two leading slashes name a host, so this is no path of the
        // app although it begins with a slash.
        QTest::newRow("protocol-relative") << "/sales/1?returnTo=%2F%2Fevil.example"
                                           << "-";
        QTest::newRow("absolute") << "/sales/1?returnTo=https%3A%2F%2Fevil.example"
                                  << "-";
        QTest::newRow("relative") << "/sales/1?returnTo=sales"
                                  << "-";
        // %5C is a backslash. URL parsers in browsers treat it like a slash, which would turn the
        // value into the two-slash form above.
        QTest::newRow("backslash") << "/sales/1?returnTo=%2F%5Cevil.example"
                                   << "-";
        // %0A is a line feed; one control character is enough to refuse the whole value.
        QTest::newRow("control character") << "/sales/1?returnTo=%2Fsales%0A"
                                           << "-";
        // One decoding gives "%2F%2Fevil.example", which does not begin with a slash and is
        // refused as relative.
        QTest::newRow("decoded once only") << "/sales/1?returnTo=%252F%252Fevil.example"
                                           << "-";
        QTest::newRow("empty") << "/sales/1?returnTo="
                               << "-";
        QTest::newRow("none") << "/sales/1"
                              << "-";
    }

    void returnToMustBeAnAppPath()
    {
        QFETCH(QString, address);
        QFETCH(QString, returnTo);
        const auto value = returnToOf(address);
        // A returned path begins with "/", so "-" cannot be mistaken for one.
        QCOMPARE(value.value_or(QStringLiteral("-")), returnTo);
    }

    void backTargets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target"); // "-" for none
        // Only a purchase's payment page goes back to its own record; "/sales/7/pay" below goes to
        // the section.
        QTest::newRow("payment page") << "/purchases/7/pay"
                                      << "/purchases/7";
        QTest::newRow("purchase") << "/purchases/7"
                                  << "/purchases";
        QTest::newRow("purchase list") << "/purchases"
                                       << "-";
        QTest::newRow("pay of something else") << "/sales/7/pay"
                                               << "/sales";
        // The period and its custom ends go back to the report overview, while "from" is left
        // behind.
        QTest::newRow("product-sales report")
            << "/reports/product-sales?from=x&period=custom&customFrom=2024-01-01&customTo=2024-01-31"
            << "/reports?period=custom&customFrom=2024-01-01&customTo=2024-01-31";
        QTest::newRow("product-sales report, no period") << "/reports/product-sales?from=x"
                                                         << "/reports";
        // The value is "a&b" once decoded. It has to be encoded again, or the target would carry
        // period=a and a second parameter b.
        QTest::newRow("product-sales report, re-encoded") << "/reports/product-sales?period=a%26b"
                                                          << "/reports?period=a%26b";
        // Goes to the first segment, not one level up: the target is "/products" and not
        // "/products/p1".
        QTest::newRow("editor") << "/products/p1/edit"
                                << "/products";
        QTest::newRow("settings page") << "/settings/section/tax"
                                       << "/settings";
        QTest::newRow("returnTo wins") << "/sales/9?returnTo=%2Fsales%3Fdate%3Dtoday"
                                       << "/sales?date=today";
        // A refused returnTo counts as none, so the path decides as usual.
        QTest::newRow("bad returnTo ignored") << "/sales/9?returnTo=%2F%2Fx"
                                              << "/sales";
        QTest::newRow("top-level page") << "/home"
                                        << "-";
        QTest::newRow("root") << "/"
                              << "-";
        // The empty segment after the slash makes this a page below "/products", whereas
        // "/purchases" without a slash has no target.
        QTest::newRow("trailing slash") << "/products/"
                                        << "/products";
    }

    void backTargets()
    {
        QFETCH(QString, address);
        QFETCH(QString, target);
        QCOMPARE(backTargetFor(address).value_or(QStringLiteral("-")), target);
    }

    void withReturnToSetsTheCurrentLocation_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("result");
        QTest::newRow("no query") << "/sales/1"
                                  << "/reports?period=week"
                                  << "/sales/1?returnTo=%2Freports%3Fperiod%3Dweek";
        // Parameters already there are passed on as written. The encoded comma and plus signs are
        // not decoded on the way, and returnTo is added at the end.
        QTest::newRow("other parameters kept as they are")
            << "/purchases/new?productIds=a%2Cb&supplier=C%2B%2B"
            << "/inventory"
            << "/purchases/new?productIds=a%2Cb&supplier=C%2B%2B&returnTo=%2Finventory";
        // An address carries one returnTo at most; the new one is appended, so it also moves
        // behind barcode.
        QTest::newRow("earlier returnTo replaced") << "/products/new?returnTo=%2Fold&barcode=1"
                                                   << "/pos"
                                                   << "/products/new?barcode=1&returnTo=%2Fpos";
        // The inner %2F becomes %252F. Decoding the outer value once gives back
        // "/sales/1?returnTo=%2Fsales", with its own way back intact.
        QTest::newRow("current carrying its own returnTo") << "/sales/2"
                                                           << "/sales/1?returnTo=%2Fsales"
                                                           << "/sales/2?returnTo=%2Fsales%2F1%3FreturnTo%3D%252Fsales";
    }

    void withReturnToSetsTheCurrentLocation()
    {
        QFETCH(QString, target);
        QFETCH(QString, current);
        QFETCH(QString, result);
        QCOMPARE(withReturnTo(target, current), result);
        // The page opened this way comes back to exactly where it was opened from.
        QCOMPARE(returnToOf(result), current);
    }

    void returnToNavigationGoesAndComesBack()
    {
        RecordingNavigator navigator;
        navigator.location = QStringLiteral("/reports?period=week");
        ReturnToNavigation navigation(navigator);
        // The current address is read and packed into the target before the move, since it is gone
        // from the navigator afterwards.
        navigation.goWithReturn(QStringLiteral("/sales/5"));
        QCOMPARE(navigator.location, QStringLiteral("/sales/5?returnTo=%2Freports%3Fperiod%3Dweek"));
        // Only answers the question and does not move; the count at the end would be 4 otherwise.
        QCOMPARE(navigation.backTargetOr(QStringLiteral("/sales")), QStringLiteral("/reports?period=week"));
        navigation.goBackOr(QStringLiteral("/sales"));
        QCOMPARE(navigator.location, QStringLiteral("/reports?period=week"));
        // Without a return path the fallback is taken.
        navigation.goBackOr(QStringLiteral("/home"));
        QCOMPARE(navigator.location, QStringLiteral("/home"));
        // Three moves: out to the sale, back to the report and on to the fallback.
        QCOMPARE(navigator.visited.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestBackTargets)
#include "test_back_targets.moc"
