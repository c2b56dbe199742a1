#include "fake_printer.h"

#include <QTcpSocket>

namespace tillora::testing {

FakePrinter::FakePrinter(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakePrinter::accept);
}

FakePrinter::~FakePrinter() = default;

bool FakePrinter::listen()
{
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server.serverPort();
    return true;
}

void FakePrinter::refuse()
{
    m_server.close();
}

void FakePrinter::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        const qsizetype index = m_jobs.size();
        m_jobs.append(Job{});
        if (m_behaviour == Behaviour::ResetOnFirstBytes) {
            // Closing with bytes still unread makes the kernel answer with a reset.
            connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->abort(); });
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
            m_jobs[index].bytes += socket->readAll();
            emit received();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
            m_jobs[index].bytes += socket->readAll();
            m_jobs[index].ended = true;
            socket->deleteLater();
            emit ended();
        });
    }
}

} // namespace tillora::testing
