// Test helper: YAZ's Z39.50 test server (yaz-ztest) on a free loopback port, for the lifetime
// of the object. It answers a numeric term with that many generated USMARC records.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace qx::test {

inline const char* const kZ3950TestServerProgram = "/usr/bin/yaz-ztest";

// A loopback port nobody listens on at the moment of asking.
inline int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

inline bool AcceptsOnLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

class Z3950TestServer {
public:
    explicit Z3950TestServer(const std::filesystem::path& log) : m_port(FreeLoopbackPort())
    {
        const std::string listen = "tcp:127.0.0.1:" + std::to_string(m_port);
        const std::string logPath = log.string();
        const char* argv[] = {kZ3950TestServerProgram, "-l", logPath.c_str(), listen.c_str(),
                              nullptr};
        if (::posix_spawn(&m_pid, kZ3950TestServerProgram, nullptr, nullptr,
                          const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        for (int i = 0; i < 200 && m_pid > 0 && !AcceptsOnLoopback(m_port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Z3950TestServer()
    {
        if (m_pid > 0) {
            // The server may wait on a client that is still closing; it holds nothing to save.
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Running() const { return m_pid > 0 && AcceptsOnLoopback(m_port); }
    int Port() const { return m_port; }

private:
    int m_port;
    pid_t m_pid = -1;
};

} // namespace qx::test
