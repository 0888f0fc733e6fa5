/*
 * Checks the table behind the export choices 0 to 4: the writer each one makes, its file
 * extension, and the profile setting that remembers it. One small entry is sent through the
 * writers so that their bytes can be compared. Numbers outside the range throw when a writer is
 * asked for, give an empty extension, and read back from the profile as 0.
 */
#include "output/export_format.h"

#include <gtest/gtest.h>

#include "output/html_output_writer.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "platform/exceptions.h"
#include "platform/profile.h"
#include "tests/output/writer_driver.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// The indent and tab stop are set before any text, so that both paragraphs carry them; each "\r"
// ends a paragraph.
void Entry(StyledOutputSink& s)
{
    s.m_currentParagraph.leftIndent = 360;
    s.m_currentParagraph.AddTabStop(1440, 0);
    test::WriteIn(s, SinkStyle::kItalic, "\t1.\tSmith, J. Title\r");
    test::WriteIn(s, 0, "Second\r");
}

std::string Write(int choice)
{
    auto writer = MakeExportWriter(choice);
    return test::DriveWriter(*writer, Entry);
}

TEST(ExportFormatTest, ChoicesMakeTheirWriters)
{
    EXPECT_EQ(Write(0), Write(1)); // the two standard RTF choices are byte-identical
    EXPECT_NE(Write(0), Write(2));
    EXPECT_NE(Write(0).find("{\\rtf1"), std::string::npos);
    // This form counts tab stops from the left indent: the stop at 1440 less the indent of 360
    // gives 1080.
    EXPECT_NE(Write(2).find("\\tx1080"), std::string::npos); // WordPerfect 6.x tab positions
    EXPECT_EQ(Write(3).rfind("<html>", 0), 0u);
    EXPECT_EQ(Write(4), "\t1.\tSmith, J. Title\r\nSecond\r\n");
    EXPECT_THROW(MakeExportWriter(5), CNotSupportedException);
    EXPECT_THROW(MakeExportWriter(-1), CNotSupportedException);
}

TEST(ExportFormatTest, ExtensionsAndFilter)
{
    const char* extensions[] = {"rtf", "rtf", "rtf", "htm", "txt"};
    for (int choice = 0; choice < kExportFormatCount; ++choice) {
        EXPECT_EQ(ExportFormatExtension(choice), extensions[choice]);
        EXPECT_EQ(WithExportExtension("/tmp/refs", choice),
                  std::filesystem::path(std::string("/tmp/refs.") + extensions[choice]));
    }
    EXPECT_EQ(ExportFormatExtension(5), "");
    // An extension already typed is kept, even when it is not the one of the choice.
    EXPECT_EQ(WithExportExtension("/tmp/refs.doc", 3), "/tmp/refs.doc");
    EXPECT_EQ(WithExportExtension("/tmp/refs", 9), "/tmp/refs");
}

TEST(ExportFormatTest, CreateExportWriterOpensTheFile)
{
    test::TempDir dir;
    auto writer = CreateExportWriter(4, dir.File("out.txt"));
    test::DriveProtocol(*writer, Entry);
    EXPECT_EQ(test::ReadFileBytes(dir.File("out.txt")), "\t1.\tSmith, J. Title\r\nSecond\r\n");
    // The failure comes when the writer is created, before any output is driven.
    EXPECT_THROW(CreateExportWriter(4, dir.File("missing") / "out.txt"), CFileException);
}

} // namespace
} // namespace qx

namespace qx {
namespace {

TEST(ExportFormatTest, SettingRemembersTheChoice)
{
    test::ScopedConfigDir config;
    ProfileItem::ForgetAll();
    EXPECT_EQ(ReadExportFormatSetting(), 0);
    WriteExportFormatSetting(3);
    EXPECT_EQ(ReadExportFormatSetting(), 3);
    // The default of -1 tells a missing entry from a stored one.
    EXPECT_EQ(GetProfileInt("Settings", "Word Processor Format", -1), 3);
    WriteProfileInt("Settings", "Word Processor Format", 17);
    // Without this the next read could answer the remembered 3 instead of going back to the
    // profile, where 17 is out of range and becomes 0.
    ProfileItem::ForgetAll();
    EXPECT_EQ(ReadExportFormatSetting(), 0);
}

} // namespace
} // namespace qx
