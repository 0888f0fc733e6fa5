// A small HTTP server on the loopback interface for tests of network clients: it answers one
// request per connection from a handler, and keeps the request targets it saw.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qx::test {

// A socket listening on a free port of the loopback interface; `port` receives the port.
inline int ListenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and bind lets the system pick a free one; getsockname
    // then reads back which. The caller owns the returned descriptor.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

struct HttpAnswer {
    int status = 200;
    std::string body;
    int delayMs = 0;    // wait before answering (ended early when the server stops)
    int sentBytes = -1; // when not -1: the connection closes after this many bytes of the reply
};

// An answer with its content type and more header lines (each ending in "\r\n").
struct HttpPage {
    HttpAnswer answer;
    std::string contentType = "text/plain";
    std::string headers;
};

// A single thread takes one connection at a time, so a delayed answer holds up the next client.
// The handler runs on that thread: state it shares with the test needs its own synchronisation.
// m_mutex guards m_targets and m_stopping.
class LocalHttpServer {
public:
    using Handler = std::function<HttpAnswer(const std::string& target)>;
    using PageHandler = std::function<HttpPage(const std::string& target)>;

    explicit LocalHttpServer(Handler handler)
        : LocalHttpServer(PageHandler([handler = std::move(handler)](const std::string& target) {
              return HttpPage{handler(target), "text/plain", {}};
          }))
    {
    }
    explicit LocalHttpServer(PageHandler handler) : m_handler(std::move(handler))
    {
        m_listen = ListenOnLoopback(m_port);
        // Started last, when the socket already listens and every member exists, including the
        // mutex and target list declared after m_thread. A client can connect as soon as the
        // constructor returns.
        m_thread = std::thread([this] { Serve(); });
    }
    // The flag is set under the lock so that a delayed answer cannot miss the wake-up. Shutting
    // the socket down makes a blocked accept fail, which ends Serve(); the join then waits for any
    // answer still in hand.
    ~LocalHttpServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }

    std::string Address() const { return Root() + "eutils/"; }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    std::vector<std::string> Targets() const
    {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }

private:
    void Serve()
    {
        while (true) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const auto n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            const auto first = request.find(' ');
            const auto second = request.find(' ', first + 1);
            // "GET /a HTTP/1.1" has its spaces at 3 and 6, so the target is the 2 characters from
            // 4, "/a". A request without two spaces is recorded as an empty target and still
            // answered.
            const std::string target = first == std::string::npos || second == std::string::npos
                                           ? std::string()
                                           : request.substr(first + 1, second - first - 1);
            {
                // Recorded before the handler runs, with the lock released again, so a handler can
                // call Targets() and find its own request there.
                std::lock_guard lock(m_mutex);
                m_targets.push_back(target);
            }
            const HttpPage page = m_handler(target);
            const HttpAnswer& answer = page.answer;
            if (answer.delayMs > 0) {
                std::unique_lock lock(m_mutex);
                // The wait releases the mutex, so Targets() and the destructor are not blocked
                // during the delay.
                m_wake.wait_for(lock, std::chrono::milliseconds(answer.delayMs),
                                [this] { return m_stopping; });
            }
            const std::string reply = "HTTP/1.1 " + std::to_string(answer.status) +
                                      " Answer\r\nContent-Type: " + page.contentType + "\r\n" +
                                      page.headers +
                                      "Content-Length: " + std::to_string(answer.body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + answer.body;
            // The limit counts the whole reply, headers included: 12 sends just "HTTP/1.1 200".
            // Content-Length still states the full body, so a client can tell that the body was
            // cut. MSG_NOSIGNAL keeps a client that has already hung up from ending the test
            // process with SIGPIPE.
            const std::size_t size = answer.sentBytes < 0
                                         ? reply.size()
                                         : std::min(reply.size(), std::size_t(answer.sentBytes));
            ::send(client, reply.data(), size, MSG_NOSIGNAL);
            ::close(client);
        }
    }

    PageHandler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::vector<std::string> m_targets;
};

} // namespace qx::test
