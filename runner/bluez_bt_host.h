#pragma once

#include "bt_host.h"

namespace tillora {

// The machine's Bluetooth through Qt Bluetooth over BlueZ: adapter power from the local
// device, paired devices from BlueZ over D-Bus (Qt lists only connected ones), SDP through
// the service discovery agent and RFCOMM through QBluetoothSocket.
class BluezBtHost final : public BtHost {
public:
    bool isPowered() override;
    QCoro::Task<QList<BtPairedDevice>> pairedDevices() override;
    std::unique_ptr<SdpQuery> sdpQuery() override;
    std::unique_ptr<RfcommLink> rfcommLink() override;
};

} // namespace tillora
