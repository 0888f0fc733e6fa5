// The saved-expression list and its file.
#include "app/search/saved_expression_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Gives each test its own directory and reads and writes the file as raw bytes, so the format is
// checked without relying on the list class. `file` is built from `dir`, so `dir` must stay
// declared before it.
struct SavedExpressions : ::testing::Test {
    std::vector<uint8_t> FileBytes()
    {
        // A file that cannot be opened gives an empty vector, not an error.
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> Names(const SavedExpressionList& list)
    {
        std::vector<std::string> names;
        list.GetNames(names, list.GetCount());
        return names;
    }

    test::TempDir dir;
    std::filesystem::path file = dir.File("SrchExpr");
    ScriptedPrompt prompt;
};

TEST_F(SavedExpressions, FileLayoutRoundTrips)
{
    SavedExpressionList list("SrchExpr", file);
    list.AddText("long", std::string(300, 'x'));
    list.AddText("Smith", "auth = smith");
    // A two-byte count, low byte first, is followed by the entries, each a length and bytes for
    // the name and then for the text. "Smith" was added last and is written first; "auth = smith"
    // is 12 bytes long.
    std::vector<uint8_t> expected = {0x02, 0x00, 5, 'S', 'm', 'i', 't', 'h', 12};
    for (char c : std::string("auth = smith"))
        expected.push_back(static_cast<uint8_t>(c));
    // A length of 300 does not fit in one byte, so 0xFF announces a two-byte length: 300 is
    // 0x012C, stored as 0x2C, 0x01.
    expected.insert(expected.end(), {4, 'l', 'o', 'n', 'g', 0xFF, 0x2C, 0x01});
    expected.insert(expected.end(), 300, 'x');
    // No save was asked for: AddText writes the file itself.
    EXPECT_EQ(FileBytes(), expected);

    SavedExpressionList again("SrchExpr", file);
    again.Load();
    EXPECT_TRUE(again.IsLoaded());
    EXPECT_EQ(Names(again), (std::vector<std::string>{"Smith", "long"}));
    std::string text;
    EXPECT_TRUE(again.TakeText("LONG", text));
    EXPECT_EQ(text, std::string(300, 'x'));
}

TEST_F(SavedExpressions, MostRecentFirstAndNamesIgnoreCase)
{
    SavedExpressionList list("SrchExpr", file);
    for (const char* name : {"a", "b", "c", "d", "e"})
        list.AddText(name, name);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    std::string text;
    // Taking a text moves its entry to the front, and "B" finds "b" without changing how the name
    // is spelled.
    list.TakeText("B", text);
    EXPECT_EQ(list.GetName(0), "b");
    // Adding a name that differs only in case replaces the entry, takes the new spelling and moves
    // it to the front, so the list stays at five.
    list.AddText("C", "new");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"C", "b", "e", "d", "a"}));
    list.Remove("d");
    list.Remove("a");
    // A rename keeps the entry's place; it does not count as a use.
    list.Rename("e", "E2");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"C", "b", "E2"}));
    EXPECT_EQ(list.GetName(7), "");
    EXPECT_FALSE(list.TakeText("zz", text));
    // The most recent order of a take reaches the file with the next change only.
    SavedExpressionList reread("SrchExpr", file);
    reread.Load();
    EXPECT_EQ(Names(reread), (std::vector<std::string>{"C", "b", "E2"}));
}

TEST_F(SavedExpressions, ASecondLoadDoesNotDuplicate)
{
    SavedExpressionList list("SrchExpr", file);
    list.Load(); // no file yet: not loaded
    EXPECT_FALSE(list.IsLoaded());
    list.AddText("x", "auth = x");
    // By now the file holds "x" as well as the list, so a load that appended what it read would
    // give two or three entries.
    list.Load(); // another window opening
    list.Load();
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(SavedExpressions, DamagedFileKeepsWhatReadsAndIsCopiedAside)
{
    std::vector<uint8_t> bytes = SavedExpressionList::WriteEntries({{"one", "1"}, {"two", "2"}});
    // The second entry ends in its text length, 1, and the text "2". Both are cut, so its name is
    // whole but its text is missing.
    bytes.resize(bytes.size() - 2); // the second entry is cut short
    bytes[0] = 0xFF;                // and the count claims more than the file holds
    bytes[1] = 0x00;
    WriteFile(bytes);
    SavedExpressionList list("SrchExpr", file);
    list.Load();
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_EQ(Names(list), std::vector<std::string>{"one"});
    // The damage is reported once, and the entry that could be read remains usable.
    EXPECT_EQ(prompt.Shown().size(), 1u);
    // This change rewrites the file, so from here on the damaged bytes exist only in the ".bad"
    // copy, which must match them exactly.
    list.AddText("three", "3");
    std::filesystem::path aside = file;
    aside += ".bad";
    ASSERT_TRUE(std::filesystem::exists(aside));
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);

    // A huge count or length is refused before anything is allocated for it.
    WriteFile({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    std::vector<SavedExpressionEntry> entries;
    // ReadEntries is called directly because it throws, whereas Load above met damage and returned
    // normally with a message.
    EXPECT_THROW(SavedExpressionList::ReadEntries(FileBytes(), entries), CArchiveException);
}

TEST_F(SavedExpressions, AFailedSaveLeavesTheOldFile)
{
    SavedExpressionList list("SrchExpr", file);
    list.AddText("kept", "auth = x");
    const std::vector<uint8_t> before = FileBytes();
    std::filesystem::path blocker = file;
    blocker += ".qxtmp";
    // A save writes to a temporary file beside the real one first. A directory with that name
    // makes this step fail before the old file is touched.
    std::filesystem::create_directory(blocker); // the temporary file cannot be made
    list.AddText("lost", "auth = y");
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(list.GetCount(), 2); // the list in memory keeps the change
}

} // namespace
} // namespace qx
