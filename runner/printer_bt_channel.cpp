/*
 * Answers the printer channel's calls: adapter state, paired devices, and jobs that send bytes to
 * a paired device or only test that it connects. handle() picks the method; a print or probe goes
 * through run(), which matches the address against the paired list, creates an RfcommJob and
 * awaits its completer. The job advances by callbacks from the SDP query, the link and two timers,
 * and whichever outcome reaches finish() first is the answer. Inside a job errors are plain
 * values; run() turns them into thrown ChannelErrors.
 */
#include "printer_bt_channel.h"

#include "platform/completer.h"

#include <QMetaType>

#include <algorithm>

namespace tillora {

namespace {

const QString kPermissionDenied = QStringLiteral("permission_denied");
const QString kUnavailable = QStringLiteral("unavailable");
const QString kNotFound = QStringLiteral("not_found");
const QString kConnectFailed = QStringLiteral("connect_failed");
const QString kWriteFailed = QStringLiteral("write_failed");

ChannelError notAuthorised()
{
    return ChannelError(kPermissionDenied, QStringLiteral("bluetooth not authorised"));
}

ChannelError bluetoothOff()
{
    return ChannelError(kUnavailable, QStringLiteral("bluetooth off"));
}

// Appends the number in decimal: "write failed" with status 1 becomes "write failed (1)".
QString withStatus(const char *what, int status)
{
    return QString::fromLatin1(what) + QStringLiteral(" (") + QString::number(status) + QLatin1Char(')');
}

} // namespace

// One print or probe: find the RFCOMM channel (one SDP query), open it, write the bytes in
// pieces with one write under way at a time, pause, close, and answer once. Every event after
// the answer (a late timer, write or close) changes nothing.
class RfcommJob : public std::enable_shared_from_this<RfcommJob> {
public:
    RfcommJob(BtHost &host, TimerFactory &timers, QString address, std::optional<QByteArray> payload)
        : m_host(host), m_timers(timers), m_address(std::move(address)), m_payload(std::move(payload))
    {
    }

    // After finish() this releases a second time, so stop() and close() must tolerate being
    // repeated. It does not complete m_done.
    ~RfcommJob() { release(); }

    // The channel is going away (the program ends): the call is answered, nothing is left open.
    void cancel() { finish(ChannelError(kConnectFailed, QStringLiteral("channel closed"))); }

    Completer<std::optional<ChannelError>> start()
    {
        // The callbacks are stored in objects the job owns, so a strong pointer would form a cycle
        // and keep the job alive. weak_from_this() also requires the job to be held by a
        // shared_ptr, as run() does.
        std::weak_ptr<RfcommJob> weak = weak_from_this();
        m_limit = m_timers.create(TimerFactory::Mode::SingleShot);
        // One limit spans the query, the connection, all writes and the closing pause; progress
        // does not restart it.
        m_limit->start(PrinterBtChannel::kJobLimit, [weak] {
            if (auto job = weak.lock())
                job->finish(ChannelError(kConnectFailed, QStringLiteral("timed out")));
        });
        m_sdp = m_host.sdpQuery();
        const bool started = m_sdp && m_sdp->start(m_address, [weak](std::optional<int> channel) {
            // A missing or non-positive channel falls back to 1: nothing or 0 opens channel 1,
            // while 3 opens channel 3.
            if (auto job = weak.lock(); job && !job->m_done.isCompleted())
                job->openChannel(channel && *channel > 0 ? *channel : 1);
        });
        if (!started)
            openChannel(1); // no query: the usual serial-port channel
        // When open() fails at once, the completer returned here is already completed.
        return m_done;
    }

private:
    void openChannel(int channel)
    {
        // The m_link test lets a job open only one link, even if the query reports more than once.
        if (m_done.isCompleted() || m_link)
            return;
        std::weak_ptr<RfcommJob> weak = weak_from_this();
        RfcommLink::Events events;
        events.connected = [weak] {
            if (auto job = weak.lock(); job && !job->m_done.isCompleted()) {
                job->m_connected = true;
                job->writeNext();
            }
        };
        events.written = [weak](qint64 bytes) {
            if (auto job = weak.lock())
                job->written(bytes);
        };
        events.failed = [weak](int error) {
            if (auto job = weak.lock())
                job->failed(error);
        };
        events.closed = [weak] {
            // m_offset counts whole confirmed pieces only, so a close after 200 bytes of the first
            // 512 is still connect_failed.
            if (auto job = weak.lock())
                job->finish(ChannelError(job->m_offset < 1 ? kConnectFailed : kWriteFailed,
                                         QStringLiteral("channel closed")));
        };
        // The link is stored before open() so that finish() can close it when opening fails.
        m_link = m_host.rfcommLink();
        const int status = m_link->open(m_address, channel, std::move(events));
        if (status == bt_socket_error::kMissingPermissions)
            finish(notAuthorised());
        else if (status != 0)
            finish(ChannelError(kConnectFailed, withStatus("open failed", status)));
    }

    // Runs on connection and after each confirmed piece. A payload of 1200 bytes goes out as 512,
    // 512 and 176; the fourth call finds nothing remaining and starts the pause. An empty payload
    // goes straight to the pause and succeeds without a write.
    void writeNext()
    {
        if (m_done.isCompleted())
            return;
        if (!m_payload) {
            finish(std::nullopt); // a probe: the channel opened, which is all it asks
            return;
        }
        const qsizetype remaining = m_payload->size() - m_offset;
        if (remaining <= 0) {
            // Everything was taken: give the printer a moment before the channel closes.
            std::weak_ptr<RfcommJob> weak = weak_from_this();
            // The job is still unanswered during the pause: a closed or failed event, or the job
            // limit, can yet turn it into an error.
            m_pause = m_timers.create(TimerFactory::Mode::SingleShot);
            m_pause->start(PrinterBtChannel::kFinishPause, [weak] {
                if (auto job = weak.lock())
                    job->finish(std::nullopt);
            });
            return;
        }
        m_inFlight = std::min<qsizetype>(remaining, PrinterBtChannel::kPieceSize);
        m_pieceWritten = 0;
        const int status = m_link->write(m_payload->mid(m_offset, m_inFlight));
        if (status != 0)
            finish(ChannelError(kWriteFailed, withStatus("write failed", status)));
    }

    // The link may confirm a piece in portions. For 512 bytes reported as 200 and then 312, the
    // first call only adds up; the second reaches 512, moves m_offset and sends the next piece.
    void written(qint64 bytes)
    {
        if (m_done.isCompleted() || m_inFlight == 0)
            return;
        m_pieceWritten += bytes;
        if (m_pieceWritten < m_inFlight)
            return;
        m_offset += m_inFlight;
        m_inFlight = 0;
        writeNext();
    }

    // Unlike the closed event, this goes by m_connected: an error during the first piece is
    // already write_failed.
    void failed(int error)
    {
        if (error == bt_socket_error::kMissingPermissions)
            finish(notAuthorised());
        else if (!m_connected)
            finish(ChannelError(kConnectFailed, withStatus("connect failed", error)));
        else
            finish(ChannelError(kWriteFailed, withStatus("write failed", error)));
    }

    // The only place that completes the job; no error means success, and later calls return at
    // once. Releasing comes before completing, so the link is closed by the time run() can resume.
    void finish(std::optional<ChannelError> error)
    {
        if (m_done.isCompleted())
            return;
        release();
        m_done.complete(std::move(error));
    }

    // Stops the timers and closes the channel. Nothing is destroyed here: this may run inside
    // one of their own callbacks; they go with the job.
    void release()
    {
        if (m_limit)
            m_limit->stop();
        if (m_pause)
            m_pause->stop();
        if (m_link)
            m_link->close();
    }

    BtHost &m_host;
    TimerFactory &m_timers;
    QString m_address;
    // No value means a probe; an empty array is still a print.
    std::optional<QByteArray> m_payload;
    std::unique_ptr<SdpQuery> m_sdp;
    std::unique_ptr<RfcommLink> m_link;
    std::unique_ptr<AppTimer> m_limit;
    std::unique_ptr<AppTimer> m_pause;
    qsizetype m_offset = 0; // bytes written and confirmed
    // Size of the piece awaiting confirmation; 0 makes written() ignore reports.
    qsizetype m_inFlight = 0;
    // Bytes of the current piece confirmed so far, reset before each write.
    qsizetype m_pieceWritten = 0;
    bool m_connected = false;
    Completer<std::optional<ChannelError>> m_done;
};

PrinterBtChannel::PrinterBtChannel(BtHost &host, TimerFactory &timers)
    : m_host(host), m_timers(timers), m_alive(std::make_shared<bool>(true))
{
}

PrinterBtChannel::~PrinterBtChannel()
{
    *m_alive = false;
    // m_alive is already false, so a run() resumed by cancel() leaves m_jobs alone. The loop walks
    // a copy and does not depend on the set staying unchanged.
    const auto jobs = m_jobs;
    for (const auto &job : jobs)
        job->cancel();
}

QString PrinterBtChannel::normalizedAddress(const QString &address)
{
    // " aa-bb-cc-dd-ee-ff " becomes "AA:BB:CC:DD:EE:FF". The form is not validated; run() relies
    // on the match with a paired device instead.
    QString text = address.trimmed();
    text.replace(QLatin1Char('-'), QLatin1Char(':'));
    return text.toUpper();
}

QVariantMap PrinterBtChannel::deviceMap(const BtPairedDevice &device)
{
    // The masks drop the service bits from 13 up and the two lowest format bits: class 0x040680
    // gives deviceClass 0x0680 and majorClass 0x0600.
    return QVariantMap{
        {QStringLiteral("name"), device.name},
        {QStringLiteral("address"), normalizedAddress(device.address)},
        {QStringLiteral("deviceClass"), int(device.classOfDevice & 0x1FFC)},
        {QStringLiteral("majorClass"), int(device.classOfDevice & 0x1F00)},
        {QStringLiteral("spp"), device.serialPort},
    };
}

// Parameters are taken by value because the coroutine can suspend after the caller's own objects
// are gone.
QCoro::Task<QVariant> PrinterBtChannel::handle(QString method, QVariantMap arguments)
{
    if (method == QLatin1String("isAvailable"))
        co_return QVariant(m_host.isPowered());
    if (method == QLatin1String("ensurePermission"))
        co_return QVariant(true); // no per-application permission on Linux
    if (method == QLatin1String("bondedDevices")) {
        QCoro::Task<QVariant> listing = bondedDevices();
        QVariant devices = co_await std::move(listing);
        co_return devices;
    }
    // An absent address yields an invalid QVariant and fails the type test like a wrong type does.
    // An empty string passes here and is refused in run().
    const QVariant address = arguments.value(QStringLiteral("address"));
    const bool hasAddress = address.typeId() == QMetaType::QString;
    if (method == QLatin1String("probe")) {
        if (!hasAddress)
            throw ChannelError(kNotFound, QStringLiteral("missing address"));
        QCoro::Task<QVariant> job = run(address.toString(), std::nullopt);
        QVariant answer = co_await std::move(job);
        co_return answer;
    }
    if (method == QLatin1String("print")) {
        const QVariant bytes = arguments.value(QStringLiteral("bytes"));
        if (!hasAddress || bytes.typeId() != QMetaType::QByteArray)
            throw ChannelError(kNotFound, QStringLiteral("missing address or bytes"));
        QCoro::Task<QVariant> job = run(address.toString(), bytes.toByteArray());
        QVariant answer = co_await std::move(job);
        co_return answer;
    }
    throw ChannelError::notImplemented(method);
}

// Common first step of listing and of jobs. Power is checked before the lookup, so a switched-off
// adapter is answered as unavailable; exceptions other than BtAccessDenied pass through unchanged.
QCoro::Task<QList<BtPairedDevice>> PrinterBtChannel::pairedOrThrow()
{
    if (!m_host.isPowered())
        throw bluetoothOff();
    QList<BtPairedDevice> devices;
    try {
        QCoro::Task<QList<BtPairedDevice>> listing = m_host.pairedDevices();
        devices = co_await std::move(listing);
    } catch (const BtAccessDenied &) {
        throw notAuthorised();
    }
    co_return devices;
}

QCoro::Task<QVariant> PrinterBtChannel::bondedDevices()
{
    QCoro::Task<QList<BtPairedDevice>> listing = pairedOrThrow();
    const QList<BtPairedDevice> devices = co_await std::move(listing);
    QVariantList list;
    for (const BtPairedDevice &device : devices) {
        // A device without an address could not be printed to, since run() skips it as well.
        if (device.address.trimmed().isEmpty())
            continue;
        list.append(deviceMap(device));
    }
    co_return list;
}

QCoro::Task<QVariant> PrinterBtChannel::run(QString address, std::optional<QByteArray> bytes)
{
    QCoro::Task<QList<BtPairedDevice>> listing = pairedOrThrow();
    const QList<BtPairedDevice> devices = co_await std::move(listing);
    // Only a paired device is ever reached: a call never starts pairing with, or sends bytes
    // to, a peer the user did not pair.
    const QString wanted = normalizedAddress(address);
    // Both sides are normalised, so a caller's "aa-bb-…" finds the system's "AA:BB:…".
    const auto device = std::find_if(devices.begin(), devices.end(), [&](const BtPairedDevice &d) {
        return !d.address.trimmed().isEmpty() && normalizedAddress(d.address) == wanted;
    });
    if (wanted.isEmpty() || device == devices.end())
        throw ChannelError(kNotFound, QStringLiteral("bad address: ") + address);

    auto job = std::make_shared<RfcommJob>(m_host, m_timers, normalizedAddress(device->address), std::move(bytes));
    // Membership in this set is what lets the destructor cancel the job.
    m_jobs.insert(job);
    const Completer<std::optional<ChannelError>> done = job->start();
    // Copied before the wait because the channel may be destroyed meanwhile; after resuming,
    // m_jobs may be touched only if the flag still holds.
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<ChannelError> error = co_await done;
    if (*alive)
        m_jobs.erase(job);
    if (error)
        throw *error;
    // Success carries no data: the answer is an invalid QVariant.
    co_return QVariant();
}

void registerPrinterBtChannel(ChannelRegistry &registry, PrinterBtChannel &channel)
{
    // The lambda is no coroutine itself; it passes on the task of handle(), which holds its own
    // copies of the arguments.
    registry.setHandler(PrinterBtChannel::kChannel,
                        [&channel](const QString &method, const QVariantMap &arguments) -> QCoro::Task<QVariant> {
                            return channel.handle(method, arguments);
                        });
}

} // namespace tillora
