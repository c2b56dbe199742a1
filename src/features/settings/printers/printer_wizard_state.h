#pragma once

#include "core/printing/printer_channels.h"
#include "core/printing/printer_profile.h"
#include "core/printing/raw_printer_transport.h"
#include "platform/completer.h"
#include "platform/system_print_service.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class ChannelRegistry;
class PrintService;
class PrinterPrefs;
class UrlLauncher;

// What the set-up wizard reaches the printers through; unset members fall back to the app's.
struct PrinterWizardServices {
    PrinterPrefs *prefs = nullptr;
    // The operating system's printers come through it.
    PrintService *printService = nullptr;
    // The Bluetooth and USB channels' native ends (null: the process-wide registry).
    ChannelRegistry *channels = nullptr;
    UrlLauncher *launcher = nullptr;
    // The connection of a network test (default: a raw TCP transport with the test's time-out).
    std::function<std::unique_ptr<RawPrinterTransport>(const QString &host, int port)> networkTransport;
};

// One row of a device picker: what is stored (address), shown (label, sub) and whether a Bluetooth device does not
// look like a printer.
struct PrinterDeviceItem {
    QString address;
    QString label;
    QString sub;
    bool suspect = false;
    bool operator==(const PrinterDeviceItem &) const = default;
};

// The picker rows of each transport, in the order the wizard lists them.
QList<PrinterDeviceItem> bluetoothDeviceItems(const QList<BondedBtDevice> &devices);
QList<PrinterDeviceItem> usbDeviceItems(const QList<UsbPrinterDevice> &devices);
QList<PrinterDeviceItem> systemDeviceItems(const QList<SystemPrintService::Printer> &printers);

// The printer set-up wizard: four steps (what it prints, how it is reached, where it is, paper and name), device
// look-ups, a connection test, validation and the save through PrinterPrefs. An edit starts on the details step and
// never reaches the first two, so role and transport of a stored printer stay. Its view (PrinterWizardDialog.qml)
// only shows this state and hands the presses back.
class PrinterWizardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showPrinterWizard.")
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString stepTitle READ stepTitle NOTIFY changed)
    Q_PROPERTY(QString backLabel READ backLabel NOTIFY changed)
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY changed)
    Q_PROPERTY(QString role READ roleName NOTIFY changed)
    Q_PROPERTY(QString transport READ transportName NOTIFY changed)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY changed)
    Q_PROPERTY(QString port READ port WRITE setPort NOTIFY changed)
    Q_PROPERTY(QString selectedAddress READ selectedAddressText NOTIFY changed)
    Q_PROPERTY(int paperWidthMm READ paperWidthMm NOTIFY changed)
    Q_PROPERTY(int labelHeightMm READ labelHeightMm NOTIFY changed)
    Q_PROPERTY(bool labelCustom READ labelCustom NOTIFY changed)
    Q_PROPERTY(QString customW READ customW WRITE setCustomW NOTIFY changed)
    Q_PROPERTY(QString customH READ customH WRITE setCustomH NOTIFY changed)
    Q_PROPERTY(bool autoCut READ autoCut WRITE setAutoCut NOTIFY changed)
    Q_PROPERTY(bool drawerKick READ drawerKick WRITE setDrawerKick NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString btState READ btStateName NOTIFY changed)
    // [{ address, label, sub, suspect }] of the current transport.
    Q_PROPERTY(QVariantList deviceItems READ deviceItemList NOTIFY changed)
    // A chosen Bluetooth device that is loaded and does not look like a printer.
    Q_PROPERTY(bool selectedSuspect READ selectedSuspect NOTIFY changed)
    Q_PROPERTY(bool loadingDevices READ loadingDevices NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    // true, false, or undefined before a test.
    Q_PROPERTY(QVariant testOk READ testOkValue NOTIFY changed)
    Q_PROPERTY(QString stepError READ stepError NOTIFY changed)

public:
    enum class BtState { loading, needsPermission, off, ready };
    static constexpr std::chrono::milliseconds kTestTimeout{6000};
    // The ESC/POS initialise command: harmless on any raw printer.
    static inline const QByteArray kTestBytes = QByteArray("\x1b\x40", 2);
    static constexpr int kMinLabelWidth = 20;
    static constexpr int kMaxLabelWidth = 120;
    static constexpr int kMinLabelHeight = 10;
    static constexpr int kMaxLabelHeight = 300;

    PrinterWizardState(std::optional<PrinterProfile> existing, PrinterWizardServices services,
                       QObject *parent = nullptr);
    ~PrinterWizardState() override;

    bool isEdit() const { return m_existing.has_value(); }
    int step() const { return m_step; }
    QString stepTitle() const;
    QString backLabel() const;
    QString nextLabel() const;
    PrinterRole role() const { return m_role; }
    QString roleName() const { return printerRoleName(m_role); }
    PrinterTransportType transport() const { return m_transport; }
    QString transportName() const { return printerTransportName(m_transport); }
    QString host() const { return m_host; }
    void setHost(const QString &host);
    QString port() const { return m_port; }
    void setPort(const QString &port);
    const std::optional<QString> &selectedAddress() const { return m_selectedAddress; }
    QString selectedAddressText() const { return m_selectedAddress.value_or(QString()); }
    const std::optional<QString> &selectedLabel() const { return m_selectedLabel; }
    int paperWidthMm() const { return m_paperWidthMm; }
    int labelHeightMm() const { return m_labelHeightMm; }
    bool labelCustom() const { return m_labelCustom; }
    QString customW() const { return m_customW; }
    void setCustomW(const QString &text);
    QString customH() const { return m_customH; }
    void setCustomH(const QString &text);
    bool autoCut() const { return m_autoCut; }
    void setAutoCut(bool on);
    bool drawerKick() const { return m_drawerKick; }
    void setDrawerKick(bool on);
    QString name() const { return m_name; }
    void setName(const QString &name);
    BtState btState() const { return m_btState; }
    QString btStateName() const;
    QList<PrinterDeviceItem> deviceItems() const;
    QVariantList deviceItemList() const;
    bool selectedSuspect() const;
    bool loadingDevices() const { return m_loadingDevices; }
    bool testing() const { return m_testing; }
    const std::optional<bool> &testOk() const { return m_testOk; }
    QVariant testOkValue() const { return m_testOk ? QVariant(*m_testOk) : QVariant(); }
    QString stepError() const { return m_stepError.value_or(QString()); }

    Q_INVOKABLE void chooseRole(const QString &role);
    Q_INVOKABLE void chooseTransport(const QString &transport);
    Q_INVOKABLE void selectDevice(const QString &address, const QString &label);
    Q_INVOKABLE void chooseReceiptWidth(int widthMm);
    Q_INVOKABLE void chooseLabelPreset(int widthMm, int heightMm);
    Q_INVOKABLE void chooseCustomSize();
    // The footer's buttons.
    Q_INVOKABLE void back();
    Q_INVOKABLE void next();
    Q_INVOKABLE void reloadDevices();
    Q_INVOKABLE void testConnection();
    Q_INVOKABLE void testBluetooth();
    Q_INVOKABLE void openBluetoothSettings(bool privacy);
    // The close button, a tap outside, Escape: no result.
    Q_INVOKABLE void dismiss();
    // The view is gone: nothing still running touches this state's view; no result unless one was given.
    Q_INVOKABLE void viewGone();

    // The same work, awaitable.
    QCoro::Task<void> loadDevices();
    QCoro::Task<void> runNetworkTest();
    QCoro::Task<void> runBluetoothTest();

    // The saved profile, or none when the wizard was closed without saving.
    Completer<std::optional<PrinterProfile>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

    // The label sizes offered as chips, in order.
    static QList<QPair<int, int>> labelPresets();
    static QList<int> receiptWidths() { return {48, 58, 80}; }

signals:
    void changed();
    void finished();

private:
    QCoro::Task<void> loadBluetooth();
    QCoro::Task<void> runTest(std::function<QCoro::Task<void>()> send);
    bool validateDetails();
    void prefillName();
    void save();
    void finish(std::optional<PrinterProfile> profile);
    void setError(const QString &key);
    BluetoothPrinting bluetooth() const;

    std::optional<PrinterProfile> m_existing;
    PrinterWizardServices m_services;
    int m_step = 0;
    PrinterRole m_role = PrinterRole::receipt;
    PrinterTransportType m_transport = PrinterTransportType::network;
    QString m_host;
    QString m_port = QStringLiteral("9100");
    std::optional<QString> m_selectedAddress;
    std::optional<QString> m_selectedLabel;
    int m_paperWidthMm = 80;
    int m_labelHeightMm = 30;
    bool m_labelCustom = false;
    QString m_customW = QStringLiteral("40");
    QString m_customH = QStringLiteral("30");
    bool m_autoCut = false;
    bool m_drawerKick = false;
    QString m_name;
    BtState m_btState = BtState::loading;
    QList<BondedBtDevice> m_btDevices;
    QList<UsbPrinterDevice> m_usbDevices;
    QList<SystemPrintService::Printer> m_systemPrinters;
    bool m_loadingDevices = false;
    int m_loadSequence = 0;
    bool m_testing = false;
    std::optional<bool> m_testOk;
    std::optional<QString> m_stepError;
    bool m_viewGone = false;
    QString m_newId;
    Completer<std::optional<PrinterProfile>> m_result;
};

// Opens the wizard as a dismissible modal dialog in the window that holds `context`, for a new printer (no
// `existing`) or to edit one; answers the saved profile, or none when it was closed without saving.
QCoro::Task<std::optional<PrinterProfile>> showPrinterWizard(QObject *context, std::optional<PrinterProfile> existing);
QCoro::Task<std::optional<PrinterProfile>> showPrinterWizard(QObject *context, std::optional<PrinterProfile> existing,
                                                             PrinterWizardServices services);

} // namespace tillora
