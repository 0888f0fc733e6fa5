/*
 * Checks OutsidePathRefusal against real entries in a temporary folder: a regular file, a link to
 * it, a named pipe and a bound socket, besides a system device and paths that lead nowhere. These
 * entries are created first, then a table pairs a path and its intended use with part of the
 * expected reason, or null for a pass. The loop asks once per row; a pass must give an empty
 * string, and a refusal must contain both the expected words and the path.
 */
#include "foundation/files/outside_path.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "foundation/messages/messages.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(OutsidePath, OnlyAFullPathToARegularFileOrANewFileInAFolderPasses)
{
    test::TempDir dir;
    const fs::path file = dir.File("refs.qdt");
    std::ofstream(file) << "x";
    const fs::path fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = dir.File("link.qdt");
    fs::create_symlink(file, link);
    const fs::path socketPath = dir.File("s");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the folder; socket() alone leaves nothing at
    // that path.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        fs::path path;
        OutsidePathUse use;
        const char* refusal; // part of the reason, or nullptr when the path passes
    };
    const Case cases[] = {
        {file, OutsidePathUse::existingFile, nullptr},
        {link, OutsidePathUse::existingFile, nullptr}, // a link to a file is that file
        {dir.File("new.qdt"), OutsidePathUse::fileOrNew, nullptr},
        {dir.File("new.qdt"), OutsidePathUse::existingFile, "cannot be found"},
        {dir.File("no/new.qdt"), OutsidePathUse::fileOrNew, "cannot be found"},
        {"refs.qdt", OutsidePathUse::fileOrNew, "is not a full path"},
        {"", OutsidePathUse::existingFile, "not valid"},
        {dir.Path(), OutsidePathUse::fileOrNew, "is a folder"},
        {fifo, OutsidePathUse::fileOrNew, "is a pipe"},
        {"/dev/null", OutsidePathUse::existingFile, "is a device"},
        {socketPath, OutsidePathUse::existingFile, "is a socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::string refusal = OutsidePathRefusal(c.path, c.use);
        if (!c.refusal) {
            EXPECT_EQ(refusal, "");
            continue;
        }
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        // For the empty path this holds trivially, since an empty string is found in any string.
        EXPECT_NE(refusal.find(c.path.string()), std::string::npos) << refusal;
    }
    ::close(sock);
}

} // namespace
} // namespace qx
