/*
 * Carries a start's file list over a Unix stream socket to the copy already running, and collects
 * such lists there. The sender connects, checks the peer's user, writes one request and shuts its
 * sending side, which tells the receiver that the request is whole; then it waits for the answer
 * byte. On the other end Listen binds the socket and starts a thread in Serve, which parses
 * requests and queues them under m_mutex until Poll takes them. The destructor wakes that thread
 * through a pipe and joins it before closing the descriptors it uses.
 */
#include "app/single_instance.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <utility>

namespace qx {

namespace {

constexpr const char kMagic[] = "QX1\n";
constexpr std::size_t kMaxRequest = 1 << 20;
constexpr int kAnswerTimeoutMs = 3000;

// A folder only this user owns and enters (not a link).
bool IsPrivateFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    // lstat judges a link itself, so a link to a good folder fails S_ISDIR. Any group or other bit
    // refuses the folder: 0700 passes, 0750 does not.
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // One byte must stay free for the closing NUL, which the memset above has already put there;
    // with Linux's 108-byte sun_path the longest path is 107 bytes.
    if (path.native().size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid();
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int r;
    do
        r = poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has
        // gone into an error here instead of a SIGPIPE, which by default ends the program.
        const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

int ConnectTo(const std::filesystem::path& path)
{
    sockaddr_un address;
    if (!FillAddress(path, address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// FNV-1a, for a short file name from a session's key.
uint64_t HashText(const std::string& text)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

std::string SocketName()
{
    // Separate starts must arrive at the same name, so it depends on the session key alone,
    // through a fixed hash that keeps the name short for sun_path however long the key is.
    const std::string key = InstanceChannel::SessionKey();
    if (key.empty())
        return "quillex5.sock";
    char name[40];
    std::snprintf(name, sizeof name, "quillex5-%016llx.sock",
                  static_cast<unsigned long long>(HashText(key)));
    return name;
}

} // namespace

bool ParseInstanceRequest(std::string_view data, std::vector<std::string>& files)
{
    const std::size_t magic = sizeof kMagic - 1;
    if (data.size() > kMaxRequest || data.substr(0, magic) != std::string_view(kMagic, magic))
        return false;
    // Filled apart from `files`, so on false the caller's list keeps what it held. The start alone
    // gives an empty list and true; "/a", NUL, "/b", NUL after it gives /a and /b.
    std::vector<std::string> parsed;
    std::size_t at = magic;
    while (at < data.size()) {
        const std::size_t end = data.find('\0', at);
        if (end == std::string_view::npos)
            return false; // every path ends with a NUL
        parsed.emplace_back(data.substr(at, end - at));
        at = end + 1;
    }
    files = std::move(parsed);
    return true;
}

std::filesystem::path InstanceChannel::DefaultSocketPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && IsPrivateFolder(runtime))
        return std::filesystem::path(runtime) / SocketName();
    const std::filesystem::path folder = "/tmp/quillex-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // A folder someone else made (or a link) under that name is never used.
    if (!IsPrivateFolder(folder))
        return {};
    return folder / SocketName();
}

std::string InstanceChannel::SessionKey()
{
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return std::string(name) + "=" + value;
    return {};
}

InstanceChannel::InstanceChannel(std::filesystem::path socketPath) : m_path(std::move(socketPath))
{
}

InstanceChannel::~InstanceChannel()
{
    if (m_reader.joinable()) {
        const char stop = 0;
        // Nobody reads the pipe; its becoming readable is what ends the poll in Serve.
        [[maybe_unused]] const ssize_t n = write(m_wake[1], &stop, 1);
        m_reader.join();
    }
    for (int& end : m_wake)
        if (end >= 0)
            close(end);
    // Only an object that listens has m_fd set, so one that merely sent files leaves the running
    // program's socket file in place.
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.c_str());
    }
}

bool InstanceChannel::SendToRunning(const std::vector<std::string>& files) const
{
    if (m_path.empty())
        return false;
    Fd fd(ConnectTo(m_path));
    if (fd.get() < 0 || !PeerIsSameUser(fd.get()))
        return false;
    std::string request = kMagic;
    for (const std::string& file : files) {
        std::error_code ec;
        const auto full = std::filesystem::absolute(file, ec);
        request += (ec ? std::filesystem::path(file) : full).string();
        request += '\0';
    }
    // Shutting the sending side makes the receiver's recv return 0; without it Serve would wait
    // for more until the deadline and drop the request unanswered.
    if (!WriteAll(fd.get(), request) || shutdown(fd.get(), SHUT_WR) != 0)
        return false;
    char answer = 0;
    return WaitFor(fd.get(), POLLIN, kAnswerTimeoutMs) && recv(fd.get(), &answer, 1, 0) == 1 &&
           answer == 1;
}

bool InstanceChannel::Listen(std::function<void()> received)
{
    sockaddr_un address;
    if (m_fd >= 0 || m_path.empty() || !FillAddress(m_path, address))
        return false;
    // Non-blocking, so that the accept loop in Serve ends when no client is waiting instead of
    // holding up the thread.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // bind creates the socket file with the umask applied, so 077 keeps group and others out. The
    // umask belongs to the whole process and is put back after the last bind.
    const mode_t old = umask(077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (bound != 0 && errno == EADDRINUSE) {
        // A socket file nobody answers is left over from a program that ended abruptly.
        const int probe = ConnectTo(m_path);
        if (probe >= 0) {
            close(probe);
        } else {
            // Only a socket owned by this user is removed; a plain file under that name stays, and
            // the second bind fails on it.
            struct stat st {};
            if (lstat(m_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid())
                unlink(m_path.c_str());
            bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    umask(old);
    if (bound != 0 || listen(fd, 8) != 0 || pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_onReceived = std::move(received);
    // Started last, because Serve reads m_fd, m_wake and m_onReceived without a lock.
    m_reader = std::thread([this] { Serve(); });
    return true;
}

std::vector<std::vector<std::string>> InstanceChannel::Poll()
{
    MutexLock lock(m_mutex);
    return std::exchange(m_received, {});
}

void InstanceChannel::Serve()
{
    using Clock = std::chrono::steady_clock;
    struct Connection {
        int fd;
        Clock::time_point deadline;
        std::string data;
    };
    std::vector<Connection> connections;
    const auto drop = [&](std::size_t i) {
        close(connections[i].fd);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (;;) {
        // Slot 0 is the wake pipe and slot 1 the listening socket, so connection i sits in slot i
        // + 2.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_fd, POLLIN, 0}};
        for (const Connection& c : connections)
            fds.push_back({c.fd, POLLIN, 0});
        int timeout = -1;
        const Clock::time_point now = Clock::now();
        for (const Connection& c : connections) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - now).count();
            // The nearest deadline sets the wait: with 1200 and 2500 ms left it is 1200, with one
            // already past it is 0, and with no connection it stays -1, which waits without end.
            timeout = timeout < 0
                          ? static_cast<int>(std::max<long long>(left, 0))
                          : std::min(timeout, static_cast<int>(std::max<long long>(left, 0)));
        }
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        // Requests first, from the end, so that dropping one leaves the indexes before it.
        for (std::size_t i = connections.size(); i-- > 0;) {
            Connection& c = connections[i];
            if (fds[i + 2].revents) {
                char buffer[4096];
                const ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                if (n > 0 && c.data.size() + static_cast<std::size_t>(n) <= kMaxRequest) {
                    c.data.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                // The sender is done (or sent too much, or failed).
                std::vector<std::string> files;
                if (n == 0 && ParseInstanceRequest(c.data, files)) {
                    const char answer = 1;
                    send(c.fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                    {
                        // The lock ends with this block, before the callback, so that the callback
                        // may call Poll without a deadlock.
                        MutexLock lock(m_mutex);
                        m_received.push_back(std::move(files));
                    }
                    if (m_onReceived)
                        m_onReceived();
                }
                drop(i);
            } else if (Clock::now() >= c.deadline) {
                drop(i); // too slow: its time is up
            }
        }
        // New clients are taken after the loop above because fds has no slot for them until the
        // next pass.
        if (fds[1].revents & POLLIN) {
            for (;;) {
                const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (client < 0)
                    break;
                // A client turned away here gets no answer byte, so its SendToRunning returns
                // false.
                if (connections.size() >= kMaxConnections || !PeerIsSameUser(client)) {
                    close(client);
                    continue;
                }
                connections.push_back(
                    {client, Clock::now() + std::chrono::milliseconds(kRequestDeadlineMs), {}});
            }
        }
    }
    for (const Connection& c : connections)
        close(c.fd);
}

} // namespace qx
