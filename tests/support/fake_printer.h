#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

namespace tillora::testing {

// A raw (port 9100) printer on 127.0.0.1 that records what each connection sent. It can
// refuse connections, or take a few bytes of a job and then reset the connection, close it, or
// stop reading. With a small receive buffer the kernel takes little more than the printer has
// read, as on a real printer, so a job does not vanish into loopback buffers.
class FakePrinter final : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Record,
        ResetOnFirstBytes,
        ResetAfterLimit, // reads limit() bytes, then resets (nothing sent back but the reset)
        CloseAfterLimit, // reads limit() bytes, then closes with the rest unread
        StopAfterLimit,  // reads limit() bytes, then reads no more and keeps the connection open
    };

    struct Job {
        QByteArray bytes;
        bool ended = false; // the client closed its end
    };

    explicit FakePrinter(QObject *parent = nullptr);
    ~FakePrinter() override;

    // Starts listening on a free loopback port.
    bool listen();
    // The receive buffer of every connection (SO_RCVBUF, which the kernel doubles); set before
    // listen(). 0 keeps the system's.
    void setReceiveBufferSize(int bytes) { m_receiveBuffer = bytes; }
    quint16 port() const { return m_port; }
    // Stops listening, so connections to the port are refused.
    void refuse();
    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    void setBehaviour(Behaviour behaviour, qint64 limit)
    {
        m_behaviour = behaviour;
        m_limit = limit;
    }
    qint64 limit() const { return m_limit; }

    const QList<Job> &jobs() const { return m_jobs; }
    int connectionCount() const { return int(m_jobs.size()); }

signals:
    void received();
    void ended();

private:
    void accept();

    QTcpServer m_server;
    quint16 m_port = 0;
    Behaviour m_behaviour = Behaviour::Record;
    qint64 m_limit = 0;
    int m_receiveBuffer = 0;
    QList<Job> m_jobs;
};

} // namespace tillora::testing
