#include "foundation/files/file_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/archive.h"
#include "tests/support/temp_dir.h"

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
    EXPECT_EQ(reader.GetAt(1499), bytes[1499]);
    EXPECT_EQ(file.reads, 3);
    try {
        reader.GetAt(1500);
        FAIL() << "no exception past the end";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        EXPECT_EQ(e.m_strFileName, "/data/refs.txt");
    }
    EXPECT_EQ(reader.GetAt(1499), bytes[1499]);
}

TEST(TempFiles, CreatedPrivateAndUnique)
{
    const fs::path a = MakeTempFileName();
    const fs::path b = MakeTempFileName();
    EXPECT_NE(a, b);
    for (const fs::path& file : {a, b}) {
        EXPECT_EQ(file.filename().native().rfind("qx", 0), 0u) << file;
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        fs::remove(file);
    }
}

TEST(FreeDiskSpace, ExistingAndMissingPaths)
{
    test::TempDir dir;
    const uint64_t free = GetFreeDiskSpace(dir.Path());
    EXPECT_GT(free, 0u);
    EXPECT_NE(free, kFreeSpaceUnknown);
    const uint64_t below = GetFreeDiskSpace(dir.File("not/yet/there.qdt"));
    EXPECT_NE(below, kFreeSpaceUnknown);
    EXPECT_LT(below > free ? below - free : free - below, uint64_t{64} << 20);
}

struct Pair : CObject {
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << a << text;
        else
            ar >> a >> text;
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
    file.Write("old", 3);
    Pair out;
    out.a = 0x01020304;
    out.text = "abc";
    SerializeToFile(out, file, false);
    EXPECT_EQ(file.GetPosition(), 0u);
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
