// The running program takes the files of a later start over its socket, from its own user only.
#include <gtest/gtest.h>

#include <cstdlib>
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
    ASSERT_TRUE(first.Listen());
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
