// Why a file did not open: each reason found from the file as it stands, and a message that
// names the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/file_header.h"
#include "foundation/messages/open_failure.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Builds a 16-byte header: twelve fixed bytes, then kind and version, each low byte first, so kind
// 0x8009 is written as 0x09, 0x80. Nothing follows it, so a file made of this alone has a header
// but no contents.
std::vector<char> Header(uint16_t kind, uint16_t version)
{
    std::vector<char> bytes = {'\xB4', '\xF4', '\x5C', 0, '\x0C', '\xC1', '\x9A', 0, 0, 0, 0, 0};
    bytes.push_back(static_cast<char>(kind & 0xFF));
    bytes.push_back(static_cast<char>(kind >> 8));
    bytes.push_back(static_cast<char>(version & 0xFF));
    bytes.push_back(static_cast<char>(version >> 8));
    return bytes;
}

TEST(OpenFailureTest, EachReasonIsFoundFromTheFile)
{
    test::TempDir dir;
    // The stream is a temporary that closes at the end of its statement, so the bytes are in the
    // file before its path is returned.
    const auto write = [&](const char* name, const std::vector<char>& bytes) {
        std::ofstream(dir.File(name), std::ios::binary).write(bytes.data(), bytes.size());
        return dir.File(name);
    };
    // The files are written while this table is initialised, so all of them are in place before
    // the loop asks about the first.
    const struct {
        fs::path path;
        OpenFailure reason;
    } cases[] = {
        {dir.File("missing.qdt"), OpenFailure::notFound},
        {dir.Path(), OpenFailure::folder},
        {write("empty.qdt", {}), OpenFailure::empty},
        {write("letter.qdt", {'D', 'e', 'a', 'r', ' ', 'A', 'n', 'n', ',', '\n'}),
         OpenFailure::notOurs},
        {write("unknown.qwf", Header(0x8009, 1)), OpenFailure::notOurs},
        {write("newer.qdt", Header(kDatabaseFileKind, kDatabaseFileVersion + 1)),
         OpenFailure::newerVersion},
        {write("newer.qos", Header(kOutputStyleFileKind, kOutputStyleFileVersion + 1)),
         OpenFailure::newerVersion},
        {write("cut.qwf", Header(kWorkformFileKind, kWorkformFileVersion)), OpenFailure::damaged},
    };
    // The two "newer" files also end right after their header, as "cut.qwf" does, so a newer
    // version has to be reported ahead of damage.
    for (const auto& c : cases)
        EXPECT_EQ(DiagnoseOpenFailure(c.path), c.reason) << c.path;

    // Another writer holds the file.
    const fs::path held = write("held.qdt", Header(kDatabaseFileKind, kDatabaseFileVersion));
    // An flock lock belongs to the open file description, so a separate open of the same file
    // conflicts with it even within this one process.
    const int fd = ::open(held.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(DiagnoseOpenFailure(held), OpenFailure::locked);
    ::close(fd);
    // Closing the descriptor dropped the lock. The same header-only file now counts as damaged,
    // which shows that the lock was reported first.
    EXPECT_EQ(DiagnoseOpenFailure(held), OpenFailure::damaged);

    if (::geteuid() != 0) { // permissions bind everyone but the superuser
        // With no read permission the contents cannot be examined, so the answer changes from
        // damaged to noPermission.
        fs::permissions(held, fs::perms::none);
        EXPECT_EQ(DiagnoseOpenFailure(held), OpenFailure::noPermission);
    }
}

TEST(OpenFailureTest, TheMessageNamesTheFileAndTheReason)
{
    // The reason is passed in, so one path serves every row. Its folder has a letter outside
    // ASCII, which the message must cope with.
    const fs::path path = "/home/ana/Články/refs.qdt";
    const struct {
        OpenFailure reason;
        const char* words;
    } cases[] = {
        {OpenFailure::notFound, "cannot be found"},
        {OpenFailure::folder, "is a folder"},
        {OpenFailure::noPermission, "permission"},
        {OpenFailure::locked, "another window or program has it open"},
        {OpenFailure::empty, "is empty"},
        {OpenFailure::newerVersion, "newer version"},
        {OpenFailure::damaged, "damaged"},
        {OpenFailure::notOurs, "not in a format"},
    };
    for (const auto& c : cases) {
        const std::string text = OpenFailureMessage(c.reason, path);
        // Looks for the file name alone, so a message may show the full path or just its last
        // part.
        EXPECT_NE(text.find("refs.qdt"), std::string::npos) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
    }
}

} // namespace
} // namespace qx
