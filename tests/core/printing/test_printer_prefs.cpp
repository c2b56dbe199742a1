/*
 * Checks how printer profiles are stored, read back and chosen as defaults, and how a typed
 * network address is split into host and port. The profiles sit in a Preferences store as the text
 * of one JSON array, and each role's default is a printer id under a key of its own. Some tests
 * write that text directly to see what the reader accepts; others go through PrinterPrefs and
 * compare list, defaults and revision afterwards. Saving and deleting can also move a default, and
 * that counts as a revision of its own.
 */
#include "core/printing/printer_prefs.h"
#include "core/printing/printer_profile.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;

namespace {

// Labels get 40 × 30 mm, receipts 80 mm wide with no label height. Fields not set here, such as
// feedLines, keep the defaults of PrinterProfile.
PrinterProfile profile(const QString &id, PrinterRole role = PrinterRole::receipt)
{
    PrinterProfile p;
    p.id = id;
    p.name = QStringLiteral("Printer ") + id;
    p.role = role;
    p.transport = PrinterTransportType::network;
    p.address = QStringLiteral("192.168.1.50");
    p.paperWidthMm = role == PrinterRole::label ? 40 : 80;
    p.labelHeightMm = role == PrinterRole::label ? 30 : 0;
    return p;
}

// Keeps the order of the list, so comparing ids also checks positions.
QStringList ids(const QList<PrinterProfile> &profiles)
{
    QStringList result;
    for (const auto &p : profiles)
        result.append(p.id);
    return result;
}

// A valid stored element with one member replaced (or removed when value is empty).
QString element(const QString &key, const QString &value)
{
    // The values are raw JSON, so texts carry their own quotes and a number reaches the reader
    // exactly as written. autoCut and feedLines differ from the defaults false and 3, which makes
    // a fallback visible.
    QList<QPair<QString, QString>> members = {
        {"id", "\"p1\""},          {"name", "\"Front\""},    {"role", "\"receipt\""}, {"transport", "\"network\""},
        {"address", "\"10.0.0.9\""}, {"paperWidthMm", "80"}, {"labelHeightMm", "0"},  {"autoCut", "true"},
        {"drawerKick", "false"},   {"feedLines", "4"},
    };
    bool found = false;
    QStringList parts;
    for (auto &[k, v] : members) {
        if (k == key) {
            // Set before the empty check, so a member being removed is not taken for a new one
            // further down.
            found = true;
            if (value.isEmpty())
                continue;
            v = value;
        }
        parts.append("\"" + k + "\":" + v);
    }
    // A key outside the basic set, such as deviceLabel, is added at the end.
    if (!found && !value.isEmpty())
        parts.append("\"" + key + "\":" + value);
    return "{" + parts.join(',') + "}";
}

} // namespace

class TestPrinterPrefs : public QObject {
    Q_OBJECT

private slots:
    void writesKeysInStoredOrder()
    {
        PrinterProfile p = profile("a");
        // Compared byte for byte, so key order, spacing and the absence of an empty deviceLabel
        // all count. The false, false and 3 at the end are the profile's defaults.
        QCOMPARE(p.toJson().toJson(),
                 QByteArray(R"({"id":"a","name":"Printer a","role":"receipt","transport":"network","address":"192.168.1.50",)"
                            R"("paperWidthMm":80,"labelHeightMm":0,"autoCut":false,"drawerKick":false,"feedLines":3})"));
        p.deviceLabel = QStringLiteral("TM-30");
        p.transport = PrinterTransportType::bluetooth;
        p.role = PrinterRole::label;
        // Once it is set, deviceLabel appears between address and paperWidthMm.
        QCOMPARE(p.toJson().keys(),
                 QStringList({"id", "name", "role", "transport", "address", "deviceLabel", "paperWidthMm", "labelHeightMm",
                              "autoCut", "drawerKick", "feedLines"}));
        QCOMPARE(p.toJson().toJsonValue()["transport"].toString(), "bluetooth");
        QCOMPARE(p.toJson().toJsonValue()["role"].toString(), "label");
    }

    // One changed member of an otherwise valid element: dropped (no profile), or the field read.
    void readsStoredElements_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // empty: the member is left out
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("valid") << "feedLines" << "4" << true << "feedLines" << QVariant(4);
        // From here to "paper text" the broken member costs the whole element; the members tested
        // further down fall back to a usable value instead.
        QTest::newRow("no address") << "address" << "" << false << "" << QVariant();
        QTest::newRow("empty id") << "id" << "\"\"" << false << "" << QVariant();
        QTest::newRow("name not text") << "name" << "7" << false << "" << QVariant();
        QTest::newRow("unknown role") << "role" << "\"sticker\"" << false << "" << QVariant();
        QTest::newRow("role other case") << "role" << "\"Receipt\"" << false << "" << QVariant();
        QTest::newRow("unknown transport") << "transport" << "\"wifi\"" << false << "" << QVariant();
        // Equal to 80 in value but still refused: the width must be written as an integer, so the
        // reader has to look at how the number is spelled.
        QTest::newRow("paper 80.0") << "paperWidthMm" << "80.0" << false << "" << QVariant();
        QTest::newRow("paper 80.5") << "paperWidthMm" << "80.5" << false << "" << QVariant();
        // The width may run from 20 to 120, both included. Outside that the element is dropped,
        // not clamped.
        QTest::newRow("paper 19") << "paperWidthMm" << "19" << false << "" << QVariant();
        QTest::newRow("paper 121") << "paperWidthMm" << "121" << false << "" << QVariant();
        QTest::newRow("paper text") << "paperWidthMm" << "\"80\"" << false << "" << QVariant();
        QTest::newRow("paper 20") << "paperWidthMm" << "20" << true << "paperWidthMm" << QVariant(20);
        QTest::newRow("paper 120") << "paperWidthMm" << "120" << true << "paperWidthMm" << QVariant(120);
        QTest::newRow("label 300") << "labelHeightMm" << "300" << true << "labelHeightMm" << QVariant(300);
        // One above the limit of 300 falls back to 0, and the profile is kept. The same happens to
        // a height with a decimal point or none at all.
        QTest::newRow("label 301") << "labelHeightMm" << "301" << true << "labelHeightMm" << QVariant(0);
        QTest::newRow("label 30.0") << "labelHeightMm" << "30.0" << true << "labelHeightMm" << QVariant(0);
        QTest::newRow("label missing") << "labelHeightMm" << "" << true << "labelHeightMm" << QVariant(0);
        // An integer out of range is clamped to 0..12, so 20 becomes 12 and -1 becomes 0.
        QTest::newRow("feed 20") << "feedLines" << "20" << true << "feedLines" << QVariant(12);
        QTest::newRow("feed -1") << "feedLines" << "-1" << true << "feedLines" << QVariant(0);
        QTest::newRow("feed text") << "feedLines" << "\"4\"" << true << "feedLines" << QVariant(3);
        QTest::newRow("feed 2.5") << "feedLines" << "2.5" << true << "feedLines" << QVariant(3);
        // Not clamped to 12 like the integer 20: a number with a decimal point counts as
        // unreadable and gives the default 3.
        QTest::newRow("feed 20.0") << "feedLines" << "20.0" << true << "feedLines" << QVariant(3);
        QTest::newRow("feed missing") << "feedLines" << "" << true << "feedLines" << QVariant(3);
        // Only a real JSON true switches the option on. The text "true" and the number 1 both read
        // as false.
        QTest::newRow("autoCut text") << "autoCut" << "\"true\"" << true << "autoCut" << QVariant(false);
        QTest::newRow("autoCut 1") << "autoCut" << "1" << true << "autoCut" << QVariant(false);
        QTest::newRow("drawer true") << "drawerKick" << "true" << true << "drawerKick" << QVariant(true);
        QTest::newRow("label text") << "deviceLabel" << "\"Star\"" << true << "deviceLabel" << QVariant("Star");
        QTest::newRow("label not text") << "deviceLabel" << "5" << true << "deviceLabel" << QVariant("");
    }

    void readsStoredElements()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, kept);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        Preferences store;
        store.setString(PrinterPrefs::kProfilesKey, "[" + element(key, value) + "]");
        PrinterPrefs prefs(store);
        const auto list = prefs.profiles();
        QCOMPARE(list.size(), kept ? 1 : 0);
        if (!kept)
            return;
        const QMetaObject &meta = PrinterProfile::staticMetaObject;
        // Reading the field by name lets one test serve every row. A name that is no property of
        // the gadget gives an invalid value, so a mistyped row fails instead of passing.
        const QVariant actual = meta.property(meta.indexOfProperty(field.toLatin1())).readOnGadget(&list[0]);
        QCOMPARE(actual, expected);
    }

    void readsOnlyValidElementsOfAnArray_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected");
        const QString good = element("id", "\"ok\"");
        // Five bad entries stand before the good one, two of them not even objects, and none may
        // stop the reader from reaching it.
        QTest::newRow("mixed") << "[" + element("address", "") + "," + element("role", "\"till\"") + ","
                                      + element("paperWidthMm", "80.0") + ",3,null," + good + "]"
                               << QStringList{"ok"};
        QTest::newRow("not json") << "[{\"id\":" << QStringList{};
        // A sound profile, but not inside an array, so there is no list to read.
        QTest::newRow("an object") << good << QStringList{};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("empty array") << "[]" << QStringList{};
    }

    void readsOnlyValidElementsOfAnArray()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        Preferences store;
        store.setString(PrinterPrefs::kProfilesKey, stored);
        QCOMPARE(ids(PrinterPrefs(store).profiles()), expected);
    }

    void aStoredNonTextIsNoList()
    {
        Preferences store;
        // Something other than text sits under the key, and profiles() still has to answer with an
        // empty list.
        store.setValue(PrinterPrefs::kProfilesKey, QJsonArray{});
        QVERIFY(PrinterPrefs(store).profiles().isEmpty());
    }

    void savesRoundTripAndKeepPositions()
    {
        Preferences store;
        PrinterPrefs prefs(store);
        QSignalSpy revisions(&prefs, &PrinterPrefs::revisionChanged);
        PrinterProfile a = profile("a");
        // These three values differ from the defaults, so the comparison with the whole of a
        // further down shows that they were really stored.
        a.deviceLabel = QStringLiteral("Kitchen");
        a.autoCut = true;
        a.feedLines = 0;
        QVERIFY(prefs.saveProfile(a));
        // The first receipt printer became the default, which raised the revision a second time.
        QCOMPARE(prefs.defaultPrinterId(PrinterRole::receipt), std::optional<QString>("a"));
        QCOMPARE(revisions.size(), 2);
        QCOMPARE(prefs.revision(), 2);

        QVERIFY(prefs.saveProfile(profile("b")));
        QVERIFY(prefs.saveProfile(profile("c")));
        // b and c add one revision each to the first two, as the receipt default is already taken.
        QCOMPARE(revisions.size(), 4);
        QCOMPARE(prefs.defaultPrinterId(PrinterRole::receipt), std::optional<QString>("a"));

        // Saving under an id that exists replaces that profile in its place, so b stays second and
        // nothing is appended.
        PrinterProfile b = profile("b");
        b.name = QStringLiteral("Renamed");
        QVERIFY(prefs.saveProfile(b));
        QCOMPARE(ids(prefs.profiles()), QStringList({"a", "b", "c"}));
        QCOMPARE(prefs.profiles()[1].name, "Renamed");
        QCOMPARE(prefs.profiles()[0], a);
        // The stored text keeps the key order (a QJsonObject would sort it).
        QVERIFY(store.getString(PrinterPrefs::kProfilesKey)->startsWith(R"([{"id":"a","name":)"));
    }

    void aStaleDefaultIsNotReplacedOnSave()
    {
        Preferences store;
        // An id that belongs to no profile. Saving looks only at whether a default is set, not at
        // whether it leads anywhere.
        store.setString(PrinterPrefs::kDefaultReceiptKey, "gone");
        PrinterPrefs prefs(store);
        QVERIFY(prefs.saveProfile(profile("a")));
        QCOMPARE(prefs.defaultPrinterId(PrinterRole::receipt), std::optional<QString>("gone"));
        // defaultPrinterId returns the stored id as it is, while defaultPrinter has to find the
        // profile and so gives nothing.
        QVERIFY(!prefs.defaultPrinter(PrinterRole::receipt));
    }

    void defaultsFollowTheRole()
    {
        Preferences store;
        PrinterPrefs prefs(store);
        prefs.saveProfile(profile("r"));
        // The first label printer becomes the label default although a receipt default exists,
        // because each role is tracked separately.
        prefs.saveProfile(profile("l", PrinterRole::label));
        QCOMPARE(prefs.defaultPrinter(PrinterRole::receipt)->id, "r");
        QCOMPARE(prefs.defaultPrinter(PrinterRole::label)->id, "l");
        // The id of a label printer is stored as the receipt default without complaint; the role
        // only counts when defaultPrinter looks it up.
        QVERIFY(prefs.setDefaultPrinter(PrinterRole::receipt, QStringLiteral("l")));
        QVERIFY(!prefs.defaultPrinter(PrinterRole::receipt)); // names a label printer
        QVERIFY(prefs.setDefaultPrinter(PrinterRole::receipt, std::nullopt));
        // Clearing a default removes the key altogether, so the next saved receipt printer can
        // become the default.
        QVERIFY(!store.contains(PrinterPrefs::kDefaultReceiptKey));
    }

    void deletingRepairsTheDefault()
    {
        Preferences store;
        PrinterPrefs prefs(store);
        // The receipt printer is saved between the label printers on purpose, so that the
        // successor of l1 cannot simply be the next profile in the list.
        prefs.saveProfile(profile("l1", PrinterRole::label));
        prefs.saveProfile(profile("r1"));
        prefs.saveProfile(profile("l2", PrinterRole::label));
        prefs.saveProfile(profile("l3", PrinterRole::label));
        QCOMPARE(prefs.defaultPrinterId(PrinterRole::label), std::optional<QString>("l1"));

        const int before = prefs.revision();
        QVERIFY(prefs.deleteProfile("l1"));
        QCOMPARE(prefs.revision(), before + 2); // the default moved, then the delete itself
        // The default passes to the first remaining profile of the same role in stored order, so
        // r1 is skipped and l2 taken.
        QCOMPARE(prefs.defaultPrinterId(PrinterRole::label), std::optional<QString>("l2"));
        QCOMPARE(ids(prefs.profiles()), QStringList({"r1", "l2", "l3"}));

        QVERIFY(prefs.deleteProfile("l3")); // not the default: it stays
        QCOMPARE(prefs.defaultPrinterId(PrinterRole::label), std::optional<QString>("l2"));
        QVERIFY(prefs.deleteProfile("l2"));
        // With no label printer left to take over, the key is removed, and the receipt default is
        // not touched.
        QVERIFY(!store.contains(PrinterPrefs::kDefaultLabelKey));
        QCOMPARE(prefs.defaultPrinterId(PrinterRole::receipt), std::optional<QString>("r1"));
        // Deleting an unknown id counts as success and leaves the list as it was.
        QVERIFY(prefs.deleteProfile("missing"));
        QCOMPARE(ids(prefs.profiles()), QStringList({"r1"}));
    }

    void parsesNetworkAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host"); // empty: no address
        QTest::addColumn<int>("port");
        // Blanks around the text are dropped, and without a port 9100 is used, the customary port
        // for raw printing.
        QTest::newRow("quad with blanks") << "  192.168.1.20 \t" << "192.168.1.20" << 9100;
        QTest::newRow("name and port") << "printer.local:9101" << "printer.local" << 9101;
        QTest::newRow("blank after colon") << "host: 9101 " << "host" << 9101;
        QTest::newRow("highest port") << "host:65535" << "host" << 65535;
        QTest::newRow("mixed case") << "Till-2.Shop" << "Till-2.Shop" << 9100;
        // Ports run from 1 to 65535, so 0 is refused here and 65536 in the next row.
        QTest::newRow("port 0") << "host:0" << "" << 0;
        QTest::newRow("port too high") << "host:65536" << "" << 0;
        QTest::newRow("empty port") << "host:" << "" << 0;
        // A port may consist of digits only, even where a number parser would accept the sign.
        QTest::newRow("signed port") << "host:+91" << "" << 0;
        QTest::newRow("port with fraction") << "host:91.0" << "" << 0;
        QTest::newRow("empty host") << ":9100" << "" << 0;
        QTest::newRow("blank host") << " :9100" << "" << 0;
        // Splitting at the last colon leaves "a:b" as the host, which is refused for the colon in
        // it.
        QTest::newRow("last colon splits") << "a:b:9100" << "" << 0;
        // Four groups of digits are held to the limits of an IPv4 address, not accepted as a host
        // name that happens to be numeric.
        QTest::newRow("group above 255") << "192.168.1.256" << "" << 0;
        QTest::newRow("underscore") << "my_printer" << "" << 0;
        QTest::newRow("leading hyphen") << "-printer" << "" << 0;
        QTest::newRow("trailing hyphen") << "printer-" << "" << 0;
        QTest::newRow("empty label") << "a..b" << "" << 0;
        // The line break stands before the colon, so trimming the whole text does not remove it. A
        // pattern that ends in $ would let it through, since $ also matches before a final line
        // break.
        QTest::newRow("host ends in line break") << "printer\n:9100" << "" << 0;
        QTest::newRow("blank") << "   " << "" << 0;
        // Unicode counts these as digits too, but only ASCII ones may form an address.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٩٢.١.١.١") << "" << 0;
    }

    void parsesNetworkAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto parsed = parseNetworkAddress(text);
        // A row with an empty host expects a refusal. If something is parsed after all, the
        // message shows which host came out.
        if (host.isEmpty()) {
            QVERIFY2(!parsed, qPrintable(parsed ? parsed->host : QString()));
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(parsed->host, host);
        QCOMPARE(parsed->port, port);
    }

    void hostLengthIsBounded()
    {
        // Labels of 63 characters joined by dots: 4 × 63 + 3 = 255, trimmed to 253 and 254.
        const QString label(63, QLatin1Char('a'));
        const QString longName = QStringList({label, label, label, label}).join('.');
        // The cut shortens only the last label, to 61 characters here and 62 below, so no label
        // exceeds 63 and the total length alone decides.
        QVERIFY(isValidHost(longName.left(253)));
        QVERIFY(!isValidHost(longName.left(254)));
        // The limit is also applied when the host comes with a port.
        QVERIFY(!parseNetworkAddress(longName.left(254) + ":9100"));
        QVERIFY(!isValidHost(QString()));
    }
};

QTEST_GUILESS_MAIN(TestPrinterPrefs)
#include "test_printer_prefs.moc"
