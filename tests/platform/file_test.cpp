/*
 * Opens, locks, renames and removes real files in a temporary folder through CFile, and checks
 * CMemFile in memory. WriteText and ReadText prepare and check contents through CFile itself, so a
 * break in its basic calls shows up in several tests. Failures arrive in two ways: Open returns
 * false and fills in the exception object it was given, while Seek, Rename and Remove throw one.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    file.Write(text.data(), static_cast<unsigned>(text.size()));
    file.Close();
}

// Sizes the string from GetLength and expects one Read to fill it. The checks are EXPECT, since
// ASSERT works only in functions returning void.
std::string ReadText(const std::filesystem::path& path)
{
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead));
    std::string text(static_cast<size_t>(file.GetLength()), '\0');
    EXPECT_EQ(file.Read(text.data(), static_cast<unsigned>(text.size())), text.size());
    return text;
}

TEST(FileTest, ErrnoMapsToCauses)
{
    const std::pair<int, CFileException::Cause> cases[] = {
        {ENOENT, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EEXIST, CFileException::accessDenied},
        {ENAMETOOLONG, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENOSPC, CFileException::diskFull},
        {EIO, CFileException::hardIO},
        {EWOULDBLOCK, CFileException::sharingViolation},
        {EXDEV, CFileException::genericException},
    };
    for (auto [err, cause] : cases)
        EXPECT_EQ(CFileException::OsErrorToException(err), cause) << err;
}

TEST(FileTest, ReadWriteSeekAndLength)
{
    test::TempDir dir;
    const auto path = dir.File("a.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(file.GetFilePath(), path);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    // Five back from the end of 11 bytes is position 6, the "w". The read then asks for 16 bytes
    // and gets the 5 that are left.
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    // The zero fill ends the string for EXPECT_STREQ, as Read adds no terminator of its own.
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    file.Flush();
    file.Close();
    file.Close(); // a second close does nothing
    EXPECT_EQ(ReadText(path), "hello");
}

TEST(FileTest, FailedOpenDescribesTheFailure)
{
    test::TempDir dir;
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(dir.File("missing"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(error.m_strFileName, dir.File("missing"));
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
}

TEST(FileTest, ShareModesBecomeLocks)
{
    test::TempDir dir;
    const auto path = dir.File("locked.qdt");
    WriteText(path, "keep me");

    // These files share one process, so the refusals below need locks that conflict between
    // separate opens. POSIX record locks belong to the process and would let every open through.
    CFile reader1, reader2, writer;
    ASSERT_TRUE(reader1.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    ASSERT_TRUE(reader2.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CFileException error;
    EXPECT_FALSE(writer.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    reader1.Close();
    reader2.Close();

    // The same request that failed above succeeds once both readers are closed. From then on even
    // a reader that denies nothing is refused.
    ASSERT_TRUE(writer.Open(path, CFile::modeReadWrite | CFile::shareExclusive));
    CFile second;
    EXPECT_FALSE(second.Open(path, CFile::modeRead | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // A refused create must not have truncated the held file.
    EXPECT_FALSE(second.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                             &error));
    writer.Close();
    EXPECT_EQ(ReadText(path), "keep me");
}

TEST(FileTest, RenameNeverReplacesAndRemoveReports)
{
    test::TempDir dir;
    WriteText(dir.File("a"), "A");
    WriteText(dir.File("b"), "B");
    try {
        CFile::Rename(dir.File("a"), dir.File("b"));
        FAIL() << "replaced an existing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
        // The mapped cause and the raw errno are both kept; EEXIST becoming accessDenied matches
        // the table in ErrnoMapsToCauses.
        EXPECT_EQ(e.m_lOsError, EEXIST);
    }
    EXPECT_EQ(ReadText(dir.File("b")), "B");
    CFile::Rename(dir.File("a"), dir.File("c"));
    EXPECT_FALSE(CFile::GetStatus(dir.File("a")));
    EXPECT_EQ(ReadText(dir.File("c")), "A");
    CFile::Remove(dir.File("c"));
    EXPECT_FALSE(CFile::GetStatus(dir.File("c")));
    EXPECT_THROW(CFile::Remove(dir.File("c")), CFileException);
}

TEST(FileTest, MemFileGrowsWithZeros)
{
    CMemFile file;
    // Seeking past the end of an empty file is allowed. The write at 4 then fills bytes 0 to 3
    // with zeros, giving a length of 6.
    file.Seek(4, CFile::begin);
    file.Write("ab", 2);
    EXPECT_EQ(file.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 'a', 'b'}));
    file.SeekToBegin();
    char buffer[8];
    EXPECT_EQ(file.Read(buffer, 8), 6u);
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    // Seven back from the end at 6 would be -1. The refused seek must leave the position at 6,
    // where the reads ended.
    EXPECT_THROW(file.Seek(-7, CFile::end), CFileException);
    EXPECT_EQ(file.GetPosition(), 6u);
}

} // namespace
} // namespace qx
