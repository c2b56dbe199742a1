/*
 * Reaches Bluetooth on Linux in two ways: the paired devices are read from BlueZ over the system
 * D-Bus, while the adapter's state, the search for a serial channel and the RFCOMM socket go
 * through Qt Bluetooth. A paired device's address can be given to a query, and the channel it
 * finds to a link. Queries and links are new objects owned by the caller, and they answer through
 * the callbacks passed to start and open. Destroying either one first cuts its signals, so no
 * callback reaches an owner that has let go.
 */
#include "bluez_bt_host.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothServiceInfo>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QPointer>

#include <QCoroDBusPendingCall>

using BluezInterfaces = QMap<QString, QVariantMap>;
using BluezObjects = QMap<QDBusObjectPath, BluezInterfaces>;

namespace tillora {

namespace {

// The standard Serial Port service class, as text because BlueZ lists a device's services as
// strings.
const QString kSerialPortUuid = QStringLiteral("00001101-0000-1000-8000-00805f9b34fb");

class QtSdpQuery final : public SdpQuery {
public:
    ~QtSdpQuery() override
    {
        // Signals are cut before stop(), which could otherwise emit canceled and call done during
        // destruction. deleteLater() is used because this may run inside one of the agent's own
        // signals.
        if (m_agent) {
            m_agent->disconnect();
            m_agent->stop();
            m_agent->deleteLater();
        }
    }

    // The result comes through done: a channel, or nothing if no serial service offered one. If
    // the agent refuses the address, this returns false before anything is connected, and done is
    // not called.
    bool start(const QString &address, Done done) override
    {
        m_agent = new QBluetoothServiceDiscoveryAgent();
        if (!m_agent->setRemoteAddress(QBluetoothAddress(address)))
            return false;
        m_agent->setUuidFilter(QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
        // The connected lambdas share these values, which must outlive this call. The answered
        // flag lets done run once even if an error is followed by finished.
        auto channel = std::make_shared<std::optional<int>>();
        auto answered = std::make_shared<bool>(false);
        auto answer = [done, channel, answered] {
            if (*answered)
                return;
            *answered = true;
            done(*channel);
        };
        QObject::connect(m_agent, &QBluetoothServiceDiscoveryAgent::serviceDiscovered,
                         [channel](const QBluetoothServiceInfo &info) {
                             // The first usable channel wins: services reporting -1, 3 and 5 give
                             // 3. Qt reports -1 for a service that is not RFCOMM.
                             if (!*channel && info.serverChannel() > 0)
                                 *channel = info.serverChannel();
                         });
        QObject::connect(m_agent, &QBluetoothServiceDiscoveryAgent::finished, answer);
        QObject::connect(m_agent, &QBluetoothServiceDiscoveryAgent::canceled, answer);
        QObject::connect(m_agent, &QBluetoothServiceDiscoveryAgent::errorOccurred, answer);
        // A minimal discovery may rely on cached records and leave out the channel, so the full
        // one is needed.
        m_agent->start(QBluetoothServiceDiscoveryAgent::FullDiscovery);
        return m_agent->error() == QBluetoothServiceDiscoveryAgent::NoError;
    }

private:
    QPointer<QBluetoothServiceDiscoveryAgent> m_agent;
};

class QtRfcommLink final : public RfcommLink {
public:
    ~QtRfcommLink() override { close(); }

    // Returning 0 means the attempt is under way, not that the link is up; events.connected tells
    // that. Otherwise the result is the socket's error code, and events.failed may already have
    // been called with it.
    int open(const QString &address, int channel, Events events) override
    {
        m_socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol);
        m_events = std::move(events);
        // A handler may call close() during the connect below, which clears m_socket. This copy
        // stays usable, as deleteLater() waits for the event loop.
        QBluetoothSocket *socket = m_socket;
        QObject::connect(socket, &QBluetoothSocket::connected, socket, [this] {
            if (m_events.connected)
                m_events.connected();
        });
        QObject::connect(socket, &QBluetoothSocket::bytesWritten, socket, [this](qint64 bytes) {
            if (m_events.written)
                m_events.written(bytes);
        });
        QObject::connect(socket, &QBluetoothSocket::errorOccurred, socket,
                         [this](QBluetoothSocket::SocketError error) {
                             // The other end hanging up is a close, not a fault of ours.
                             if (error == QBluetoothSocket::SocketError::RemoteHostClosedError) {
                                 // The disconnected signal below may report the same hang-up, so
                                 // closed can be called more than once.
                                 if (m_events.closed)
                                     m_events.closed();
                             } else if (m_events.failed) {
                                 m_events.failed(int(error));
                             }
                         });
        QObject::connect(socket, &QBluetoothSocket::disconnected, socket, [this] {
            if (m_events.closed)
                m_events.closed();
        });
        socket->connectToService(QBluetoothAddress(address), quint16(channel));
        // A connection in progress has left UnconnectedState, so only an attempt that failed at
        // once is returned here.
        if (socket->state() == QBluetoothSocket::SocketState::UnconnectedState &&
            socket->error() != QBluetoothSocket::SocketError::NoSocketError)
            return int(socket->error());
        return 0;
    }

    int write(const QByteArray &piece) override
    {
        if (!m_socket)
            return bt_socket_error::kUnknown;
        // Success means the socket took the whole piece; events.written reports the bytes as they
        // go out. A short write without a socket error becomes kUnknown, because 0 would read as
        // success.
        if (m_socket->write(piece) == piece.size())
            return 0;
        const int error = int(m_socket->error());
        return error == 0 ? bt_socket_error::kUnknown : error;
    }

    void close() override
    {
        if (!m_socket)
            return;
        QBluetoothSocket *socket = m_socket;
        // Cleared first, so a repeated close() does nothing and a later write() returns kUnknown.
        // The destructor relies on this after an explicit close.
        m_socket = nullptr;
        socket->disconnect(); // no event after close
        socket->close();
        socket->deleteLater(); // this may run inside one of its signals
    }

private:
    QPointer<QBluetoothSocket> m_socket;
    // Any handler may be left empty, as each is tested before its call.
    Events m_events;
};

} // namespace

// Without an adapter the default device is invalid, which counts as off.
bool BluezBtHost::isPowered()
{
    QBluetoothLocalDevice adapter;
    return adapter.isValid() && adapter.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

// Waits without blocking the thread. Throws BtAccessDenied when the bus refuses access, so that a
// permission problem is not mistaken for an empty list.
QCoro::Task<QList<BtPairedDevice>> BluezBtHost::pairedDevices()
{
    // Qt D-Bus must know both nested map types before it can decode the reply; the static does
    // this once, on the first call.
    static const bool registered = [] {
        qDBusRegisterMetaType<BluezInterfaces>();
        qDBusRegisterMetaType<BluezObjects>();
        return true;
    }();
    Q_UNUSED(registered);
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                       QStringLiteral("GetManagedObjects"));
    QDBusPendingCall pending = QDBusConnection::systemBus().asyncCall(call);
    co_await pending;
    QDBusPendingReply<BluezObjects> reply = pending;
    if (reply.isError()) {
        if (reply.error().type() == QDBusError::AccessDenied)
            throw BtAccessDenied();
        co_return {}; // no BlueZ answering: nothing is paired that could be reached
    }
    QList<BtPairedDevice> devices;
    const BluezObjects objects = reply.value();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        // The object tree also holds adapters and other entries. Those have no Device1 interface,
        // so they give an empty map and are skipped, as are devices that are known but not paired.
        const QVariantMap device = it.value().value(QStringLiteral("org.bluez.Device1"));
        if (device.isEmpty() || !device.value(QStringLiteral("Paired")).toBool())
            continue;
        BtPairedDevice entry;
        // A property BlueZ leaves out becomes an empty string, 0 or false, so a device without a
        // name is still listed.
        entry.name = device.value(QStringLiteral("Name")).toString();
        entry.address = device.value(QStringLiteral("Address")).toString();
        entry.classOfDevice = device.value(QStringLiteral("Class")).toUInt();
        entry.serialPort = device.value(QStringLiteral("UUIDs")).toStringList().contains(kSerialPortUuid, Qt::CaseInsensitive);
        devices.append(entry);
    }
    co_return devices;
}

std::unique_ptr<SdpQuery> BluezBtHost::sdpQuery()
{
    return std::make_unique<QtSdpQuery>();
}

std::unique_ptr<RfcommLink> BluezBtHost::rfcommLink()
{
    return std::make_unique<QtRfcommLink>();
}

} // namespace tillora
