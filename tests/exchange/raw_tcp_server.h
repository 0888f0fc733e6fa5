// A loopback TCP server that misbehaves on purpose, for tests of network clients. Every
// connection gets the same treatment: kHang keeps it open and silent until the server goes,
// kGarbage sends its bytes at once and closes, kCloseAfterRead reads what comes first and closes
// without a word.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/exchange/local_http_server.h"

namespace qx::test {

class RawTcpServer {
public:
    enum class Mode { kHang, kGarbage, kCloseAfterRead };

    explicit RawTcpServer(Mode mode,
                          std::string garbage = "HTTP/1.0 400 Bad\r\n\r\nnothing you can use\n")
        : m_mode(mode), m_garbage(std::move(garbage))
    {
        m_listen = ListenOnLoopback(m_port);
        if (::pipe(m_stop) != 0)
            m_stop[0] = m_stop[1] = -1;
        m_thread = std::thread([this] { Serve(); });
    }
    ~RawTcpServer()
    {
        if (m_stop[1] >= 0)
            (void)!::write(m_stop[1], "x", 1);
        m_thread.join();
        for (const int fd : m_held)
            ::close(fd);
        ::close(m_listen);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    int Port() const { return m_port; }
    int Connections() const { return m_connections.load(); }

private:
    void Serve()
    {
        while (true) {
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
                return;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            ++m_connections;
            switch (m_mode) {
            case Mode::kHang:
                m_held.push_back(client);
                break;
            case Mode::kGarbage:
                ::send(client, m_garbage.data(), m_garbage.size(), MSG_NOSIGNAL);
                ::close(client);
                break;
            case Mode::kCloseAfterRead: {
                pollfd in{client, POLLIN, 0};
                char buffer[4096];
                if (::poll(&in, 1, 2000) > 0)
                    (void)!::recv(client, buffer, sizeof buffer, 0);
                ::close(client);
                break;
            }
            }
        }
    }

    Mode m_mode;
    std::string m_garbage;
    int m_listen = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1};
    std::vector<int> m_held;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

} // namespace qx::test
