/*
 * Checks what a file writer does to the disk around an output run. CreateOutputFile leaves an
 * existing file alone, and only a run that reaches EndOutput replaces it; a writer destroyed
 * earlier leaves the old contents and no extra file. A writer can instead be attached to a file of
 * the caller, which it neither closes nor owns. Failures to create or write are reported as
 * CFileException.
 */
#include "output/file_output_writer.h"

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "output/html_output_writer.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "tests/output/writer_driver.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::DriveProtocol;
using test::ReadFileBytes;

// Binary mode keeps the bytes as given, and the temporary stream closes the file at the end of the
// statement, before a writer touches it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void Hello(StyledOutputSink& sink)
{
    sink.WriteString("hello\r");
}

// Kinds 0, 1 and 2 are text, HTML and RTF; the replacement test loops over exactly these, so a new
// kind needs its bound raised too.
std::unique_ptr<FileOutputWriter> MakeWriter(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<TextOutputWriter>();
    case 1:
        return std::make_unique<HtmlOutputWriter>();
    default:
        return std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard, nullptr);
    }
}

TEST(FileOutputWriterTest, CompletedOutputReplacesTheFileAndLeavesNoTemporary)
{
    for (int kind = 0; kind < 3; ++kind) {
        test::TempDir dir;
        const auto path = dir.File("refs.out");
        WriteFile(path, "old contents");
        auto writer = MakeWriter(kind);
        writer->CreateOutputFile(path);
        // Creating the output must not truncate the target: the old bytes stay readable until the
        // run completes.
        EXPECT_EQ(ReadFileBytes(path), "old contents") << kind;
        DriveProtocol(*writer, Hello);
        const std::string written = ReadFileBytes(path);
        EXPECT_NE(written.find("hello"), std::string::npos) << kind;
        // Destroying the writer after a completed run must not undo or rewrite the result.
        writer.reset();
        EXPECT_EQ(ReadFileBytes(path), written) << kind;
        // A count of one directory entry shows that no temporary file is left beside the target.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << kind;
    }
}

TEST(FileOutputWriterTest, UnfinishedOutputLeavesTheOldFile)
{
    test::TempDir dir;
    const auto path = dir.File("refs.txt");
    WriteFile(path, "old contents");
    {
        TextOutputWriter writer;
        writer.CreateOutputFile(path);
        writer.BeginOutput();
        writer.BeginBody();
        writer.WriteString("half a bibliography");
        // Destroyed without EndOutput, as when the user stops the output.
    }
    EXPECT_EQ(ReadFileBytes(path), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(FileOutputWriterTest, CreateFailuresThrowFileExceptionWithPath)
{
    test::TempDir dir;
    const auto missingFolder = dir.File("no such folder") / "out.rtf";
    TextOutputWriter writer;
    try {
        writer.CreateOutputFile(missingFolder);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        // A missing folder is reported with the same cause as a missing file, and the exception
        // carries the full path asked for.
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, missingFolder);
    }

    // A file someone holds exclusively (an open database, another export) is not replaced.
    const auto held = dir.File("held.txt");
    WriteFile(held, "in use");
    CFile holder;
    // The exclusive hold has to last until CreateOutputFile has been tried, so the holder lives to
    // the end of the test.
    ASSERT_TRUE(holder.Open(held, CFile::modeReadWrite | CFile::shareExclusive));
    try {
        // The same writer is used again after its first failure, so a failed creation must leave
        // it able to try another path.
        writer.CreateOutputFile(held);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    }
    EXPECT_EQ(ReadFileBytes(held), "in use");
}

TEST(FileOutputWriterTest, AttachedFileStaysOpenAndOwnedByCaller)
{
    CMemFile file;
    {
        TextOutputWriter writer;
        writer.AttachFile(&file);
        DriveProtocol(writer, Hello);
    }
    // Written after the writer is gone: the byte lands behind "hello\r\n", so the file is still
    // open and positioned at its end.
    file.Write("!", 1);
    EXPECT_EQ(std::string(file.Bytes().begin(), file.Bytes().end()), "hello\r\n!");
}

TEST(FileOutputWriterTest, WritingWithoutAFileThrows)
{
    TextOutputWriter writer;
    EXPECT_THROW(writer.WriteString("x"), CFileException);
}

} // namespace
} // namespace qx
