/*
 * Checks the file helpers against real files, folders and processes: windowed reads, temporary
 * files and their clean-up, free disk space and saving or loading an object through an archive.
 * For the clean-up the test program starts itself twice as a child, limited by a filter to the one
 * test in TempFilesChild. Two environment variables tell that child what to do and where to report
 * its file, and without the first it is skipped.
 */
#include "foundation/files/file_services.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "foundation/files/temp_folder.h"

#include "platform/archive.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace qx {
namespace {

namespace fs = std::filesystem;

// Counts the reads that reach the file.
class CountingFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    unsigned Read(void* buffer, unsigned count) override
    {
        ++reads;
        return CMemFile::Read(buffer, count);
    }
    int reads = 0;
};

TEST(FileByteReader, WindowReadsAndEndOfFile)
{
    std::vector<uint8_t> bytes(1500);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    CountingFile file(bytes);
    file.SetFilePath("/data/refs.txt");
    FileByteReader reader(file);

    EXPECT_EQ(reader.GetAt(10), bytes[10]);
    EXPECT_EQ(reader.GetAt(1033), bytes[1033]); // inside the window that starts at 10
    EXPECT_EQ(file.reads, 1);
    EXPECT_EQ(reader.GetAt(5), bytes[5]); // before it: refilled from 5
    // Past the window from 5, hence the third read. Together the counts show a window of at least
    // 1024 bytes (10 to 1033) but too short to reach from 5 to 1499.
    EXPECT_EQ(reader.GetAt(1499), bytes[1499]);
    EXPECT_EQ(file.reads, 3);
    try {
        reader.GetAt(1500);
        FAIL() << "no exception past the end";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        EXPECT_EQ(e.m_strFileName, "/data/refs.txt");
    }
    // A failed read must leave the reader usable.
    EXPECT_EQ(reader.GetAt(1499), bytes[1499]);
}

TEST(TempFiles, CreatedPrivateAndUniqueInAFolderOfTheirOwn)
{
    test::ScopedTempFolder temp;
    const fs::path a = MakeTempFileName();
    const fs::path b = MakeTempFileName();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), GetProcessTempFolder());
    EXPECT_EQ(a.parent_path().parent_path(), temp.Path() / ("qx-" + std::to_string(::getuid())));
    for (const fs::path& folder : {a.parent_path(), a.parent_path().parent_path()}) {
        struct stat info {};
        // lstat does not follow links, so a link to a folder would fail the next check.
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    for (const fs::path& file : {a, b}) {
        EXPECT_EQ(file.filename().native().rfind("qx", 0), 0u) << file;
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }

    // A name to create: the create is exclusive, never follows a link, and gives mode 0600.
    const fs::path name = MakeTempFilePath();
    EXPECT_FALSE(fs::exists(name));
    CFile created;
    ASSERT_TRUE(created.Open(name, CFile::modeCreateNew | CFile::modeReadWrite));
    created.Close();
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    CFile again;
    CFileException error;
    EXPECT_FALSE(again.Open(name, CFile::modeCreateNew | CFile::modeReadWrite, &error));
    test::TempDir elsewhere;
    // The link points to a file that does not exist. An open that followed it would succeed and
    // create the target in the other folder.
    fs::create_symlink(elsewhere.File("target"), MakeTempFilePath().replace_filename("link"));
    EXPECT_FALSE(again.Open(a.parent_path() / "link", CFile::modeCreateNew | CFile::modeReadWrite));
    EXPECT_FALSE(fs::exists(elsewhere.File("target")));
}

TEST(TempFiles, AnUnusableTemporaryFolderIsNamedInTheFailure)
{
    test::ScopedTempFolder temp;
    // Someone else's (or a shared) folder under the user's name is never used.
    const fs::path user = temp.Path() / ("qx-" + std::to_string(::getuid()));
    // The mode is set separately because the umask would cut it at creation.
    fs::create_directory(user);
    ::chmod(user.c_str(), 0777);
    try {
        MakeTempFileName();
        FAIL() << "a folder others may enter was used";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_strFileName, user);
        EXPECT_NE(e.GetErrorMessage().find(user.string()), std::string::npos)
            << e.GetErrorMessage();
    }
}

// The child processes of the test below: one ends normally, one waits to be killed.
TEST(TempFilesChild, MakesAFileThenEndsOrWaits)
{
    const char* how = std::getenv("QX_TEMP_CHILD");
    if (!how)
        GTEST_SKIP() << "run by TempFiles.GoneAtExitAndSweptAfterAKill";
    const fs::path file = MakeTempFileName();
    // Written once the file exists, so a parent that reads the path can rely on the file being
    // there.
    std::ofstream(std::getenv("QX_TEMP_CHILD_REPORT")) << file.string() << "\n";
    if (std::string(how) == "wait")
        for (;;)
            ::pause();
}

TEST(TempFiles, GoneAtExitAndSweptAfterAKill)
{
    test::ScopedTempFolder temp;
    const fs::path report = temp.Path() / "report";
    // The child inherits the variables through environ at the spawn, so they are removed again
    // right after it.
    const auto start = [&](const char* how) {
        ::setenv("QX_TEMP_CHILD", how, 1);
        ::setenv("QX_TEMP_CHILD_REPORT", report.c_str(), 1);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=TempFilesChild.*";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ), 0);
        ::unsetenv("QX_TEMP_CHILD");
        ::unsetenv("QX_TEMP_CHILD_REPORT");
        return pid;
    };
    // Polls for up to 600 times 50 ms, or 30 seconds. An empty line counts as not written yet,
    // since the report is created before it is filled; an empty path means time ran out.
    const auto madeFile = [&] {
        for (int i = 0; i < 600; ++i) {
            std::string line;
            if (std::ifstream in(report); in && std::getline(in, line) && !line.empty())
                return fs::path(line);
            ::usleep(50000);
        }
        return fs::path();
    };

    const pid_t ending = start("end");
    int status = 0;
    // Waiting for the exit first keeps the check below from racing the child's clean-up.
    ASSERT_EQ(::waitpid(ending, &status, 0), ending);
    const fs::path ended = madeFile();
    ASSERT_FALSE(ended.empty());
    EXPECT_FALSE(fs::exists(ended.parent_path())) << "left at a normal exit";
    // Otherwise madeFile would at once return the first child's path, before the second has
    // reported.
    fs::remove(report);

    const pid_t killed = start("wait");
    const fs::path left = madeFile();
    ASSERT_FALSE(left.empty());
    // Running: a sweep leaves its folder alone.
    SweepTempFolders();
    EXPECT_TRUE(fs::exists(left));
    ::kill(killed, SIGKILL);
    ::waitpid(killed, &status, 0);
    EXPECT_TRUE(fs::exists(left)); // what a kill leaves ...
    const fs::path own = MakeTempFileName();
    SweepTempFolders();
    EXPECT_FALSE(fs::exists(left.parent_path())); // ... goes at the next start
    EXPECT_TRUE(fs::exists(own));                 // never a running process's own
}

TEST(FreeDiskSpace, ExistingAndMissingPaths)
{
    test::TempDir dir;
    const uint64_t free = GetFreeDiskSpace(dir.Path());
    EXPECT_GT(free, 0u);
    EXPECT_NE(free, kFreeSpaceUnknown);
    const uint64_t below = GetFreeDiskSpace(dir.File("not/yet/there.qdt"));
    EXPECT_NE(below, kFreeSpaceUnknown);
    // Other programs may write between the two calls, so a difference of less than 64 MiB is
    // allowed. Subtracting the smaller figure keeps the unsigned result from wrapping.
    EXPECT_LT(below > free ? below - free : free - below, uint64_t{64} << 20);
}

struct Pair : CObject {
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << a << text;
        else
            ar >> a >> text;
        // Thrown after the fields went to the archive, so the failure test can show that a
        // half-done save leaves the file empty.
        if (fail)
            throw CArchiveException(CArchiveException::badSchema);
    }
    uint32_t a = 0;
    std::string text;
    bool fail = false;
};

TEST(SerializeToFile, RoundTripAndFailure)
{
    CMemFile file;
    // Old content and a position of 3: the save has to start at 0 and replace what is there.
    file.Write("old", 3);
    Pair out;
    out.a = 0x01020304;
    out.text = "abc";
    SerializeToFile(out, file, false);
    EXPECT_EQ(file.GetPosition(), 0u);
    // The number is stored lowest byte first, 0x01020304 as 4, 3, 2, 1; the text follows as a
    // length byte and its three characters.
    EXPECT_EQ(file.Bytes(), (std::vector<uint8_t>{4, 3, 2, 1, 3, 'a', 'b', 'c'}));

    Pair in;
    SerializeToFile(in, file, true);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(in.a, out.a);
    EXPECT_EQ(in.text, "abc");

    CMemFile untouched;
    Pair failing;
    failing.fail = true;
    EXPECT_THROW(SerializeToFile(failing, untouched, false), CArchiveException);
    EXPECT_EQ(untouched.GetLength(), 0u);
}

} // namespace
} // namespace qx
