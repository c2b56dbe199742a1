#pragma once

#include "raw_printer_transport.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;

namespace tillora {

class TimerFactory;

// A raw job over TCP (port 9100 printers): connect, write, flush, let the printer take the
// last bytes, close. Nothing is read back: these printers send no answer or status.
class NetworkPrinterTransport final : public RawPrinterTransport {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{6000};
    // How long the connection stays open after the flush, so the printer drains its input
    // before it sees the close.
    static constexpr std::chrono::milliseconds kSettleDelay{150};

    // Makes the socket of a job (tests hand in one that never connects).
    using Connector = std::function<std::unique_ptr<QTcpSocket>()>;

    NetworkPrinterTransport(QString host, int port);
    NetworkPrinterTransport(QString host, int port, std::chrono::milliseconds timeout, TimerFactory &timers,
                            Connector connector);

    // Fails with connectFailed (the system's message, or "timeout") or writeFailed.
    QCoro::Task<void> send(QByteArray bytes) override;

    const QString &host() const { return m_host; }
    int port() const { return m_port; }

private:
    QString m_host;
    int m_port;
    std::chrono::milliseconds m_timeout;
    TimerFactory *m_timers;
    Connector m_connector;
};

} // namespace tillora
