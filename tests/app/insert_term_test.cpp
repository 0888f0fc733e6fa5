// The Insert Term dialog's memory per caller, its placement check, the Source box's titles and
// the shortened paths that tell equal titles apart.
#include <gtest/gtest.h>

#include "app/insert_term/insert_term_memory.h"
#include "app/list_file_titles.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Checks the parts of the Insert Term dialog that need no window, mostly with tables of input and
// expected result. Paths are shortened by `AbbreviatePath`, and `ListFileTitles` turns paths into
// sorted titles that can be told apart. The memory functions store a source and a term type under
// a caller's names, and the placement check takes a rectangle with the desktop's size. The memory
// test is the one that stores settings, so it sets up its own configuration folder first.
TEST(AbbreviatePath, KeepsWhatFitsAndDropsLeadingFolders)
{
    // A path of up to `max` characters stays whole, so the one of 31 is kept. The one of 33 loses
    // "home" and becomes exactly 32 with the dots. A file name too long by itself is returned
    // whole with `keepName`, or as an empty string without it.
    const struct {
        const char* path;
        size_t max;
        bool keepName;
        const char* expected;
    } cases[] = {
        {"/home/ann/Documents/refs/a.qdt", 32, true, "/home/ann/Documents/refs/a.qdt"},
        {"/home/ann/Documents/refs/ab.qdt", 32, true, "/home/ann/Documents/refs/ab.qdt"},
        {"/home/ann/Documents/refs/abcd.qdt", 32, true, "/.../ann/Documents/refs/abcd.qdt"},
        {"/home/ann/Documents/research/Medicine.qdt", 32, true, "/.../research/Medicine.qdt"},
        {"/home/ann/A-very-long-database-name-indeed.qdt", 32, true,
         "A-very-long-database-name-indeed.qdt"},
        {"/home/ann/A-very-long-database-name-indeed.qdt", 32, false, ""},
        {"/home/ann/folder/A-long-database-name-here.qdt", 32, true,
         "A-long-database-name-here.qdt"},
        {"relative/folders/and/more/of/them/x.qjl", 20, true, ".../of/them/x.qjl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string result = AbbreviatePath(c.path, c.max, c.keepName);
        EXPECT_EQ(result, c.expected);
        // The limit gives way for a kept file name: the 36-character name is accepted although
        // `max` is 32.
        EXPECT_LE(result.size(), std::max(c.max, std::string(c.expected).size()));
    }
}

TEST(ListFileTitles, TitlesSortWithoutCaseAndEqualNamesShowTheirPaths)
{
    ListFileTitles titles;
    titles.Add("/data/refs/Medicine.qdt", ".qdt");
    // The ending is removed without regard to case, so ".QDT" goes as well.
    titles.Add("/data/refs/biology.QDT", ".qdt");
    titles.Add("/home/ann/old/Medicine.qdt", ".qdt");
    titles.Add("/data/lists/Journals.qjl", ".qjl");
    // A title given by the caller takes the place of the one made from the file name.
    titles.Add("/data/refs/Search.qdt", ".qdt", "PubMed Search");
    ASSERT_EQ(titles.Count(), 5u);
    EXPECT_EQ(titles.Title(0), "biology");
    EXPECT_EQ(titles.Title(1), "Journals");
    EXPECT_EQ(titles.Title(2), "Medicine");
    // The first of two equal names stays bare and the later one gets its path added.
    EXPECT_EQ(titles.Title(3), "Medicine (/home/ann/old/Medicine.qdt)");
    EXPECT_EQ(titles.Path(3), "/home/ann/old/Medicine.qdt");
    EXPECT_EQ(titles.Title(4), "PubMed Search");
    // Paths are compared without case. The result is a position in the sorted list, or -1 for a
    // path that isn't there.
    EXPECT_EQ(titles.FindPath("/DATA/REFS/medicine.qdt"), 2);
    EXPECT_EQ(titles.FindPath("/data/refs/Other.qdt"), -1);
}

TEST(InsertTermMemory, TheCallersOwnSourceIsStoredEmpty)
{
    test::ScopedConfigDir config;
    const std::string own = "/data/Own.qdt";
    InsertTermMemory first = ReadInsertTermMemory("Database Search", "Term", own, "Authors");
    // Nothing is stored yet, so the caller's own path and the default type come back.
    EXPECT_EQ(first.source, own);
    EXPECT_EQ(first.type, "Authors");

    WriteInsertTermMemory("Database Search", "Term", own, {"/data/Other.qdt", "Journals"});
    const InsertTermMemory other = ReadInsertTermMemory("Database Search", "Term", own, "Authors");
    EXPECT_EQ(other.source, "/data/Other.qdt");
    EXPECT_EQ(other.type, "Journals");

    // Back on its own database (any case): the next window starts on its own database.
    WriteInsertTermMemory("Database Search", "Term", own, {"/DATA/own.qdt", "Titles"});
    // The own path was stored as empty, so reading it with another own path yields that other path
    // and not "/data/Own.qdt".
    EXPECT_EQ(ReadInsertTermMemory("Database Search", "Term", "/data/Next.qdt", "Authors").source,
              "/data/Next.qdt");
}

TEST(InsertTermMemory, SavedPlacementsMustStayOnTheDesktop)
{
    // The rectangles give left, top, right and bottom. On a desktop 1024 high, a top at 1015
    // leaves 9 pixels visible, which is too few to use.
    const struct {
        PlacementRect rect;
        bool used;
    } cases[] = {
        {{100, 100, 500, 400}, true},
        {{100, 1015, 500, 1300}, false}, // top within 10 pixels of the bottom
        {{100, -5, 500, 300}, false},    // above the desktop
        {{-395, 100, 5, 400}, false},    // right edge 5 pixels in
        {{-380, 100, 20, 400}, true},    // right edge 20 pixels in
        {{1275, 100, 1600, 400}, false}, // left edge within 10 pixels of the right
        {{2000, 100, 2400, 400}, false}, // on a monitor that is gone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.left);
        EXPECT_EQ(IsPlacementOnDesktop(c.rect, 1280, 1024), c.used);
    }
}

} // namespace
} // namespace qx
