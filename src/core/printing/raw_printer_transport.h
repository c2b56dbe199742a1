#pragma once

#include <QByteArray>

#include <QCoroTask>

namespace tillora {

// Carries one finished job (ESC/POS or TSPL bytes) to one printer. Made for one job and kept
// by nobody afterwards. send() fails with PrintFailure.
class RawPrinterTransport {
public:
    virtual ~RawPrinterTransport() = default;
    virtual QCoro::Task<void> send(QByteArray bytes) = 0;
};

} // namespace tillora
