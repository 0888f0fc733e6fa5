// One running program per user and desktop session: the first start listens on a Unix socket
// in the user's runtime folder; a later start of the same session sends it the files of its
// command line and ends. A start in another session (another display or session bus of the
// same user) runs a program of its own.
//
// The socket lives in $XDG_RUNTIME_DIR (or, without one, a folder /tmp/quillex-<uid> that this
// user owns and only this user may enter), named after the session. Both ends check the
// other's user id from the socket itself (SO_PEERCRED): files are taken only from, and handed
// only to, the same user. A request is "QX1\n" then the absolute paths, each ended by a NUL;
// the answer is one byte.
//
// The listening end reads requests on a thread of its own: each connection has a few seconds
// in all to send its request, and a slow or idle one never holds up the program's windows or
// the other connections.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/mutex.h"

namespace qx {

// The files of one request as received, or false when `data` is not a well-formed request
// (wrong start, a path not ended by its NUL, more than the largest request).
bool ParseInstanceRequest(std::string_view data, std::vector<std::string>& files);

class InstanceChannel {
public:
    // The socket of this user's running program in this session; empty when no safe folder
    // can be had.
    static std::filesystem::path DefaultSocketPath();
    // What tells this session from the user's others: the session bus's address, else the
    // display; empty when there is neither.
    static std::string SessionKey();

    explicit InstanceChannel(std::filesystem::path socketPath);
    // Stops the reading thread and closes the socket; the listening end also removes its file.
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Hands `files` (made absolute here, the receiver's working folder differs) to the running
    // program; true when it took them. False when none runs or it is another user's.
    bool SendToRunning(const std::vector<std::string>& files) const;

    // Starts listening and the thread that reads requests; a socket file that nobody answers
    // is a leftover and is replaced. False when another program listens already or the socket
    // cannot be made. `received`, when given, is called on the reading thread after each
    // request is taken, so that the program need not look for requests on a timer.
    bool Listen(std::function<void()> received = {});
    bool IsListening() const { return m_fd >= 0; }

    // The requests received since the last call, each the list of files sent (possibly empty:
    // just come to the front). Never waits.
    std::vector<std::vector<std::string>> Poll() EXCLUDES(m_mutex);

    // Time a connection has in all to send its request; connections served at once.
    static constexpr int kRequestDeadlineMs = 3000;
    static constexpr std::size_t kMaxConnections = 16;

private:
    void Serve() EXCLUDES(m_mutex);

    std::filesystem::path m_path;
    int m_fd = -1;
    int m_wake[2] = {-1, -1};           // a pipe that ends the reading thread
    std::function<void()> m_onReceived; // set before the thread starts, called on it
    std::thread m_reader;
    Mutex m_mutex;
    std::vector<std::vector<std::string>> m_received GUARDED_BY(m_mutex);
};

} // namespace qx
