// One running program per user: the first start listens on a Unix socket in the user's runtime
// folder; a later start sends it the files of its command line and ends.
//
// The socket lives in $XDG_RUNTIME_DIR (or, without one, a folder /tmp/quillex-<uid> that this
// user owns and only this user may enter). Both ends check the other's user id from the
// socket itself (SO_PEERCRED): files are taken only from, and handed only to, the same user.
// A request is "QX1\n" then the absolute paths, each ended by a NUL; the answer is one byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The files of one request as received, or false when `data` is not a well-formed request
// (wrong start, a path not ended by its NUL, more than the largest request).
bool ParseInstanceRequest(std::string_view data, std::vector<std::string>& files);

class InstanceChannel {
public:
    // The socket of this user's running program; empty when no safe folder can be had.
    static std::filesystem::path DefaultSocketPath();

    explicit InstanceChannel(std::filesystem::path socketPath);
    // Closes the socket; the listening end also removes its file.
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Hands `files` (made absolute here, the receiver's working folder differs) to the running
    // program; true when it took them. False when none runs or it is another user's.
    bool SendToRunning(const std::vector<std::string>& files) const;

    // Starts listening; a socket file that nobody answers is a leftover and is replaced.
    // False when another program listens already or the socket cannot be made.
    bool Listen();
    bool IsListening() const { return m_fd >= 0; }

    // The requests waiting now, each the list of files sent (possibly empty: just come to the
    // front). Never blocks for long: each request is read with a short time limit.
    std::vector<std::vector<std::string>> Poll();

private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace qx
