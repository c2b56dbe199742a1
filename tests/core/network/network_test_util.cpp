/*
 * Sets up a loopback port where connection attempts hang: the constructor fills the queue of a
 * listener, and the destructor closes the sockets that kept it full. If the listener cannot be set
 * up, m_port stays 0 and isValid() is false.
 */
#include "network_test_util.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tillora::testing {

UnansweredPort::UnansweredPort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname() writes the real port back into address for the
    // fillers and m_port.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 0) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    // One connection fills a queue of length 0 (on loopback its handshake ends within connect());
    // later handshakes go unanswered.
    for (int i = 0; i < 2; ++i) {
        // Made non-blocking, or the connect() that gets no answer would hold up the constructor.
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        m_fillers.append(filler);
    }
    m_port = ntohs(address.sin_port);
}

UnansweredPort::~UnansweredPort()
{
    for (int filler : m_fillers)
        ::close(filler);
    if (m_listener >= 0)
        ::close(m_listener);
}

} // namespace tillora::testing
