// The printer set-up wizard, the printers card and the printers page: the wizard's steps, validation and save over
// in-memory preferences, its device pickers over fake channel ends and a recording print service, the connection
// test against the loopback test printer, and the card and page in a window.
#include "await_task.h"
#include "fake_printer.h"
#include "fixtures.h"
#include "qml_host.h"
#include "view_rig.h"

#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "features/settings/printers/printer_wizard_state.h"
#include "features/settings/printers/printers_card_state.h"
#include "platform/error_reporter.h"
#include "platform/message_channel.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Wizard = PrinterWizardState;

// The paper size follows from the role: a label gets 50 x 30 mm, a receipt 80 mm with height 0, as
// a roll has no fixed length. The name is built from the id, so "till" becomes "till printer",
// which the page test expects to read in the footnote.
PrinterProfile profile(const QString &id, PrinterRole role, PrinterTransportType transport, const QString &address)
{
    PrinterProfile p;
    p.id = id;
    p.name = id + QStringLiteral(" printer");
    p.role = role;
    p.transport = transport;
    p.address = address;
    p.paperWidthMm = role == PrinterRole::label ? 50 : 80;
    p.labelHeightMm = role == PrinterRole::label ? 30 : 0;
    return p;
}

// Puts the same number under both class keys, so a scripted device cannot give two different
// answers about what it is.
QVariantMap btDevice(const QString &name, const QString &address, int majorClass, bool spp)
{
    return {{"name", name}, {"address", address}, {"deviceClass", majorClass}, {"majorClass", majorClass},
            {"spp", spp}};
}

// The Bluetooth channel's native end, answering from the test's script and recording the calls.
struct FakeBtEnd {
    bool permission = true;
    bool available = true;
    QVariantList devices;
    QString failDevicesWith; // a native code: bondedDevices fails with it
    QStringList calls;
    QString probed;

    void install(ChannelRegistry &registry)
    {
        // The handler captures `this`, so the struct must stay in place for as long as the handler
        // is registered. The fields are read at each call, which lets a test change the script
        // after install() and see it in the next answer.
        registry.setHandler(BluetoothPrinting::kChannel,
                            [this](const QString &method, const QVariantMap &arguments) -> QCoro::Task<QVariant> {
                                // Recorded before the method is looked at, so even a call that
                                // then fails shows up in `calls`.
                                calls.append(method);
                                if (method == "ensurePermission")
                                    co_return permission;
                                if (method == "isAvailable")
                                    co_return available;
                                if (method == "bondedDevices") {
                                    if (!failDevicesWith.isEmpty())
                                        throw ChannelError(failDevicesWith, QStringLiteral("scripted"));
                                    co_return devices;
                                }
                                if (method == "probe") {
                                    probed = arguments.value("address").toString();
                                    co_return true;
                                }
                                // A method the script does not know fails as it would on a
                                // platform without it, so no call is answered by accident.
                                throw ChannelError::notImplemented(method);
                            });
    }
};

// Only the printer list is scripted. The two printing calls give fixed answers because the device
// picker needs nothing but the list.
class ListingPrintService final : public SystemPrintService {
public:
    QList<Printer> list;
    QCoro::Task<QList<Printer>> printers() override
    {
        QList<Printer> out = list;
        co_return out;
    }
    QCoro::Task<bool> printPdf(QString, QByteArray, QString) override { co_return true; }
    QCoro::Task<bool> openPrintDialog(PdfLayout, QString) override { co_return false; }
};

// Keeps the order of the items, so comparing the result checks the sorting as well as the content.
QStringList addressesOf(const QList<PrinterDeviceItem> &items)
{
    QStringList out;
    for (const PrinterDeviceItem &item : items)
        out.append(item.address);
    return out;
}

// Maps the item's centre to scene coordinates and sends a real mouse click there, so something
// lying on top would take it instead. A null item fails the test but returns only from this
// helper; the calling test runs on.
void click(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// A view of the QML module in a window of the given width; popups found too.
struct Host : QmlHost {
    Host(const QByteArray &qml, int width) : QmlHost(qml, width, 800, Reach::popups) {}
};

} // namespace

class TestPrinterSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<Preferences> m_prefs;
    // Built on top of m_prefs, so it is declared after it and must be reset before it.
    std::unique_ptr<PrinterPrefs> m_printers;
    ChannelRegistry m_channels;
    FakeBtEnd m_bt;
    QObject m_toastStack;

    // Leaves the print service unset. A test that lists system printers adds its own to the
    // returned copy.
    PrinterWizardServices services()
    {
        PrinterWizardServices s;
        s.prefs = m_printers.get();
        s.channels = &m_channels;
        return s;
    }

    // A new wizard taken to the details step of a transport.
    std::unique_ptr<Wizard> atDetails(PrinterRole role, PrinterTransportType transport)
    {
        // The order matters: the role belongs to step 0 and the transport to step 1, and each
        // next() moves on by one, ending at step 2. For a Bluetooth wizard that last next() also
        // starts the device list, so callers wait for loadingDevices() to turn false before they
        // go on.
        auto wizard = std::make_unique<Wizard>(std::nullopt, services());
        wizard->chooseRole(printerRoleName(role));
        wizard->next();
        wizard->chooseTransport(printerTransportName(transport));
        wizard->next();
        return wizard;
    }

    // The printer tests name a success "ok".
    static QStringList toasts() { return toastsWithKind(QStringLiteral("ok")); }

private slots:
    void init()
    {
        m_prefs = std::make_unique<Preferences>();
        m_printers = std::make_unique<PrinterPrefs>(*m_prefs);
        PrinterPrefs::setShared(m_printers.get());
        // Starts every test with a fresh script. The assignment keeps the object's address, so the
        // handler installed next captures the same `this` each time.
        m_bt = FakeBtEnd();
        m_bt.install(m_channels);
        // The toast object is shared by the whole process, so messages of an earlier test would
        // otherwise turn up in this test's list.
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(&m_toastStack);
    }
    void cleanup()
    {
        AppToast::instance().resetForTests();
        m_channels.removeHandler(BluetoothPrinting::kChannel);
        // The shared pointer is cleared before the object it points to is destroyed, so nothing
        // can reach a dead PrinterPrefs in between.
        PrinterPrefs::setShared(nullptr);
        m_printers.reset();
        m_prefs.reset();
    }

    // --- The wizard's steps ---

    void footerFollowsTheStep_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("walk");  // presses from the start: n(ext) or b(ack)
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("new: type") << false << "" << 0 << "common.cancel" << "common.next";
        QTest::newRow("new: connection") << false << "n" << 1 << "common.back" << "common.next";
        // Two presses reach the details with nothing chosen on the way, so the role and the
        // transport both have a starting value.
        QTest::newRow("new: details") << false << "nn" << 2 << "common.back" << "common.next";
        QTest::newRow("new: back to connection") << false << "nnb" << 1 << "common.back" << "common.next";
        // An edit opens on step 2 and never shows the role and transport steps. Its first step is
        // therefore the details, and the left button cancels there instead of going back.
        QTest::newRow("edit: details first") << true << "" << 2 << "common.cancel" << "common.next";
        QTest::newRow("edit: paper") << true << "n" << 3 << "common.back" << "common.save";
        QTest::newRow("edit: paper, back") << true << "nb" << 2 << "common.cancel" << "common.next";
    }
    void footerFollowsTheStep()
    {
        QFETCH(bool, edit);
        QFETCH(QString, walk);
        QFETCH(int, step);
        QFETCH(QString, left);
        QFETCH(QString, right);
        std::optional<PrinterProfile> existing;
        if (edit)
            existing = profile("front", PrinterRole::receipt, PrinterTransportType::network, "10.0.0.5:9100");
        Wizard wizard(existing, services());
        // Plays the walk one letter at a time: "nnb" goes from 0 to 1 to 2 and back to 1.
        for (const QChar press : walk)
            press == 'n' ? wizard.next() : wizard.back();
        QCOMPARE(wizard.step(), step);
        QCOMPARE(wizard.backLabel(), left);
        QCOMPARE(wizard.nextLabel(), right);
        QVERIFY(!wizard.isFinished());
        // Where the left button reads cancel, it closes with no profile.
        if (left == "common.cancel") {
            wizard.back();
            QVERIFY(wizard.isFinished());
            // Two levels are checked: the result has arrived, and what arrived is an empty
            // optional. A cancelled wizard thus still answers whoever waits for it.
            QVERIFY(wizard.result().value() && !wizard.result().value()->has_value());
        }
    }

    void roleAndTransportChoices()
    {
        Wizard wizard(std::nullopt, services());
        wizard.chooseRole("label");
        // Choosing a role also sets its default paper, 40 x 30 mm for labels and 80 mm for
        // receipts, so switching roles leaves no size from the other one.
        QCOMPARE(std::pair(wizard.paperWidthMm(), wizard.labelHeightMm()), std::pair(40, 30));
        wizard.chooseRole("receipt");
        QCOMPARE(wizard.paperWidthMm(), 80);
        wizard.chooseTransport("bluetooth");
        wizard.selectDevice("AA:BB", "Counter BT");
        wizard.chooseTransport("system");
        // An address picked for one transport means nothing to another, so changing the transport
        // drops both the device's address and its label.
        QCOMPARE(wizard.selectedAddress(), std::nullopt);
        QCOMPARE(wizard.selectedLabel(), std::nullopt);
    }

    void networkAddressIsCheckedAndStoredWithItsPort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("stored"); // empty: refused with printers.invalidAddress
        QTest::newRow("leading blank") << " 192.168.1.20" << "9100" << "192.168.1.20:9100";
        QTest::newRow("host name, other port") << "till-printer.local" << "9101" << "till-printer.local:9101";
        // Four groups of digits are held to the rules of an IP address and are not accepted as an
        // odd host name.
        QTest::newRow("group above 255") << "192.168.1.256" << "9100" << "";
        // An emptied port is refused; the usual port is not put back silently.
        QTest::newRow("empty port") << "192.168.1.20" << "" << "";
        QTest::newRow("empty host") << "" << "9100" << "";
    }
    void networkAddressIsCheckedAndStoredWithItsPort()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, stored);
        auto wizard = atDetails(PrinterRole::receipt, PrinterTransportType::network);
        wizard->setHost(host);
        wizard->setPort(port);
        wizard->next();
        // A refusal keeps the wizard on the details step and stores nothing.
        if (stored.isEmpty()) {
            QCOMPARE(wizard->step(), 2);
            QCOMPARE(wizard->stepError(), "printers.invalidAddress");
            QCOMPARE(m_printers->profiles().size(), 0);
            return;
        }
        QCOMPARE(wizard->step(), 3);
        // Saves from the paper step with nothing typed there: the size has its default and the
        // name was filled in on leaving the details.
        wizard->next();
        QVERIFY(wizard->isFinished());
        QCOMPARE(m_printers->profiles().size(), 1);
        QCOMPARE(m_printers->profiles().first().address, stored);
    }

    void nameIsPrefilledOnLeavingTheDetails_data()
    {
        QTest::addColumn<int>("transport");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("deviceLabel");
        QTest::addColumn<QString>("expected");
        // The name is taken in this order: what was typed, then the host or the device's label,
        // then the text of the role. A name of blanks only counts as not typed, as the third row
        // shows.
        QTest::newRow("network: the host") << int(PrinterTransportType::network) << "" << "" << "10.0.0.9";
        QTest::newRow("device: its label") << int(PrinterTransportType::bluetooth) << "" << "TM-P20" << "TM-P20";
        QTest::newRow("no label: the role") << int(PrinterTransportType::system) << "  " << "" << "printers.labelRole";
        QTest::newRow("typed name stays") << int(PrinterTransportType::bluetooth) << "Front desk" << "TM-P20"
                                          << "Front desk";
    }
    void nameIsPrefilledOnLeavingTheDetails()
    {
        QFETCH(int, transport);
        QFETCH(QString, typed);
        QFETCH(QString, deviceLabel);
        QFETCH(QString, expected);
        auto wizard = atDetails(PrinterRole::label, PrinterTransportType(transport));
        // A device transport starts loading its list on arrival. Waiting here keeps that load from
        // finishing in the middle of the steps below.
        QTRY_VERIFY(!wizard->loadingDevices());
        wizard->setName(typed);
        wizard->setHost(QStringLiteral(" 10.0.0.9"));
        // The host is set for every row, but only the network row may take its name from it; the
        // others pick a device instead.
        if (PrinterTransportType(transport) != PrinterTransportType::network)
            wizard->selectDevice(QStringLiteral("dev-1"), deviceLabel);
        wizard->next();
        QCOMPARE(wizard->step(), 3);
        QCOMPARE(wizard->name(), expected);
    }

    void aDeviceTransportNeedsAChosenDevice()
    {
        auto wizard = atDetails(PrinterRole::receipt, PrinterTransportType::bluetooth);
        QTRY_VERIFY(!wizard->loadingDevices());
        // The scripted device list is empty and nothing is selected, so the step refuses to go on
        // and says why.
        wizard->next();
        QCOMPARE(wizard->step(), 2);
        QCOMPARE(wizard->stepError(), "printers.noDevices");
        wizard->back(); // the message goes with the next press
        QCOMPARE(wizard->stepError(), QString());
    }

    void customLabelSizeHasBounds_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("saved");
        // The limits themselves are allowed: 20 to 120 mm wide and 10 to 300 mm high. The four
        // rows further down each step one millimetre outside.
        QTest::newRow("smallest") << "20" << "10" << true;
        QTest::newRow("largest, blanks round") << " 120 " << "300" << true;
        QTest::newRow("too narrow") << "19" << "30" << false;
        QTest::newRow("too wide") << "121" << "30" << false;
        QTest::newRow("too short") << "40" << "9" << false;
        QTest::newRow("too tall") << "40" << "301" << false;
        // The text must be a number as a whole; it is not read as 4 with the rest ignored.
        QTest::newRow("a letter") << "4o" << "30" << false;
        QTest::newRow("empty") << "" << "30" << false;
    }
    void customLabelSizeHasBounds()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, saved);
        auto wizard = atDetails(PrinterRole::label, PrinterTransportType::network);
        wizard->setHost(QStringLiteral("10.0.0.7"));
        wizard->next();
        wizard->chooseCustomSize();
        wizard->setCustomW(width);
        wizard->setCustomH(height);
        // Switches a label printer never keeps.
        wizard->setAutoCut(true);
        wizard->setDrawerKick(true);
        wizard->next();
        QCOMPARE(wizard->isFinished(), saved);
        if (!saved) {
            QCOMPARE(wizard->step(), 3);
            QCOMPARE(wizard->stepError(), "printers.invalidSize");
            return;
        }
        const PrinterProfile p = m_printers->profiles().value(0);
        // The width is trimmed for the comparison because one row types blanks around it, and the
        // stored value must be the plain number.
        QCOMPARE(std::pair(p.paperWidthMm, p.labelHeightMm), std::pair(width.trimmed().toInt(), height.toInt()));
        QVERIFY(!p.autoCut && !p.drawerKick);
        QCOMPARE(p.feedLines, 3);
        // The id is a random UUID in lower case without braces: the third group starts with the
        // version digit 4 and the fourth with 8, 9, a or b.
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(p.id)
                    .hasMatch());
        // The first label printer becomes the label default.
        QCOMPARE(m_printers->defaultPrinterId(PrinterRole::label), std::optional<QString>(p.id));
        // The wizard hands back the very profile it stored, generated id included, so the caller
        // need not look it up.
        QCOMPARE(*wizard->result().value(), std::optional<PrinterProfile>(p));
    }

    void saveNeedsAName()
    {
        auto wizard = atDetails(PrinterRole::receipt, PrinterTransportType::network);
        wizard->setHost(QStringLiteral("10.0.0.7"));
        wizard->next();
        wizard->setName(QStringLiteral("   "));
        wizard->next();
        QCOMPARE(wizard->stepError(), "printers.nameRequired");
        QVERIFY(!wizard->isFinished());
    }

    void anEditKeepsIdRoleAndTransportAndRewritesTheFeed()
    {
        PrinterProfile stored = profile("front", PrinterRole::receipt, PrinterTransportType::network, "10.0.0.5:9100");
        stored.paperWidthMm = 76; // no chip: saved unchanged
        stored.feedLines = 7;
        stored.autoCut = true;
        // Stored first, so the save meets an existing profile with the same id and has to replace
        // it; the count of one below shows that no copy was added.
        m_printers->saveProfile(stored);
        Wizard wizard(stored, services());
        QCOMPARE(wizard.host(), "10.0.0.5");
        QCOMPARE(wizard.port(), "9100");
        wizard.setPort(QStringLiteral("9101"));
        wizard.next();
        wizard.setDrawerKick(true);
        // The first next() left the details step; this one is on the paper step and saves.
        wizard.next();
        QVERIFY(wizard.isFinished());
        const QList<PrinterProfile> profiles = m_printers->profiles();
        QCOMPARE(profiles.size(), 1);
        // Starts from the stored profile and changes only what the edit may change, so any other
        // field that was altered makes the comparison fail. The 76 mm paper and the cutter must
        // survive, while the feed of 7 becomes 3.
        PrinterProfile expected = stored;
        expected.address = QStringLiteral("10.0.0.5:9101");
        expected.drawerKick = true;
        expected.feedLines = 3;
        expected.labelHeightMm = 0;
        QCOMPARE(profiles.first(), expected);
    }

    void anEditedLabelOpensOnItsSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("custom");
        // A stored size equal to a preset opens on that preset, any other one opens as custom. The
        // width and height fields are filled either way, so switching to custom starts from the
        // current size.
        QTest::newRow("preset 51x25") << 51 << 25 << false;
        QTest::newRow("other size") << 45 << 35 << true;
    }
    void anEditedLabelOpensOnItsSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, custom);
        PrinterProfile stored = profile("tags", PrinterRole::label, PrinterTransportType::network, "10.0.0.6:9100");
        stored.paperWidthMm = width;
        stored.labelHeightMm = height;
        Wizard wizard(stored, services());
        QCOMPARE(wizard.labelCustom(), custom);
        QCOMPARE(wizard.customW(), QString::number(width));
        QCOMPARE(wizard.customH(), QString::number(height));
    }

    // --- Device pickers ---

    void bluetoothFollowsTheChannel_data()
    {
        QTest::addColumn<bool>("permission");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("state");
        // The adapter is available in this row, so the refusal of the permission alone decides the
        // state.
        QTest::newRow("permission refused") << false << true << "needsPermission";
        QTest::newRow("off or no adapter") << true << false << "off";
        QTest::newRow("ready") << true << true << "ready";
    }
    void bluetoothFollowsTheChannel()
    {
        QFETCH(bool, permission);
        QFETCH(bool, available);
        QFETCH(QString, state);
        m_bt.permission = permission;
        m_bt.available = available;
        // The order is mixed on purpose, unlikely devices before likely ones, so the sorting has
        // something to do. "Mini" has class 0 and no serial port service but must still count as a
        // likely printer, unlike the headset and the phone, whose class says what they are.
        m_bt.devices = {btDevice("Headset", "11:11", 0x400, false), btDevice("TM-P20", "22:22", 0x600, true),
                        btDevice("Phone", "33:33", 0x200, false), btDevice("Mini", "44:44", 0, false)};
        auto wizard = atDetails(PrinterRole::receipt, PrinterTransportType::bluetooth);
        // The load starts with the step itself, not with a button.
        QVERIFY(wizard->loadingDevices());
        QTRY_VERIFY(!wizard->loadingDevices());
        QCOMPARE(wizard->btStateName(), state);
        if (state != "ready") {
            // Without the permission or with the adapter off, the list of paired devices is not
            // even asked for.
            QVERIFY(!m_bt.calls.contains("bondedDevices"));
            return;
        }
        // Likely printers first, each group in the channel's order; the others are marked.
        QCOMPARE(addressesOf(wizard->deviceItems()), QStringList({"22:22", "44:44", "11:11", "33:33"}));
        const QVariantMap headset = wizard->deviceItemList().value(2).toMap();
        QCOMPARE(headset.value("sub").toString(), "11:11 · printers.btNotPrinter");
        QCOMPARE(headset.value("suspect").toBool(), true);
        // A marked device can still be chosen; the mark warns and does not forbid.
        wizard->selectDevice("11:11", "Headset");
        QVERIFY(wizard->selectedSuspect());
        // The test opens the connection through probe, without writing.
        awaitTask(wizard->runBluetoothTest());
        QCOMPARE(m_bt.probed, "11:11");
        QVERIFY(!m_bt.calls.contains("write"));
        QCOMPARE(wizard->testOk(), std::optional<bool>(true));
        wizard->selectDevice("22:22", "TM-P20"); // a new device forgets the result
        QCOMPARE(wizard->testOk(), std::nullopt);
        QVERIFY(!wizard->selectedSuspect());
    }

    void aFailingDeviceListKeepsTheLastOne()
    {
        m_bt.devices = {btDevice("TM-P20", "22:22", 0x600, true)};
        auto wizard = atDetails(PrinterRole::receipt, PrinterTransportType::bluetooth);
        QTRY_VERIFY(!wizard->loadingDevices());
        // Set after the first load succeeded, so this failure meets a list that is already shown.
        // The native code is turned into the wizard's own message, and the old devices stay
        // available to choose from.
        m_bt.failDevicesWith = QStringLiteral("connect_failed");
        awaitTask(wizard->loadDevices());
        QCOMPARE(wizard->stepError(), "printers.err.connectFailed");
        QCOMPARE(addressesOf(wizard->deviceItems()), QStringList({"22:22"}));
    }

    void editingADeviceProfileLoadsItsDevicesAtOnce()
    {
        m_bt.devices = {btDevice("Other", "55:55", 0x600, true), btDevice("TM-P20", "22:22", 0x600, true)};
        PrinterProfile stored = profile("bt", PrinterRole::receipt, PrinterTransportType::bluetooth, "22:22");
        stored.deviceLabel = QStringLiteral("TM-P20");
        // The wizard starts on the details step, so no next() comes to trigger the device list and
        // the constructor has to start it.
        Wizard wizard(stored, services());
        QCOMPARE(wizard.step(), 2);
        QTRY_VERIFY(!wizard.loadingDevices());
        QVERIFY(addressesOf(wizard.deviceItems()).contains("22:22"));
        // The selection comes from the stored profile and does not depend on the list, in which
        // another printer comes first.
        QCOMPARE(wizard.selectedAddress(), std::optional<QString>("22:22"));
    }

    void systemAndUsbItems()
    {
        ListingPrintService system;
        system.list = {{"Front_Desk", "Front desk laser"}, {"Back_Office", "Back office"}};
        // The print service is given the address of `system`, which is declared before it and
        // therefore destroyed after it.
        PrintService printService(m_printers.get(), &system, &m_channels);
        PrinterWizardServices s = services();
        s.printService = &printService;
        Wizard wizard(std::nullopt, s);
        wizard.next();
        wizard.chooseTransport("system");
        wizard.next();
        QTRY_VERIFY(!wizard.loadingDevices());
        // The system's own printer name serves as the address and as the second line, its
        // description as the label. The order is the system's, and no system printer is marked as
        // doubtful.
        QCOMPARE(wizard.deviceItems(), (QList<PrinterDeviceItem>{{"Front_Desk", "Front desk laser", "Front_Desk", false},
                                                                 {"Back_Office", "Back office", "Back_Office", false}}));
        // USB is not offered on step 1, but a stored one lists the channel's devices; none here.
        UsbPrinterDevice usb{"usb-1", "TSC TTP", 1208, 3587, true};
        // The vendor and product numbers are shown in hexadecimal without padding: 1208 is 4b8 and
        // 3587 is e03.
        QCOMPARE(usbDeviceItems({usb}), (QList<PrinterDeviceItem>{{"usb-1", "TSC TTP", "4b8:e03", false}}));
        Wizard editUsb(profile("u", PrinterRole::label, PrinterTransportType::usb, "usb-1"), s);
        QTRY_VERIFY(!editUsb.loadingDevices());
        // The registry holds a handler for the Bluetooth channel only, so the USB list fails and
        // the wizard reports it as unavailable.
        QCOMPARE(editUsb.stepError(), "printers.err.unavailable");
    }

    // --- Connection test ---

    void networkTestSendsOnlyTheInitialiseCommand()
    {
        FakePrinter printer;
        QVERIFY(printer.listen());
        auto wizard = atDetails(PrinterRole::receipt, PrinterTransportType::network);
        wizard->setHost(QStringLiteral("127.0.0.1"));
        // Uses the port the fake printer is listening on, so the test makes a real connection on
        // the loopback address.
        wizard->setPort(QString::number(printer.port()));
        wizard->testConnection();
        // testConnection() returns while the test is running. The second call below must be
        // dropped, and the connection count of one shows that it was.
        QVERIFY(wizard->testing());
        wizard->testConnection(); // one test at a time
        QTRY_VERIFY(!wizard->testing());
        QCOMPARE(wizard->testOk(), std::optional<bool>(true));
        // Polled because the printer's end may notice the closed connection later than the wizard
        // reports its result.
        QTRY_VERIFY(printer.connectionCount() == 1 && printer.jobs()[0].ended);
        // The length is given so that exactly two bytes are compared. They are ESC @, which resets
        // the printer, so nothing comes out on paper.
        QCOMPARE(printer.jobs()[0].bytes, QByteArray("\x1b\x40", 2));

        printer.refuse();
        awaitTask(wizard->runNetworkTest());
        QCOMPARE(wizard->testOk(), std::optional<bool>(false));
        QCOMPARE(wizard->stepError(), "printers.err.connectFailed");

        wizard->setPort(QString());
        awaitTask(wizard->runNetworkTest());
        // An incomplete address is never tried, so there is no result at all. False is kept for a
        // test that ran and failed, as with the refused connection above.
        QCOMPARE(wizard->testOk(), std::nullopt);
        QCOMPARE(wizard->stepError(), "printers.invalidAddress");
    }

    // --- Printers card ---

    void rowSubtitleAndFootnote_data()
    {
        QTest::addColumn<QString>("receiptDefault");
        QTest::addColumn<QString>("labelDefault");
        QTest::addColumn<QString>("footnote");
        QTest::newRow("both") << "till" << "tags" << "printers.footnoteReceipt · printers.footnoteLabel";
        QTest::newRow("receipt only") << "till" << "" << "printers.footnoteReceipt";
        // A default may name a profile that is not in the list. That half of the footnote is left
        // out, and the separator goes with it.
        QTest::newRow("a default that names no profile") << "gone" << "tags" << "printers.footnoteLabel";
        QTest::newRow("none") << "" << "" << "";
    }
    void rowSubtitleAndFootnote()
    {
        QFETCH(QString, receiptDefault);
        QFETCH(QString, labelDefault);
        QFETCH(QString, footnote);
        const QList<PrinterProfile> profiles = {
            profile("till", PrinterRole::receipt, PrinterTransportType::bluetooth, "AA:BB"),
            profile("tags", PrinterRole::label, PrinterTransportType::network, "192.168.1.9:9100")};
        // An empty cell in the data table means that no default is set, which the function takes
        // as an empty optional.
        const auto id = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        QCOMPARE(printersFootnote(profiles, id(receiptDefault), id(labelDefault)), footnote);
        // A label shows width and height, a receipt only its width, since its height is 0.
        QCOMPARE(printerRowSubtitle(profiles[1]), "printers.labelRole · 50\u00D730 mm · 192.168.1.9:9100");
        QCOMPARE(printerRowSubtitle(profiles[0]), "printers.receiptRole · 80 mm · AA:BB");
    }

    void cardFollowsThePrefsAndActs()
    {
        QList<std::optional<PrinterProfile>> wizardAnswers;
        QList<std::optional<PrinterProfile>> openedWith;
        bool confirm = false;
        PrintersCardServices s;
        s.prefs = m_printers.get();
        // Replaces the wizard: it notes which profile it was opened with and gives the next
        // scripted answer. It stores nothing itself, so any change in the prefs below comes from
        // the card or the test.
        s.openWizard = [&](QObject *, std::optional<PrinterProfile> existing)
            -> QCoro::Task<std::optional<PrinterProfile>> {
            openedWith.append(existing);
            std::optional<PrinterProfile> answer = wizardAnswers.takeFirst();
            co_return answer;
        };
        s.confirmDelete = [&](QObject *, QString) -> QCoro::Task<bool> {
            // Read at the time of the call, so changing `confirm` between two removals changes the
            // answer.
            const bool yes = confirm;
            co_return yes;
        };
        PrintersCardState card(s);
        QVERIFY(card.isEmpty());
        QCOMPARE(card.footnote(), QString());

        const PrinterProfile a = profile("a", PrinterRole::receipt, PrinterTransportType::network, "10.0.0.1:9100");
        const PrinterProfile b = profile("b", PrinterRole::receipt, PrinterTransportType::network, "10.0.0.2:9100");
        m_printers->saveProfile(a); // from elsewhere: the counter brings it in
        m_printers->saveProfile(b);
        QCOMPARE(card.rows().size(), 2);
        // The first receipt printer saved becomes the default by itself; the second does not take
        // its place.
        QCOMPARE(card.rows()[0].toMap().value("isDefault").toBool(), true);
        QCOMPARE(card.rows()[1].toMap().value("isDefault").toBool(), false);
        card.makeDefault("b");
        // Making one printer the default goes through the prefs, and the row shows it without a
        // reload.
        QCOMPARE(card.rows()[1].toMap().value("isDefault").toBool(), true);

        // One answer for each opening below, in order: closed, a new printer, an edited one. Only
        // the second may lead to a message, so exactly one toast is expected.
        wizardAnswers = {std::nullopt, a, b};
        awaitTask(card.runAdd()); // closed without saving: nothing said
        awaitTask(card.runAdd());
        awaitTask(card.runEdit(b)); // an edit says nothing either
        QCOMPARE(openedWith, (QList<std::optional<PrinterProfile>>{std::nullopt, std::nullopt, b}));
        QCOMPARE(toasts(), QStringList{"ok: printers.saved"});

        awaitTask(card.runRemove(a)); // dismissed
        QCOMPARE(m_printers->profiles().size(), 2);
        confirm = true;
        awaitTask(card.runRemove(a));
        // The card's list is read here and not the prefs, so the check covers both the removal and
        // the card following it.
        QCOMPARE(card.profiles(), QList<PrinterProfile>{b});
    }

    void testPrintMarksItsRowAndSaysTheOutcome()
    {
        FakePrinter printer;
        QVERIFY(printer.listen());
        // No system print service is given, because a network printer is reached directly.
        PrintService printService(m_printers.get(), nullptr, &m_channels);
        PrintersCardServices s;
        s.prefs = m_printers.get();
        s.printService = &printService;
        s.language = [] { return QStringLiteral("en"); };
        PrinterProfile p = profile("till", PrinterRole::receipt, PrinterTransportType::network,
                                   "127.0.0.1:" + QString::number(printer.port()));
        m_printers->saveProfile(p);
        PrintersCardState card(s);
        card.testPrint("till");
        // The id is set before testPrint() returns, so the row shows its running state at once.
        QCOMPARE(card.testingId(), std::optional<QString>("till"));
        QVERIFY(card.rows()[0].toMap().value("testing").toBool());
        QTRY_COMPARE(card.testingId(), std::nullopt);
        QCOMPARE(toasts(), QStringList{"ok: printers.testSent"});
        QTRY_VERIFY(printer.connectionCount() == 1 && printer.jobs()[0].ended);
        // Only the start is compared: the job opens with the printer's reset command, and the
        // content of the test page follows it.
        QVERIFY(printer.jobs()[0].bytes.startsWith("\x1b\x40"));

        printer.refuse();
        awaitTask(card.runTestPrint(p));
        // A failure has to clear the id as well, or the row would go on showing a test that has
        // ended.
        QCOMPARE(card.testingId(), std::nullopt);
        QCOMPARE(toasts().last(), "error: printers.err.connectFailed");
    }

    // --- The page and the wizard in a window ---

    void pageShowsTheCardAndOpensTheWizard_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 400;
    }
    void pageShowsTheCardAndOpensTheWizard()
    {
        QFETCH(int, width);
        Translations translations(*m_prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        // Declared after `translations`, so it runs first and the shared pointer is cleared before
        // the object dies. It also runs when a failed check returns early.
        const auto unset = qScopeGuard([] { Translations::setShared(nullptr); });
        PrinterProfile till = profile("till", PrinterRole::receipt, PrinterTransportType::network, "10.0.0.1:9100");
        PrinterProfile tags = profile("tags", PrinterRole::label, PrinterTransportType::network, "10.0.0.2:9100");
        m_printers->saveProfile(till);
        m_printers->saveProfile(tags);
        // The second label printer is saved after "tags", so "tags" stays the label default, which
        // the footnote and the menu check rely on.
        m_printers->saveProfile(profile("spare", PrinterRole::label, PrinterTransportType::bluetooth, "AA:BB"));

        Host host("SettingsPrintersScreen { anchors.fill: parent }", width);
        QVERIFY2(host.errors.isEmpty(), qPrintable(host.errors));
        QQuickItem *content = host.find("settingsPrintersContent");
        QVERIFY(content);
        // From 1024 on the content stops at 720; the 400 wide window leaves 16 on each side, so
        // 368.
        QCOMPARE(content->width(), width >= 1024 ? 720.0 : width - 32.0);
        QVERIFY(host.find("printer-row-till") && host.find("printer-row-tags") && host.find("printer-row-spare"));
        auto *footnote = host.find("settingsCardFootnote");
        QCOMPARE(footnote->property("text").toString(),
                 "Receipts print on till printer · Labels print on tags printer");

        // The default has no "make default" item; another printer of the role has.
        QQuickItem *tagsRow = host.find("printer-row-tags");
        // Every row has a menu button with the same name, so the search is limited to the row of
        // "tags".
        click(host.window(), findDrawn(tagsRow, "printerRowMenu"));
        QTRY_VERIFY(host.find("printerMenu-edit") && host.find("printerMenu-edit")->isVisible());
        QVERIFY(!host.find("printerMenu-default")->isVisible());
        QTest::keyClick(host.window(), Qt::Key_Escape);
        // Either outcome counts as closed: the menu item may be destroyed or merely hidden.
        QTRY_VERIFY(!host.find("printerMenu-edit") || !host.find("printerMenu-edit")->isVisible());

        QStringList reports;
        // Collects the errors reported from here on, so a wizard that fails to open gives its
        // reason in the test's output. The observer holds a reference to a local list, so the
        // guard below removes it before that list is destroyed.
        ErrorReporter::setObserver([&reports](const QString &error, const QString &context) {
            reports.append(context + ": " + error);
        });
        const auto quiet = qScopeGuard([] { ErrorReporter::setObserver({}); });
        click(host.window(), host.find("printersAdd"));
        QTRY_VERIFY2(host.find("printerWizardTitle"), qPrintable(reports.join('\n')));
        // The wizard's body keeps to its maximum width in the wide window and has to fit the
        // narrow one as well.
        QVERIFY(host.find("printerWizardBody")->width() <= 440);
        QCOMPARE(host.find("printerWizardTitle")->property("text").toString(), "What does it print?");
        QCOMPARE(host.find("printerWizardBack")->property("text").toString(), "Cancel");
        click(host.window(), host.find("printerRoleLabel"));
        click(host.window(), host.find("printerWizardNext"));
        QTRY_VERIFY(host.find("printerTransport-system"));
        QVERIFY(!host.find("printerTransport-usb"));
        // The address step takes the keys at once.
        click(host.window(), host.find("printerTransport-network"));
        click(host.window(), host.find("printerWizardNext"));
        QTRY_VERIFY(host.find("printerHostField"));
        // The field wraps its real text input, and it is that inner item which holds the keyboard
        // focus.
        auto *hostInput = host.find("printerHostField")->property("input").value<QQuickItem *>();
        QVERIFY(hostInput);
        QTRY_VERIFY(hostInput->hasActiveFocus());
        click(host.window(), host.find("printerWizardBack"));
        QTRY_VERIFY(host.find("printerTransport-system"));
        click(host.window(), host.find("printerWizardBack"));
        // Three presses lead from the details out of the wizard: to the connection step, to the
        // type step, and from there the button cancels.
        click(host.window(), host.find("printerWizardBack")); // cancels: no message
        QTRY_VERIFY(!host.find("printerWizardTitle"));
        QCOMPARE(toasts(), QStringList());
    }
};

QTEST_MAIN(TestPrinterSettings)
#include "test_printer_settings.moc"
