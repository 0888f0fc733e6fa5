// The socket transport: one listening Unix socket per registered service, named for the
// service, in a folder only this user can enter. A conversation is one connection. Frames:
// a type byte, then two byte strings each behind a 32-bit little-endian length:
//   'C' topic, -          connect on a topic        -> 'A' accepted
//   'R' item, -           request                   -> 'A' data, or 'N' no data
//   'P' item, data        poke                      -> 'A' acknowledged, or 'N'
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "foundation/browser/dde_arguments.h"
#include "foundation/browser/dde_transport.h"

namespace qx {

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kMaxPart = 1u << 20; // an item or answer longer than this is refused
constexpr int kConnectTimeoutMs = 5000;
// Bounds the reading of one frame once its first byte is due, apart from the time a caller waits
// for an answer to begin.
constexpr int kFrameTimeoutMs = 1000;

struct Frame {
    char type = 0;
    std::string first;
    std::string second;
};

// Clamped at 0 because poll() takes a negative time-out as "wait for ever".
int RemainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    // A hang-up or error counts as readable too, so that the recv() that follows reports it at
    // once instead of the wait running out.
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// The deadline is a fixed point in time, so a sender that trickles single bytes cannot stretch the
// wait. A size of 0 succeeds without touching the socket, which is how empty parts are read.
bool ReadExact(int fd, char* buffer, size_t size, Clock::time_point deadline)
{
    while (size > 0) {
        if (!WaitReadable(fd, RemainingMs(deadline)))
            return false;
        const ssize_t got = ::recv(fd, buffer, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means the other end closed the connection; a frame cut short that way is a failure.
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool ReadPart(int fd, std::string& part, Clock::time_point deadline)
{
    unsigned char length[4];
    if (!ReadExact(fd, reinterpret_cast<char*>(length), 4, deadline))
        return false;
    // Bytes 2C 01 00 00 give 0x2C + 0x01 * 256 = 300. The top byte is widened to unsigned first,
    // since shifting it by 24 as an int could reach the sign bit.
    const uint32_t size = length[0] | length[1] << 8 | length[2] << 16 | uint32_t{length[3]} << 24;
    // Checked before the resize, so an oversized length costs no memory; exactly 1048576 bytes
    // still pass.
    if (size > kMaxPart)
        return false;
    part.resize(size);
    return ReadExact(fd, part.data(), size, deadline);
}

std::optional<Frame> ReadFrame(int fd, int timeoutMs)
{
    // One deadline covers the type byte and both parts together.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Frame frame;
    if (!ReadExact(fd, &frame.type, 1, deadline) || !ReadPart(fd, frame.first, deadline) ||
        !ReadPart(fd, frame.second, deadline))
        return std::nullopt;
    return frame;
}

// Both parts are written even when empty, as ReadFrame expects two. Type 'R' with first "ab" makes
// 11 bytes: 'R', 02 00 00 00, "ab", 00 00 00 00.
bool WriteFrame(int fd, char type, std::string_view first, std::string_view second = {})
{
    std::string bytes(1, type);
    for (std::string_view part : {first, second}) {
        const auto size = static_cast<uint32_t>(part.size());
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((size >> (8 * i)) & 0xFF);
        bytes += part;
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and by default end the program; this way it is an ordinary error. send() may take fewer
        // bytes than offered, hence the loop.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Service names become file names: letters, digits, "_", "-" and "." (not first) only.
bool IsSafeName(const std::string& name)
{
    // With no "/" allowed and no leading ".", a name cannot point outside the folder or be "." or
    // "..". At most 79 characters pass.
    return !name.empty() && name.size() < 80 && name[0] != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == '.';
           });
}

bool AddressOf(const std::filesystem::path& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // Equality is refused too: the copy below includes the terminating zero, which needs one byte
    // more than the text.
    if (text.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// The caller owns the descriptor returned; -1 stands for every failure. Success means that a
// listening socket took the connection into its queue, not that its program has accepted it yet.
int ConnectTo(const std::filesystem::path& path)
{
    sockaddr_un address;
    if (!AddressOf(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PrepareFolder(const std::filesystem::path& folder)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // The result of mkdir is ignored because the folder usually exists already; these checks
    // decide instead. lstat does not follow a symbolic link, so a link in the folder's place fails
    // S_ISDIR. The mask 077 demands no rights for group and others: mode 0700 passes, 0750 does
    // not.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

class SocketTransport;

class SocketConversation : public DdeConversation {
public:
    SocketConversation(SocketTransport& transport, int fd) : m_transport(transport), m_fd(fd) {}
    // The conversation owns its descriptor; closing it is what tells the server's side that the
    // conversation is over.
    ~SocketConversation() override { ::close(m_fd); }
    std::optional<std::string> Request(std::string_view item, int timeoutMs) override
    {
        return Transact('R', item, {}, timeoutMs);
    }
    bool Poke(std::string_view item, std::string_view data, int timeoutMs) override
    {
        // An acknowledgement carries no data, so Transact answers an empty string; what counts is
        // that there is a value.
        return Transact('P', item, data, timeoutMs).has_value();
    }
    // Sends a frame and waits for its answer, serving this process's services meanwhile.
    std::optional<std::string> Transact(char type, std::string_view first, std::string_view second,
                                        int timeoutMs);

private:
    SocketTransport& m_transport;
    int m_fd;
};

class SocketTransport : public DdeTransport {
public:
    explicit SocketTransport(std::filesystem::path folder)
        : m_folder(std::move(folder)), m_usable(PrepareFolder(m_folder))
    {
    }
    ~SocketTransport() override
    {
        for (const Peer& peer : m_peers)
            ::close(peer.fd);
        // Closing a bound Unix socket leaves its file in place, so the file is removed as well.
        for (auto& [name, service] : m_services) {
            ::close(service.fd);
            ::unlink((m_folder / name).c_str());
        }
    }

    bool RegisterService(const std::string& name, DdeServer* server) override
    {
        if (!m_usable || !IsSafeName(name) || m_services.count(name))
            return false;
        const std::filesystem::path path = m_folder / name;
        sockaddr_un address;
        if (!AddressOf(path, address))
            return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        auto bindIt = [&] {
            return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        };
        bool bound = bindIt();
        // The file exists whether or not a program still listens on it, and connecting tells the
        // two apart. If the connection succeeds, `bound` stays false and the registration fails
        // below.
        if (!bound && errno == EADDRINUSE) {
            // A socket left by a program that ended is replaced; a live one keeps its name.
            const int live = ConnectTo(path);
            if (live >= 0) {
                ::close(live);
            } else {
                ::unlink(path.c_str());
                bound = bindIt();
            }
        }
        if (!bound || ::listen(fd, 8) != 0) {
            ::close(fd);
            return false;
        }
        // From here on the map owns the descriptor; the failure paths above close it themselves.
        m_services[name] = {fd, server};
        return true;
    }

    void UnregisterService(const std::string& name) override
    {
        const auto it = m_services.find(name);
        if (it == m_services.end())
            return;
        ::close(it->second.fd);
        ::unlink((m_folder / name).c_str());
        m_services.erase(it);
        // Connections accepted for this service go with it, so their clients see the connection
        // end instead of waiting for the time-out.
        std::erase_if(m_peers, [&](const Peer& peer) {
            if (peer.service != name)
                return false;
            ::close(peer.fd);
            return true;
        });
    }

    std::unique_ptr<DdeConversation> Connect(const std::string& service,
                                             const std::string& topic) override
    {
        if (!m_usable || !IsSafeName(service))
            return nullptr;
        const int fd = ConnectTo(m_folder / service);
        if (fd < 0)
            return nullptr;
        auto conversation = std::make_unique<SocketConversation>(*this, fd);
        // Transact serves this transport's own services while it waits, so a service registered
        // here can be connected to from the same thread: Serve accepts the connection and answers
        // the 'C' frame. On failure the conversation's destructor closes the descriptor.
        if (!conversation->Transact('C', topic, {}, kConnectTimeoutMs))
            return nullptr;
        return conversation;
    }

    void Serve(int timeoutMs) override
    {
        // A copy of the descriptors, since Handle may change both lists while the loop below runs.
        // Each ready descriptor gets one event per call; a connection accepted now has its first
        // frame read by a later call.
        std::vector<pollfd> fds;
        for (const auto& [name, service] : m_services)
            fds.push_back({service.fd, POLLIN, 0});
        for (const Peer& peer : m_peers)
            fds.push_back({peer.fd, POLLIN, 0});
        if (fds.empty() || ::poll(fds.data(), fds.size(), timeoutMs) <= 0)
            return;
        for (const pollfd& ready : fds)
            if (ready.revents != 0)
                Handle(ready.fd);
    }

private:
    struct Service {
        int fd;
        DdeServer* server;
    };
    struct Peer {
        int fd;
        std::string service;
        std::string topic;
    };

    // One waiting event on `fd`: a new connection or a frame of a peer. The lists are looked
    // up again, since a server's answer may have registered or removed services.
    void Handle(int fd)
    {
        for (const auto& [name, service] : m_services) {
            if (service.fd != fd)
                continue;
            // The topic stays empty until the peer's 'C' frame arrives.
            const int peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer >= 0)
                m_peers.push_back({peer, name, {}});
            return;
        }
        const auto it = std::find_if(m_peers.begin(), m_peers.end(),
                                     [fd](const Peer& p) { return p.fd == fd; });
        // An earlier event of the same round may have removed this peer.
        if (it == m_peers.end())
            return;
        const std::optional<Frame> frame = ReadFrame(fd, kFrameTimeoutMs);
        // This is also the normal end of a conversation: the client closed, and the read finds no
        // frame. A broken or late frame ends the connection too, because the start of the next one
        // could not be found.
        if (!frame) {
            ::close(fd);
            m_peers.erase(it);
            return;
        }
        // Copied because the server called below may use this transport again, and a nested Serve
        // can grow or shrink m_peers and leave `it` dangling.
        const Peer peer = *it;
        if (frame->type == 'C') {
            // Whatever topic is named is accepted; the server first sees it with a request or
            // poke.
            it->topic = frame->first;
            WriteFrame(fd, 'A', {});
            return;
        }
        const auto service = m_services.find(peer.service);
        DdeServer* server = service == m_services.end() ? nullptr : service->second.server;
        std::optional<std::string> answer;
        if (server && frame->type == 'R')
            answer = server->OnRequest(peer.topic, frame->first);
        else if (server && frame->type == 'P' &&
                 server->OnPoke(peer.topic, frame->first, frame->second))
            answer = std::string();
        // A missing service, an unknown frame type, a request without data and a refused poke all
        // end in 'N', so the client is not left waiting.
        if (answer)
            WriteFrame(fd, 'A', *answer);
        else
            WriteFrame(fd, 'N', {});
    }

    std::filesystem::path m_folder;
    // Must stay declared after m_folder: members are initialised in this order, and its
    // initialiser reads m_folder.
    bool m_usable;
    std::map<std::string, Service> m_services;
    std::vector<Peer> m_peers;
};

std::optional<std::string> SocketConversation::Transact(char type, std::string_view first,
                                                        std::string_view second, int timeoutMs)
{
    if (!WriteFrame(m_fd, type, first, second)) {
        m_lastError = kDdeErrorServerDied;
        return std::nullopt;
    }
    // The time-out starts once the frame is sent.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        m_transport.Serve(0);
        // Waits in slices of at most 20 ms so that Serve runs again in between. The server may
        // call back into this process before it answers; with one long wait, both sides would sit
        // until the time-out.
        if (WaitReadable(m_fd, std::min(RemainingMs(deadline), 20))) {
            const std::optional<Frame> answer = ReadFrame(m_fd, kFrameTimeoutMs);
            if (!answer) {
                m_lastError = kDdeErrorServerDied;
                return std::nullopt;
            }
            m_lastError = answer->type == 'A' ? 0 : kDdeErrorNotProcessed;
            if (answer->type != 'A')
                return std::nullopt;
            return answer->first;
        }
        // Tested after the wait, so even a time-out of 0 looks for an answer once.
        if (RemainingMs(deadline) == 0) {
            m_lastError = kDdeErrorDataAckTimeout;
            return std::nullopt;
        }
    }
}

} // namespace

std::unique_ptr<DdeTransport> MakeLocalSocketDdeTransport(const std::filesystem::path& folder)
{
    return std::make_unique<SocketTransport>(folder);
}

} // namespace qx
