// The list documents over their files: open, import with its questions, export, and the
// recent journal lists.
#include "editing/lists/list_documents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// A document on the stack: the test closes it, nothing deletes it.
template <class Doc> struct List {
    Doc doc;
    List() { doc.m_bAutoDelete = false; }
    ~List() { doc.OnCloseDocument(); }
};

class ListDocumentsTest : public ::testing::Test {
protected:
    void WriteText(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the \r\n pairs as given. The temporary stream closes at the end of the
        // statement, so the text is in the file before an import reads it.
        std::ofstream(dir.File(name), std::ios::binary) << text;
    }
    std::string ReadText(const std::string& name)
    {
        std::ifstream in(dir.File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Lists are locals of the test bodies, so they close before the fixture removes this
    // directory.
    test::TempDir dir;
    ScriptedPrompt prompt;
};

TEST_F(ListDocumentsTest, JournalListImportsLooksUpAndExports)
{
    // Three line forms: two columns, three columns, and a braced one. The last gives "Cell" with
    // "Cell Press", and the text after the brace is dropped, as the export below shows.
    WriteText("journals.txt", "Journal of Physiology\tJ Physiol\r\nNature\tNat\tweekly\r\n"
                              "Cell{Cell Press} extra\r\n");
    List<CJournalListDoc> list;
    ASSERT_TRUE(list.doc.OpenFile(dir.File("j.qjl"), kOpenCreateIfMissing));
    // Queued before the call because the import asks its question while it runs. No lets it
    // continue; Cancel would end it.
    prompt.Answer({IDNO});
    EXPECT_TRUE(list.doc.ImportTextFile(dir.File("journals.txt")));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].Buttons(), MB_YESNOCANCEL);
    EXPECT_EQ(list.doc.GetListFile().EntryCount(), 3u);

    CStyledString out;
    // The lookup ignores case and a leading "the".
    list.doc.GetListFile().LookupListEntry("the journal of physiology", out);
    EXPECT_EQ(out.GetText(), "J Physiol");

    ASSERT_TRUE(list.doc.ExportList(dir.File("out.txt")));
    // Entries come out in key order, not in the order of import, and an empty third column still
    // gets its tab.
    EXPECT_EQ(
        ReadText("out.txt"),
        "Cell\tCell Press\t\r\nJournal of Physiology\tJ Physiol\t\r\nNature\tNat\tweekly\r\n");
}

TEST_F(ListDocumentsTest, ImportEndsAtCancelAndReportsAnUnreadableFile)
{
    WriteText("terms.txt", "alpha\nbeta\n");
    List<CTermListDoc> list;
    ASSERT_TRUE(list.doc.OpenFile(dir.File("t.qjl"), kOpenCreateIfMissing));
    // Cancel at the question ends the import before any entry is added.
    prompt.Answer({IDCANCEL});
    EXPECT_FALSE(list.doc.ImportTextFile(dir.File("terms.txt")));
    EXPECT_EQ(list.doc.GetListFile().EntryCount(), 0u);

    // A file that cannot be read: reported once, the list unchanged.
    prompt.Clear();
    prompt.Answer({IDNO});
    EXPECT_FALSE(list.doc.ImportTextFile(dir.File("missing.txt")));
    // The import question comes first, even for a missing file, and the error report is the second
    // prompt.
    EXPECT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(list.doc.GetListFile().EntryCount(), 0u);
}

TEST_F(ListDocumentsTest, ReopenedListsKeepTheirEntriesAndReadOnlyListsRefuseImport)
{
    {
        WriteText("terms.txt", "alpha\tfirst letter\nbeta\n");
        List<CTermListDoc> list;
        ASSERT_TRUE(list.doc.OpenFile(dir.File("t.qjl"), kOpenCreateIfMissing));
        EXPECT_TRUE(list.doc.CanImportTextFile());
        prompt.Answer({IDNO});
        list.doc.ImportTextFile(dir.File("terms.txt"));
    }
    // The first list closed at the end of its block, so the entries read here come from the file.
    List<CTermListDoc> list;
    ASSERT_TRUE(list.doc.OpenFile(dir.File("t.qjl"), kOpenReadOnly));
    EXPECT_FALSE(list.doc.CanImportTextFile());
    ListEntry entry;
    ASSERT_TRUE(list.doc.GetListFile().ReadListEntryAt(entry, 0));
    EXPECT_EQ(entry.first.GetText(), "alpha");
    EXPECT_EQ(entry.second.GetText(), "first letter");
    EXPECT_FALSE(list.doc.IsJournalList());

    // A term list is not a journal list.
    List<CJournalListDoc> journal;
    EXPECT_FALSE(journal.doc.OpenFile(dir.File("t.qjl"), kOpenReadOnly));
}

TEST_F(ListDocumentsTest, OpenedJournalListsGoToTheRecentJournalLists)
{
    std::vector<std::filesystem::path> recent;
    // The handler takes the place of the recent lists and records each path it is given.
    RecentJournalListSlot().Install(
        [&](const std::filesystem::path& path) { recent.push_back(path); });
    {
        List<CJournalListDoc> list;
        // The second argument decides whether the path is reported, so "quiet.qjl" must not
        // arrive.
        list.doc.SetPathName(dir.File("j.qjl"), true);
        list.doc.SetPathName(dir.File("quiet.qjl"), false);
    }
    EXPECT_EQ(recent, std::vector<std::filesystem::path>{dir.File("j.qjl")});
}

} // namespace
} // namespace qx
