/*
 * Exercises alternate texts from file to finished string. The first tests write small ALTERNAT.TXT
 * files into temporary folders and check the map read from them, then which folder's file is used;
 * the last set runs the substitution on a map built in memory. A file line has the form
 * name{alternate}, while guillemets mark a name in running text.
 */
#include "styles/format/alternate_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/files/paths.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(AlternateTextFileTest, ReadsNamesAndAlternates)
{
    test::TempDir dir;
    const auto path = dir.Path() / "ALTERNAT.TXT";
    // Mixes CRLF and LF endings, padded names and alternates, a line without braces, an unclosed
    // brace and a last line without a newline.
    WriteFile(path, "Smith{Smyth}\r\n"
                    "  Anonymous  \n"
                    "name {  alt text  }\n"
                    "Open{no close\n"
                    "Twice{first}\n"
                    "Twice{second}\n"
                    "Last{line}");
    AlternateTextMap map;
    ASSERT_TRUE(ReadAlternateTextFile(path, map));
    EXPECT_EQ(map.at("Smith"), "Smyth");
    EXPECT_EQ(map.at("Anonymous"), "");
    EXPECT_EQ(map.at("name"), "alt text");
    EXPECT_EQ(map.at("Open"), "no close");
    EXPECT_EQ(map.at("Twice"), "second");
    EXPECT_EQ(map.at("Last"), "line");
    EXPECT_FALSE(ReadAlternateTextFile(dir.Path() / "missing.txt", map));
}

TEST(AlternateTextFileTest, LongLinesAreReadInChunks)
{
    test::TempDir dir;
    const auto path = dir.Path() / "ALTERNAT.TXT";
    // The name fills 2047 characters, so the chunk ends just before b{c}, which is then read as an
    // entry of its own although no newline comes between.
    std::string text(2047, 'a');
    text += "b{c}\n"; // appended, not concatenated: GCC 12 warns wrongly on the temporary
    WriteFile(path, text);
    AlternateTextMap map;
    ASSERT_TRUE(ReadAlternateTextFile(path, map));
    EXPECT_EQ(map.count(std::string(2047, 'a')), 1u);
    EXPECT_EQ(map.at("b"), "c");
}

TEST(AlternateTextFileTest, DatabaseFolderWinsOverProgramFolder)
{
    test::TempDir program;
    test::TempDir database;
    SetProgramFolder(program.Path());
    WriteFile(program.Path() / "ALTERNAT.TXT", "Smith{Program}\n");
    // The stale entry must be gone afterwards: a load replaces the map's contents instead of
    // adding to them.
    AlternateTextMap map{{"stale", "x"}};
    LoadAlternateText(database.Path() / "refs.qdb", map);
    EXPECT_EQ(map, (AlternateTextMap{{"Smith", "Program"}}));
    WriteFile(database.Path() / "ALTERNAT.TXT", "Smith{Database}\n");
    LoadAlternateText(database.Path() / "refs.qdb", map);
    EXPECT_EQ(map, (AlternateTextMap{{"Smith", "Database"}}));
    std::filesystem::remove(program.Path() / "ALTERNAT.TXT");
    LoadAlternateText("", map);
    EXPECT_TRUE(map.empty());
    // The program folder setting outlives this test, so it is reset before the temporary folder is
    // deleted.
    SetProgramFolder({});
}

struct SubstituteCase {
    bool enabled;
    const char* text;
    const char* expected;
};

class SubstituteTest : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(SubstituteTest, ReplacesMarkedNames)
{
    // Two alternates carry guillemets themselves; Loop would grow without end if the result were
    // searched again for names.
    const AlternateTextMap map{
        {"Smith", "Smyth"}, {"Anonymous", ""}, {"X", "\xABX\xBB"}, {"Loop", "a\xABLoop\xBB"}};
    const CStyledString result =
        SubstituteAlternateText(CStyledString(GetParam().text), GetParam().enabled, map);
    EXPECT_EQ(result.GetText(), GetParam().expected);
    // The format runs must still cover the text exactly after a replacement changes its length.
    EXPECT_EQ(result.GetRuns().TotalLength(), result.GetLength());
}

// Unknown names lose just their marks, and a stray closing mark or an empty pair is dropped. CR
// becomes LF with substitution on or off.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubstituteTest,
    ::testing::Values(
        SubstituteCase{false, "\xABSmith\xBB, J.", "\xABSmith\xBB, J."},
        SubstituteCase{true, "\xABSmith\xBB, J.", "Smyth, J."},
        SubstituteCase{true, "\xABJones\xBB, J.", "Jones, J."},
        SubstituteCase{true,
                       "\xAB"
                       "Anonymous\xBB",
                       ""},
        SubstituteCase{true,
                       "a \xBB b \xAB"
                       "c\xBB",
                       "a  b c"},
        SubstituteCase{true,
                       "\xAB\xBB"
                       "x",
                       "x"},
        SubstituteCase{true, "one\rtwo", "one\ntwo"}, SubstituteCase{false, "one\rtwo", "one\ntwo"},
        // An alternate that holds guillemets is inserted once; its marks are then removed.
        SubstituteCase{true, "\xABX\xBB and \xABSmith\xBB", "X and Smyth"},
        SubstituteCase{true, "\xABLoop\xBB!", "aLoop!"}));

} // namespace
} // namespace qx
