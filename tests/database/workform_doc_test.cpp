/*
 * Checks how workform documents are written to and read from their files, and how saving affects
 * their ids and the process-wide workform list. Header, AppendString and MemoFile put together
 * file images byte by byte without the document's own writing code, so the tests can feed them to
 * OpenFile or compare them with what DoSave wrote. The list outlives each test, which is why ids
 * must not be reused carelessly. The last tests write the built-in workforms to disk and hold them
 * against their table.
 */
#include "database/fields/workform_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "database/fields/built_in_workforms.h"
#include "database/fields/workform_list.h"
#include "tests/database/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;

// A document on the stack: the test closes it, nothing deletes it.
struct Workform {
    CWorkformDoc doc;
    // With auto-delete on, closing would delete a document that is a member of this struct and not
    // a heap object of its own.
    Workform() { doc.m_bAutoDelete = false; }
    ~Workform() { doc.OnCloseDocument(); }
};

// The version fills the last two of the 16 bytes, low byte first: 0x0300 is stored as 00 03.
Bytes Header(uint16_t version)
{
    return {0xB4,
            0xF4,
            0x5C,
            0x00,
            0x0C,
            0xC1,
            0x9A,
            0x00,
            0xFF,
            0xFF,
            0xFF,
            0xFF,
            0x04,
            0x80,
            static_cast<uint8_t>(version),
            static_cast<uint8_t>(version >> 8)};
}

// Strings are stored as one length byte and then the characters, with no terminator: "Memo" is 04
// followed by four letters, and an empty string is a single 0. One length byte limits the text to
// 255 bytes.
void AppendString(Bytes& bytes, const std::string& text)
{
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The file of a workform "Memo", comment "c", fields 1 and 9, labels "L1".."L45". Each test
// takes its own id: the process-wide list remembers which file published an id.
Bytes MemoFile(uint16_t version, uint16_t id = 0x1234)
{
    Bytes bytes = Header(version);
    AppendString(bytes, "Memo");
    AppendString(bytes, "c");
    // The id goes low byte first, 0x1234 as 34 12. The field set follows in six bytes, with field
    // n at bit n % 8 of byte n / 8: field 1 is bit 1 of byte 0 and field 9 is bit 1 of byte 1, so
    // both bytes are 0x02.
    bytes.insert(bytes.end(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0x02, 0x02,
                               0x00, 0x00, 0x00, 0x00});
    // A label is written for each field number, whether or not the field is in the set, so the
    // reader can count on a fixed number of strings.
    for (int n = 1; n <= kWorkformFieldCount; ++n)
        AppendString(bytes, "L" + std::to_string(n));
    return bytes;
}

TEST(WorkformFileTest, NewWorkformWritesTheDocumentedBytes)
{
    test::TempDir dir;
    Workform w;
    ASSERT_TRUE(w.doc.OnNewDocument());
    EXPECT_EQ(w.doc.GetTitleString(), kUntitledWorkformName);
    EXPECT_EQ(w.doc.m_fieldSet.Count(), 19);
    EXPECT_EQ(w.doc.m_labels[44], "Keywords");
    const int16_t id = w.doc.m_workformId;
    EXPECT_GE(id, 0);
    // A new id may coincide with a listed workform only if that entry has a file path.
    EXPECT_FALSE(TheWorkformList().Exists(id) &&
                 TheWorkformList().FindById(id)->GetFilePath().empty());

    ASSERT_TRUE(w.doc.DoSave(dir.File("new.qwf")));
    EXPECT_EQ(w.doc.m_workformId, id); // never saved before: keeps the id it was made with
    Bytes expected = Header(0x0300);
    AppendString(expected, kUntitledWorkformName);
    AppendString(expected, "");
    // The set bits of the six field bytes number 7 + 2 + 2 + 2 + 1 + 5 = 19, the count checked
    // above.
    expected.insert(expected.end(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0xFE,
                                     0x03, 0x50, 0x03, 0x80, 0x3D});
    for (std::string_view name : BuiltInFieldNames)
        AppendString(expected, std::string(name));
    EXPECT_EQ(test::ReadBytes(dir.File("new.qwf")), expected);
}

TEST(WorkformFileTest, ReadsEveryVersionUpToItsOwnAndRefusesOthers)
{
    test::TempDir dir;
    struct Case {
        const char* what;
        Bytes bytes;
        bool opens;
    };
    Bytes truncated = MemoFile(0x0300);
    // The last label, "L45", takes a length byte and three characters; dropping two bytes leaves a
    // length of 3 with one character behind it.
    truncated.resize(truncated.size() - 2);
    Bytes otherKind = MemoFile(0x0300);
    otherKind[12] = 0x05;
    // Versions up to 0x0300 open, and 0x0301 is already refused although it is only one higher.
    const Case cases[] = {
        {"current", MemoFile(0x0300), true},
        {"earlier", MemoFile(0x0200), true},
        {"newer", MemoFile(0x0301), false},
        {"other kind", otherKind, false},
        {"ends inside the last label", truncated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(dir.File("memo.qwf"), c.bytes);
        Workform w;
        ASSERT_EQ(w.doc.OpenFile(dir.File("memo.qwf"), kOpenReadOnly), c.opens);
        // Leaving the pass early still runs the destructor, so a document that failed to open is
        // closed as well.
        if (!c.opens)
            continue;
        EXPECT_EQ(w.doc.GetTitleString(), "Memo");
        EXPECT_EQ(w.doc.GetCommentString(), "c");
        EXPECT_EQ(w.doc.m_workformId, 0x1234);
        EXPECT_TRUE(w.doc.m_fieldSet.Contains(1) && w.doc.m_fieldSet.Contains(9));
        EXPECT_EQ(w.doc.m_fieldSet.Count(), 2);
        EXPECT_EQ(w.doc.m_labels[1], "L2"); // labels outside the set are kept
        EXPECT_EQ(w.doc.m_labels[44], "L45");
    }
}

TEST(WorkformFileTest, SavingAgainGivesTheSameBytes)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("memo.qwf"), MemoFile(0x0300, 0x1235));
    {
        // The inner scope closes the document before the file is compared.
        Workform w;
        ASSERT_TRUE(w.doc.OpenFile(dir.File("memo.qwf"), 0));
        ASSERT_TRUE(w.doc.DoSave(dir.File("memo.qwf")));
        EXPECT_EQ(w.doc.m_workformId, 0x1235);
    }
    EXPECT_EQ(test::ReadBytes(dir.File("memo.qwf")), MemoFile(0x0300, 0x1235));
}

TEST(WorkformFileTest, SaveAsRenumbersOnlyAnotherFile)
{
    test::TempDir dir;
    // The directory has to exist for the path through "sub" and ".." to resolve to the original
    // file.
    std::filesystem::create_directory(dir.File("sub"));
    test::WriteBytes(dir.File("own.qwf"), MemoFile(0x0300, 0x1236));
    Workform w;
    ASSERT_TRUE(w.doc.OpenFile(dir.File("own.qwf"), 0));

    // The same file under another spelling is not a copy.
    ASSERT_TRUE(w.doc.DoSave(dir.File("sub") / ".." / "own.qwf"));
    EXPECT_EQ(w.doc.m_workformId, 0x1236);
    std::filesystem::create_symlink(dir.File("own.qwf"), dir.File("link.qwf"));
    EXPECT_TRUE(IsSameFilePath(dir.File("link.qwf"), dir.File("own.qwf")));
    // Nothing has been saved as copy.qwf yet, so this also covers a path with no file behind it.
    EXPECT_FALSE(IsSameFilePath(dir.File("own.qwf"), dir.File("copy.qwf")));

    // A failed Save As keeps the id, so the next Save does not renumber the original file.
    ASSERT_FALSE(w.doc.DoSave(dir.File("missing") / "copy.qwf"));
    EXPECT_EQ(w.doc.m_workformId, 0x1236);

    // This target really is another file, so the document gets a new id; the original stays listed
    // under 0x1236 and the copy is listed with its absolute path.
    ASSERT_TRUE(w.doc.DoSave(dir.File("copy.qwf")));
    EXPECT_NE(w.doc.m_workformId, 0x1236);
    EXPECT_TRUE(TheWorkformList().Exists(0x1236));
    EXPECT_EQ(TheWorkformList().FindById(w.doc.m_workformId)->GetFilePath(),
              std::filesystem::absolute(dir.File("copy.qwf")).string());
}

TEST(WorkformFileTest, NewIdsSkipOpenUnsavedDocuments)
{
    // Seeded with the same value, a second list would repeat the ids: the open documents
    // keep each other's ids out whatever the generator draws.
    std::vector<std::unique_ptr<Workform>> open;
    std::set<int16_t> ids;
    for (int i = 0; i < 50; ++i) {
        // Documents stay open until the vector is destroyed, so the 50th id is drawn while 49
        // others are in use.
        open.push_back(std::make_unique<Workform>());
        ASSERT_TRUE(open.back()->doc.OnNewDocument());
        EXPECT_TRUE(ids.insert(open.back()->doc.m_workformId).second);
    }
}

TEST(WorkformFileTest, LongTitleIsKeptInTheFileAndCutInTheList)
{
    test::TempDir dir;
    const std::string title(60, 'x');
    {
        Workform w;
        ASSERT_TRUE(w.doc.OnNewDocument());
        w.doc.SetTitleString(title);
        ASSERT_TRUE(w.doc.DoSave(dir.File("long.qwf")));
        // The list keeps 31 of the 60 characters. Reading the file again below shows that the cut
        // did not reach the saved title.
        EXPECT_EQ(std::string(TheWorkformList().GetName(w.doc.m_workformId)), title.substr(0, 31));
    }
    Workform again;
    ASSERT_TRUE(again.doc.OpenFile(dir.File("long.qwf"), kOpenReadOnly));
    EXPECT_EQ(again.doc.GetTitleString(), title);
}

TEST(BuiltInWorkformsTest, ShippedFilesReadBackAsTheirTable)
{
    test::TempDir dir;
    ASSERT_TRUE(WriteBuiltInWorkforms(dir.Path()));
    const auto table = BuiltInWorkforms();
    ASSERT_EQ(table.size(), 20u);
    for (size_t i = 0; i < table.size(); ++i) {
        const BuiltInWorkform& expected = table[i];
        SCOPED_TRACE(expected.name);
        // A workform's id equals its position in the table; the next test relies on this when it
        // uses ids as indexes.
        EXPECT_EQ(expected.id, static_cast<int16_t>(i));
        Workform w;
        ASSERT_TRUE(w.doc.OpenFile(dir.Path() / expected.fileName, kOpenReadOnly));
        EXPECT_EQ(w.doc.GetTitleString(), expected.name);
        EXPECT_EQ(w.doc.m_workformId, expected.id);
        EXPECT_EQ(w.doc.m_fieldSet.Count(), static_cast<int>(expected.fields.size()));
        EXPECT_EQ(w.doc.m_labels, BuiltInWorkformLabels(expected));
        for (const auto& [n, label] : expected.fields)
            EXPECT_TRUE(w.doc.m_fieldSet.Contains(n)) << n;
        EXPECT_TRUE(w.doc.m_fieldSet.Contains(12)); // every one has the reprint row

        // Written by the program and saved again unchanged: byte for byte the same.
        ASSERT_TRUE(w.doc.SaveWorkform(dir.File("again.qwf"), false));
        // The id is part of the file, so equal bytes also show that SaveWorkform, called this way,
        // did not renumber the workform for the new path.
        EXPECT_EQ(test::ReadBytes(dir.File("again.qwf")),
                  test::ReadBytes(dir.Path() / expected.fileName));
    }
}

TEST(BuiltInWorkformsTest, KeepTheNamesTheRestOfTheProgramLooksFor)
{
    const auto table = BuiltInWorkforms();
    const std::pair<int16_t, const char*> names[] = {
        {0, "Journal, Article"},    {1, "Book, Whole"},     {2, "Journal, Long Form"},
        {3, "Journal, Short Form"}, {4, "Book, Long Form"}, {5, "Book, Short Form"},
        {6, "Book, Chapter"},       {7, "Journal, Whole"},  {8, "Letter (Correspondence)"}};
    for (auto [id, name] : names)
        EXPECT_EQ(table[id].name, name);
    std::set<std::string_view> files;
    for (const BuiltInWorkform& workform : table) {
        // One place of the name size stays free, so the longest name allowed is kWorkformNameSize
        // - 1 characters.
        EXPECT_LE(workform.name.size(), kWorkformNameSize - 1);
        // The built-in files are written to one directory, where two with the same name would
        // overwrite each other.
        EXPECT_TRUE(files.insert(workform.fileName).second) << workform.fileName;
    }
    // The journal-title fields the bibliography styles rely on.
    auto uses = [&](int16_t id, int n) {
        return std::any_of(table[id].fields.begin(), table[id].fields.end(),
                           [n](const auto& field) { return field.first == n; });
    };
    // The journal article keeps its title in field 10 and must not use 9, while the book chapter
    // needs both 9 and 4.
    EXPECT_TRUE(uses(0, 10) && !uses(0, 9));
    EXPECT_TRUE(uses(6, 9) && uses(6, 4));
}

} // namespace
} // namespace qx
