#include "app/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qx {

namespace {

constexpr const char kMagic[] = "QX1\n";
constexpr std::size_t kMaxRequest = 1 << 20;
constexpr int kReadTimeoutMs = 500;
constexpr int kAnswerTimeoutMs = 3000;

// A folder only this user owns and enters (not a link).
bool IsPrivateFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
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

// Reads one request until its sender closes (or it grows past the largest one).
bool ReadRequest(int fd, std::vector<std::string>& files)
{
    std::string data;
    char buffer[4096];
    while (data.size() <= kMaxRequest) {
        if (!WaitFor(fd, POLLIN, kReadTimeoutMs))
            return false;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return ParseInstanceRequest(data, files);
}

} // namespace

bool ParseInstanceRequest(std::string_view data, std::vector<std::string>& files)
{
    const std::size_t magic = sizeof kMagic - 1;
    if (data.size() > kMaxRequest || data.substr(0, magic) != std::string_view(kMagic, magic))
        return false;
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
        return std::filesystem::path(runtime) / "quillex5.sock";
    const std::filesystem::path folder = "/tmp/quillex-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // A folder someone else made (or a link) under that name is never used.
    if (!IsPrivateFolder(folder))
        return {};
    return folder / "quillex5.sock";
}

InstanceChannel::InstanceChannel(std::filesystem::path socketPath) : m_path(std::move(socketPath))
{
}

InstanceChannel::~InstanceChannel()
{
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
    if (!WriteAll(fd.get(), request) || shutdown(fd.get(), SHUT_WR) != 0)
        return false;
    char answer = 0;
    return WaitFor(fd.get(), POLLIN, kAnswerTimeoutMs) && recv(fd.get(), &answer, 1, 0) == 1 &&
           answer == 1;
}

bool InstanceChannel::Listen()
{
    sockaddr_un address;
    if (m_fd >= 0 || m_path.empty() || !FillAddress(m_path, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const mode_t old = umask(077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (bound != 0 && errno == EADDRINUSE) {
        // A socket file nobody answers is left over from a program that ended abruptly.
        const int probe = ConnectTo(m_path);
        if (probe >= 0) {
            close(probe);
        } else {
            struct stat st {};
            if (lstat(m_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid())
                unlink(m_path.c_str());
            bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    umask(old);
    if (bound != 0 || listen(fd, 8) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

std::vector<std::vector<std::string>> InstanceChannel::Poll()
{
    std::vector<std::vector<std::string>> requests;
    while (m_fd >= 0) {
        const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            break;
        Fd hold(client);
        std::vector<std::string> files;
        if (!PeerIsSameUser(client) || !ReadRequest(client, files))
            continue;
        const char answer = 1;
        send(client, &answer, 1, MSG_NOSIGNAL);
        requests.push_back(std::move(files));
    }
    return requests;
}

} // namespace qx
