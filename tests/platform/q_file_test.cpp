/*
 * Pins the order in which CQFile runs its header hooks, how its failures are reported and how
 * CopyTo splits its reads. HookedFile logs each hook as a word, and the tests clear the log
 * between steps so that each comparison covers one call. Opening reads the header, closing a
 * writable file writes it, and Abort closes without writing.
 */
#include "platform/q_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Records the hooks in the order they run, and the sizes CopyTo reads.
class HookedFile : public CQFile {
public:
    void InitHeader() override { log += "init "; }
    void ReadHeader() override { log += "read "; }
    void OnClosed() override { log += "closed "; }
    // Logs the call even when the file is closed, but writes its three bytes only while it is
    // open. Those bytes end up in the file, which matters to tests that check lengths.
    void WriteHeader() override
    {
        log += "write ";
        if (IsOpen())
            CFile::Write("HDR", 3);
    }
    unsigned Read(void* buffer, unsigned count) override
    {
        // Keeps the count asked for, not the count returned, so the log shows how the caller sized
        // its requests.
        reads.push_back(count);
        return CQFile::Read(buffer, count);
    }
    std::string log;
    std::vector<unsigned> reads;
};

TEST(QFileTest, HooksRunInOrder)
{
    test::TempDir dir;
    HookedFile file;
    file.SetPath(dir.File("a.qdt"));
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(file.IsWritable()); // closed

    file.Create();
    EXPECT_EQ(file.log, "init write closed ");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Exists());

    struct Case {
        unsigned flags;
        const char* hooks;
        bool writable;
        const char* closeHooks;
    };
    // Opening with modeCreate first makes the header (init, write) and then reads it back like a
    // plain open. A file opened read-only never runs the write hook, neither on FlushHeader nor on
    // Close.
    const Case cases[] = {
        {CFile::modeReadWrite, "read ", true, "write closed "},
        {CFile::modeRead | CFile::shareDenyWrite, "read ", false, "closed "},
        {CFile::modeCreate | CFile::modeReadWrite, "init write read ", true, "write closed "},
    };
    for (const Case& c : cases) {
        file.log.clear();
        ASSERT_TRUE(file.OpenFile(c.flags, nullptr));
        EXPECT_EQ(file.log, c.hooks);
        EXPECT_EQ(file.IsWritable(), c.writable);
        EXPECT_EQ(file.GetOpenFlags(), c.flags);
        file.log.clear();
        file.FlushHeader();
        EXPECT_EQ(file.log, c.writable ? "write " : "");
        file.log.clear();
        file.Close();
        EXPECT_EQ(file.log, c.closeHooks);
        file.log.clear();
        file.Close(); // not open: nothing
        EXPECT_EQ(file.log, "");
    }

    ASSERT_TRUE(file.OpenFile(CFile::modeReadWrite, nullptr));
    file.log.clear();
    file.Abort();
    EXPECT_EQ(file.log, "closed ");
    EXPECT_FALSE(file.IsOpen());
}

TEST(QFileTest, FailuresReportCauseAndPath)
{
    test::TempDir dir;
    HookedFile file;
    file.SetPath(dir.File("missing/a.qdt"));
    CFileException error;
    EXPECT_FALSE(file.OpenFile(CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A failed open must run no hook, as there is no header to read and nothing to close.
    EXPECT_EQ(file.log, "");
    try {
        file.Create();
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, ENOENT);
        EXPECT_EQ(e.m_strFileName, dir.File("missing/a.qdt"));
    }

    // Rename never replaces; RenameAndSetPath adopts the new path.
    file.SetPath(dir.File("a.qdt"));
    file.Create();
    HookedFile other;
    other.SetPath(dir.File("b.qdt"));
    other.Create();
    // The target exists, so this throws and leaves the source in place for the next rename.
    EXPECT_THROW(file.Rename(dir.File("b.qdt")), CFileException);
    file.RenameAndSetPath(dir.File("c.qdt"));
    EXPECT_EQ(file.GetPath(), dir.File("c.qdt"));
    EXPECT_TRUE(file.Exists());
    file.Delete();
    EXPECT_FALSE(file.Exists());
    EXPECT_THROW(file.Delete(), CFileException);
}

TEST(QFileTest, CopyToReadsInBufferSizedPieces)
{
    test::TempDir dir;
    struct Case {
        size_t length;
        std::vector<unsigned> reads;
    };
    // 250000 bytes are two full pieces of 102400 and a last request for just the 45200 left. An
    // empty file causes no read at all.
    const Case cases[] = {
        {250000, {102400, 102400, 45200}},
        {10, {10}},
        {0, {}},
    };
    for (const Case& c : cases) {
        HookedFile file;
        file.SetPath(dir.File("source"));
        ASSERT_TRUE(file.OpenFile(CFile::modeCreate | CFile::modeReadWrite, nullptr));
        // Opening with modeCreate ran WriteHeader, which left "HDR" in the file; without this cut
        // the lengths would not be those of the table.
        file.SetLength(0);
        file.SeekToBegin();
        std::string data(c.length, '\0');
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 7);
        file.CFile::Write(data.data(), static_cast<unsigned>(data.size()));
        file.reads.clear();
        // The position stands at the end of the data here, so CopyTo has to go back to the start
        // by itself. From the second case on, the longer copy of the round before is still there
        // and must be replaced, not partly overwritten.
        file.CopyTo(dir.File("copy"));
        EXPECT_EQ(file.reads, c.reads) << c.length;
        EXPECT_EQ(file.GetPosition(), c.length);
        EXPECT_EQ(std::filesystem::file_size(dir.File("copy")), c.length);
        file.Abort();
        std::filesystem::remove(dir.File("source"));
    }
}

} // namespace
} // namespace qx
