#pragma once

#include "bt_host.h"

#include "platform/message_channel.h"
#include "platform/timers.h"

#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <set>

namespace tillora {

class RfcommJob;

// The native end of "tillora/printer_bt": whether Bluetooth is on, the paired devices, and
// print and probe jobs that send raw printer bytes over RFCOMM to a paired printer. Each call
// is answered once; jobs run side by side, even for the same device.
//
// Linux has no per-application Bluetooth permission: "ensurePermission" answers true at once,
// and "permission_denied" is answered only when the system refuses access (D-Bus AccessDenied,
// or a socket that lacks the permission).
class PrinterBtChannel {
public:
    static inline const QString kChannel = QStringLiteral("tillora/printer_bt");
    static constexpr std::chrono::milliseconds kJobLimit{20000};
    static constexpr std::chrono::milliseconds kFinishPause{300};
    // Qt exposes no RFCOMM MTU: pieces are at most this size.
    static constexpr int kPieceSize = 512;

    PrinterBtChannel(BtHost &host, TimerFactory &timers);
    ~PrinterBtChannel();

    QCoro::Task<QVariant> handle(QString method, QVariantMap arguments);

    // The address as the system writes it: trimmed, "-" read as ":", upper-case.
    static QString normalizedAddress(const QString &address);
    static QVariantMap deviceMap(const BtPairedDevice &device);
    int runningJobs() const { return int(m_jobs.size()); }

private:
    QCoro::Task<QVariant> bondedDevices();
    QCoro::Task<QVariant> run(QString address, std::optional<QByteArray> bytes);
    QCoro::Task<QList<BtPairedDevice>> pairedOrThrow();

    BtHost &m_host;
    TimerFactory &m_timers;
    std::set<std::shared_ptr<RfcommJob>> m_jobs;
    std::shared_ptr<bool> m_alive;
};

// Registers the channel's native end; the channel must outlive the registration.
void registerPrinterBtChannel(ChannelRegistry &registry, PrinterBtChannel &channel);

} // namespace tillora
