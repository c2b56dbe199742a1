#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

namespace tillora::testing {

// A raw (port 9100) printer on 127.0.0.1 that records what each connection sent. It can
// refuse connections or reset one as soon as bytes arrive.
class FakePrinter final : public QObject {
    Q_OBJECT
public:
    enum class Behaviour { Record, ResetOnFirstBytes };

    struct Job {
        QByteArray bytes;
        bool ended = false; // the client closed its end
    };

    explicit FakePrinter(QObject *parent = nullptr);
    ~FakePrinter() override;

    // Starts listening on a free loopback port.
    bool listen();
    quint16 port() const { return m_port; }
    // Stops listening, so connections to the port are refused.
    void refuse();
    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }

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
    QList<Job> m_jobs;
};

} // namespace tillora::testing
