#pragma once

#include "await_task.h"
#include "core/network/http_client.h"

#include <QTcpServer>

#include <optional>

namespace tillora {
// Readable kinds in QCOMPARE failures.
inline char *toString(HttpErrorKind kind)
{
    return qstrdup(qPrintable(errorKindName(kind)));
}
} // namespace tillora

namespace tillora::testing {

// The failure of a call, or nothing when it succeeded.
inline std::optional<HttpClientError> failureOf(QCoro::Task<ApiResponse> task, int timeoutMs = 10000)
{
    try {
        awaitTask(std::move(task), timeoutMs);
    } catch (const HttpClientError &error) {
        return error;
    }
    return std::nullopt;
}

// A loopback port on which nothing listens (a refused connection).
inline quint16 refusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed when probe goes
}

// A listening socket that never accepts, whose queue is already full: a connection to it is
// never made (the handshake goes unanswered), which is what a dead route looks like.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort &) = delete;
    UnansweredPort &operator=(const UnansweredPort &) = delete;

    bool isValid() const { return m_port != 0; }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};

} // namespace tillora::testing
