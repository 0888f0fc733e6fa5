// The running program takes the files of a later start over its socket, from its own user only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/single_instance.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(SingleInstance, ALaterStartHandsItsFilesToTheListeningOne)
{
    test::TempDir dir;
    const auto socket = dir.File("q.sock");
    InstanceChannel first(socket);
    EXPECT_FALSE(InstanceChannel(socket).SendToRunning({"a.qdt"})); // nobody listens yet
    std::atomic<int> wakes = 0; // each request taken wakes the program
    ASSERT_TRUE(first.Listen([&] { ++wakes; }));
    EXPECT_EQ(fs::status(socket).permissions() & fs::perms::others_all, fs::perms::none);

    InstanceChannel second(socket);
    EXPECT_FALSE(second.Listen()); // one listener only
    // The client blocks until the answer; the listener answers from its poll.
    std::vector<std::vector<std::string>> got;
    std::thread client([&] {
        EXPECT_TRUE(second.SendToRunning({"/x/a.qdt", "rel.qos"}));
        EXPECT_TRUE(second.SendToRunning({}));
    });
    for (int i = 0; i < 200 && got.size() < 2; ++i) {
        for (auto& request : first.Poll())
            got.push_back(std::move(request));
        usleep(10000);
    }
    client.join();
    for (int i = 0; i < 200 && wakes < 2; ++i)
        usleep(10000);
    EXPECT_EQ(wakes, 2);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[0].size(), 2u);
    EXPECT_EQ(got[0][0], "/x/a.qdt");
    EXPECT_EQ(fs::path(got[0][1]), fs::absolute("rel.qos")); // made absolute by the sender
    EXPECT_TRUE(got[1].empty());
}

TEST(SingleInstance, ALeftoverSocketIsReplacedAndGarbageIsIgnored)
{
    test::TempDir dir;
    const auto path = dir.File("q.sock");
    {
        // A socket file whose program is gone.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    InstanceChannel listener(path);
    ASSERT_TRUE(listener.Listen());

    // A peer that sends something that is not a request gets nothing taken from it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(write(fd, "rm -rf\0", 7), 7);
    shutdown(fd, SHUT_WR);
    EXPECT_TRUE(listener.Poll().empty());
    close(fd);
}

int Connect(const fs::path& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Requests are read apart from the caller: idle and slow connections hold up neither Poll nor
// a later start's request, and a connection that overruns its time is dropped.
TEST(SingleInstance, SlowAndIdleConnectionsNeverHoldUpTheProgram)
{
    test::TempDir dir;
    const auto path = dir.File("q.sock");
    InstanceChannel listener(path);
    ASSERT_TRUE(listener.Listen());
    std::vector<int> idle;
    for (int i = 0; i < 8; ++i)
        idle.push_back(Connect(path));
    std::atomic<bool> slowDone{false};
    std::thread slow([&] {
        const int fd = Connect(path);
        const std::string request = std::string("QX1\n/slow.qdt") + '\0';
        for (char c : request) {
            if (send(fd, &c, 1, MSG_NOSIGNAL) != 1)
                break; // dropped: its time ran out
            usleep(400000);
        }
        close(fd);
        slowDone = true;
    });
    bool sent = false;
    std::thread later([&] { sent = InstanceChannel(path).SendToRunning({"/later.qdt"}); });

    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<std::string>> got;
    Clock::duration longest{};
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && (got.empty() || !slowDone)) {
        const auto before = Clock::now();
        for (auto& request : listener.Poll())
            got.push_back(std::move(request));
        longest = std::max(longest, Clock::now() - before);
        usleep(20000);
    }
    later.join();
    slow.join();
    EXPECT_TRUE(sent);
    ASSERT_EQ(got.size(), 1u); // the slow one never finished in time
    EXPECT_EQ(got[0], std::vector<std::string>{"/later.qdt"});
    EXPECT_LT(longest, std::chrono::milliseconds(100));
    for (int fd : idle) {
        // The idle ones were dropped when their time was up.
        char byte;
        EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
        close(fd);
    }
}

TEST(SingleInstance, EachSessionOfTheUserHasItsOwnProgram)
{
    test::TempDir dir;
    fs::create_directory(dir.File("run"));
    chmod(dir.File("run").c_str(), 0700);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name :
         {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    setenv("XDG_RUNTIME_DIR", dir.File("run").c_str(), 1);
    setenv("DISPLAY", ":1", 1);
    const auto display1 = InstanceChannel::DefaultSocketPath();
    setenv("DISPLAY", ":2", 1);
    const auto display2 = InstanceChannel::DefaultSocketPath();
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus", 1);
    const auto bus1 = InstanceChannel::DefaultSocketPath();
    setenv("DISPLAY", ":1", 1);
    EXPECT_EQ(InstanceChannel::DefaultSocketPath(), bus1); // the bus decides
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/other-bus", 1);
    const auto bus2 = InstanceChannel::DefaultSocketPath();
    for (const auto& [name, value] : saved)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());

    const std::set<fs::path> all{display1, display2, bus1, bus2};
    EXPECT_EQ(all.size(), 4u);
    for (const fs::path& socket : all)
        EXPECT_EQ(socket.parent_path(), dir.File("run"));
}

TEST(SingleInstance, TheSocketLivesInAFolderOnlyThisUserEnters)
{
    test::TempDir dir;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    fs::create_directory(dir.File("private"));
    chmod(dir.File("private").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.File("private").c_str(), 1);
    EXPECT_EQ(InstanceChannel::DefaultSocketPath().parent_path(), dir.File("private"));

    // A runtime folder others may enter is not trusted: the private fallback is used.
    chmod(dir.File("private").c_str(), 0755);
    const auto fallback = InstanceChannel::DefaultSocketPath();
    EXPECT_NE(fallback.parent_path(), dir.File("private"));
    if (!fallback.empty()) {
        struct stat st {};
        ASSERT_EQ(lstat(fallback.parent_path().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
    if (old)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace qx
