#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tillora {

// A paired classic-Bluetooth device as the system knows it.
struct BtPairedDevice {
    QString name;    // empty when the system knows none
    QString address; // as the system writes it, e.g. "AA:BB:CC:DD:EE:FF"
    quint32 classOfDevice = 0;
    bool serialPort = false; // has a service record for the Serial Port class, UUID 0x1101

    bool operator==(const BtPairedDevice &) const = default;
};

// The system refused this program access to Bluetooth (a D-Bus AccessDenied reply).
class BtAccessDenied : public std::exception {
public:
    const char *what() const noexcept override { return "bluetooth access denied"; }
};

// Socket error values as QBluetoothSocket::SocketError numbers them; they travel in the
// channel's error messages in decimal.
namespace bt_socket_error {
inline constexpr int kUnknown = 1;
inline constexpr int kMissingPermissions = 8;
} // namespace bt_socket_error

// One SDP query for the serial-port service record of a device.
class SdpQuery {
public:
    // The RFCOMM channel of the record; nothing when there is no record or it gives no number,
    // or the query failed.
    using Done = std::function<void(std::optional<int> channel)>;

    virtual ~SdpQuery() = default;
    // Starts the query; false when it cannot start (done is then never called).
    virtual bool start(const QString &address, Done done) = 0;
};

// One RFCOMM connection. Events arrive from the event loop, never inside a call; none arrive
// after close().
class RfcommLink {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void(qint64 bytes)> written; // some bytes of the write under way reached the device
        std::function<void(int socketError)> failed;
        std::function<void()> closed; // the other end or the system closed the channel
    };

    virtual ~RfcommLink() = default;
    // Starts connecting; answers 0 when under way, else the socket error value.
    virtual int open(const QString &address, int channel, Events events) = 0;
    // Starts writing a piece; answers 0 when under way, else the socket error value.
    virtual int write(const QByteArray &piece) = 0;
    virtual void close() = 0;
};

// The machine's Bluetooth: adapter power, paired devices, SDP queries and RFCOMM links.
class BtHost {
public:
    virtual ~BtHost() = default;
    // An adapter is present and powered.
    virtual bool isPowered() = 0;
    // Paired devices in the system's order; throws BtAccessDenied.
    virtual QCoro::Task<QList<BtPairedDevice>> pairedDevices() = 0;
    virtual std::unique_ptr<SdpQuery> sdpQuery() = 0;
    virtual std::unique_ptr<RfcommLink> rfcommLink() = 0;
};

} // namespace tillora
