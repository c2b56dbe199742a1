/*
 * Turns what QNetworkInformation reports into a list of connectivity results and announces
 * changes. The monitor's constructor finds the backend and wires its two change signals to
 * emitChanged, which asks current() afresh; current() hands reachability and medium to the
 * stateless mapping in connectivityFor. A listener of changed therefore gets what a direct call of
 * current() would answer at that moment.
 */
#include "connectivity_monitor.h"

#include <algorithm>

namespace tillora {

bool hasConnection(const ConnectivityResults &results)
{
    return results.isEmpty() || std::any_of(results.begin(), results.end(),
                                            [](ConnectivityResult r) { return r != ConnectivityResult::None; });
}

ConnectivityResults connectivityFor(bool hasBackend, QNetworkInformation::Reachability reachability,
                                    QNetworkInformation::TransportMedium medium)
{
    if (!hasBackend)
        return {ConnectivityResult::Other};
    // Tested before the medium, so a medium still reported while disconnected does not count as a
    // connection: Disconnected with WiFi gives [None], and hasConnection answers false.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {ConnectivityResult::None};
    switch (medium) {
    case QNetworkInformation::TransportMedium::WiFi: return {ConnectivityResult::Wifi};
    case QNetworkInformation::TransportMedium::Ethernet: return {ConnectivityResult::Ethernet};
    case QNetworkInformation::TransportMedium::Cellular: return {ConnectivityResult::Mobile};
    case QNetworkInformation::TransportMedium::Bluetooth: return {ConnectivityResult::Bluetooth};
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    return {ConnectivityResult::Other};
}

SystemConnectivityMonitor::SystemConnectivityMonitor(QObject *parent) : ConnectivityMonitor(parent)
{
    // instance() is null until a backend has been loaded, so one loaded earlier in the process is
    // reused.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    m_info = QNetworkInformation::instance();
    // Without a backend nothing is connected: emitChanged does not run, and current() keeps
    // answering [Other].
    if (!m_info)
        return;
    connect(m_info, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivityMonitor::emitChanged);
    connect(m_info, &QNetworkInformation::transportMediumChanged, this, &SystemConnectivityMonitor::emitChanged);
}

ConnectivityResults SystemConnectivityMonitor::current() const
{
    if (!m_info)
        return connectivityFor(false, QNetworkInformation::Reachability::Unknown,
                               QNetworkInformation::TransportMedium::Unknown);
    return connectivityFor(true, m_info->reachability(), m_info->transportMedium());
}

void SystemConnectivityMonitor::emitChanged()
{
    emit changed(current());
}

} // namespace tillora
