#include "fake_printer.h"

#include <QTcpSocket>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tillora::testing {

FakePrinter::FakePrinter(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakePrinter::accept);
}

FakePrinter::~FakePrinter() = default;

bool FakePrinter::listen()
{
    if (m_receiveBuffer <= 0) {
        if (!m_server.listen(QHostAddress::LocalHost, m_port))
            return false;
        m_port = m_server.serverPort();
        return true;
    }
    // The buffer must be set on the listening socket, before listen(2): accepted connections
    // inherit it, and the window they announce is fixed from it at the handshake.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &m_receiveBuffer, sizeof m_receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_port);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        !m_server.setSocketDescriptor(fd)) {
        ::close(fd);
        return false;
    }
    m_port = ntohs(address.sin_port);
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
        if (m_behaviour == Behaviour::ResetAfterLimit || m_behaviour == Behaviour::CloseAfterLimit ||
            m_behaviour == Behaviour::StopAfterLimit) {
            // The socket object reads ahead without limit unless told otherwise; the printer
            // takes no more than the limit off the kernel.
            socket->setReadBufferSize(std::max<qint64>(1, m_limit));
            const Behaviour behaviour = m_behaviour;
            const qint64 limit = m_limit;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, index, behaviour, limit] {
                Job &job = m_jobs[index];
                if (job.bytes.size() < limit)
                    job.bytes += socket->read(limit - job.bytes.size());
                emit received();
                if (job.bytes.size() < limit || behaviour == Behaviour::StopAfterLimit)
                    return;
                if (behaviour == Behaviour::ResetAfterLimit) {
                    // A zero linger time makes the close a reset whatever is still unread.
                    const linger reset{1, 0};
                    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                }
                socket->disconnect(this);
                socket->abort();
            });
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
