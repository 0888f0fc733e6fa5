/*
 * Checks workform definitions, the list that looks them up, and the document that saves them to
 * files and enters them in the shared list. Small helpers build definitions from a few labels and
 * pass them through an archive as plain bytes, so tests can compare a stored form byte by byte or
 * damage it before loading. List tests use their own seeded WorkformList, which makes drawn ids
 * repeatable. The document test at the end goes through TheWorkformList(), where its entries stay
 * after the document closes.
 */
#include "database/fields/workform_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/fields/workform_doc.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;

// Field numbers run from 1 while the array starts at 0, so {9, "Title"} fills slot 8. A number
// outside 1 to 45 would write outside the array. Fields left out read as "---" once the definition
// is built.
WorkformLabels LabelsFor(std::initializer_list<std::pair<int, const char*>> used)
{
    WorkformLabels labels;
    for (auto [n, label] : used)
        labels[n - 1] = label;
    return labels;
}

std::unique_ptr<WorkformDefinition> Definition(const char* name, int16_t id)
{
    return std::make_unique<WorkformDefinition>(name, id, LabelsFor({{1, "Author"}, {9, "Title"}}),
                                                "");
}

Bytes Store(WorkformDefinition& definition)
{
    return test::StoreToBytes(definition);
}
void Load(WorkformDefinition& definition, const Bytes& bytes)
{
    test::LoadFromBytes(definition, bytes);
}

// Joins the labels in field order as the getter returns them, unused ones included, to match the
// label part of the archive.
std::string LabelsBlock(const WorkformDefinition& definition)
{
    std::string block;
    for (int n = 1; n <= kWorkformFieldCount; ++n) {
        block += definition.GetFieldLabel(n);
        // Appending the char adds a real NUL that counts in size(); appending the literal "\0"
        // would add nothing.
        block += '\0';
    }
    return block;
}

TEST(WorkformDefinitionTest, BuiltFromFieldSetMarksOtherFieldsUnused)
{
    const FieldSet fields = FieldSet(1) | FieldSet(4) | FieldSet(10);
    WorkformLabels labels;
    for (auto& label : labels)
        label = "Label";
    labels[3] = ""; // an empty label of a used field stays empty and used
    const WorkformDefinition definition("Journal, Article", 0, fields, labels, "/wf/ja.qwf");

    // Room for all 45 field numbers and the 0 that ends the list.
    uint8_t used[46];
    definition.GetUsedFields(used);
    EXPECT_EQ(Bytes(used, used + 4), (Bytes{1, 4, 10, 0}));
    EXPECT_STREQ(definition.GetFieldLabel(2), "---");
    EXPECT_STREQ(definition.GetFieldLabel(4), "");
    EXPECT_TRUE(definition.IsFieldUsed(4));
    EXPECT_STREQ(definition.GetFieldLabel(10), "Label");
    // 0 and 46 lie just outside the field range and give an empty label, not the "---" of an
    // unused field.
    EXPECT_STREQ(definition.GetFieldLabel(0), "");
    EXPECT_STREQ(definition.GetFieldLabel(46), "");
    FieldSet back;
    EXPECT_EQ(definition.GetFieldSet(back).Count(), 3);
    EXPECT_EQ((back ^ fields).Count(), 0);
}

TEST(WorkformDefinitionTest, BookArchivesToItsBytes)
{
    WorkformDefinition book("Book", 3, LabelsFor({{1, "Author"}, {9, "Title"}, {20, "Year"}}),
                            "/wf/book.qwf");
    const std::string labels = LabelsBlock(book);
    // 7 + 6 + 5 bytes for the used labels and 42 times 4 for the others make 186.
    EXPECT_EQ(labels.size(), 18u + 42u * 4u); // three labels and 42 "---" with their NULs

    // Low byte first: the id in two bytes, the name's length in two (5, counting its NUL), the
    // name, then the length of the label block in two. The labels therefore start at offset 2 + 2
    // + 5 + 2 = 11.
    Bytes expected = {0x03,
                      0x00,
                      0x05,
                      0x00,
                      'B',
                      'o',
                      'o',
                      'k',
                      0x00,
                      static_cast<uint8_t>(labels.size()),
                      static_cast<uint8_t>(labels.size() >> 8)};
    expected.insert(expected.end(), labels.begin(), labels.end());
    const Bytes stored = Store(book);
    EXPECT_EQ(stored, expected);

    WorkformDefinition loaded;
    Load(loaded, stored);
    EXPECT_EQ(loaded.GetId(), 3);
    EXPECT_STREQ(loaded.GetName(), "Book");
    EXPECT_STREQ(loaded.GetFieldLabel(20), "Year");
    EXPECT_FALSE(loaded.IsFieldUsed(21));
    // The path is not among the archived bytes, so a loaded definition has none even though the
    // stored one did.
    EXPECT_EQ(loaded.GetFilePath(), "");
}

TEST(WorkformDefinitionTest, DamagedArchivesRaiseEndOfFile)
{
    WorkformDefinition book("Book", 3, LabelsFor({{1, "Author"}}), "");
    const Bytes good = Store(book);

    // Announces 33 name bytes, one more than the longest kept name of 31 characters and its NUL.
    Bytes longName = {0x03, 0x00, 33, 0x00};
    longName.insert(longName.end(), 33, 'x');
    Bytes unterminatedName = good;
    // Offset 8 is the NUL after "Book": two bytes of id, two of length, four letters.
    unterminatedName[8] = 'x';
    Bytes shortLabels = good; // the block announces one label less than 45
    // Field 45 is unused, so the last label is "---" and its NUL, 4 bytes. The length is rewritten
    // to match the shorter block, which leaves the number of labels as the only thing wrong.
    const uint16_t size = static_cast<uint16_t>(good.size() - 11 - 4);
    shortLabels[9] = static_cast<uint8_t>(size);
    shortLabels[10] = static_cast<uint8_t>(size >> 8);
    shortLabels.resize(11 + size);
    const Bytes truncated(good.begin(), good.end() - 1);

    for (const Bytes& bytes : {longName, unterminatedName, shortLabels, truncated}) {
        // A fresh target for each case, so nothing from an earlier failed load can affect the
        // next.
        WorkformDefinition loaded;
        try {
            Load(loaded, bytes);
            ADD_FAILURE() << "loaded " << bytes.size() << " damaged bytes";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST(WorkformDefinitionTest, LongNameKeepsThirtyOneCharacters)
{
    WorkformDefinition definition(std::string(40, 'n'), 30, WorkformLabels{}, "");
    EXPECT_EQ(std::string(definition.GetName()), std::string(31, 'n'));
    WorkformDefinition loaded;
    Load(loaded, Store(definition));
    EXPECT_EQ(std::string(loaded.GetName()), std::string(31, 'n'));
}

TEST(WorkformListTest, LooksUpByIdNameAndLetter)
{
    WorkformList list(1);
    list.Add(Definition("Journal, Article", 0));
    list.Add(Definition("Book", 3));
    list.Add(Definition("U", 40));

    // Names are matched without regard to case.
    EXPECT_EQ(list.FindByName("journal, article")->GetId(), 0);
    EXPECT_EQ(list.FindById(3)->GetName(), std::string("Book"));
    // An unknown id yields the default definition instead of null, so the result can be used
    // directly; only Exists tells the two cases apart.
    const WorkformDefinition* none = list.FindById(1234);
    EXPECT_EQ(none, list.GetDefaultDefinition());
    EXPECT_STREQ(none->GetName(), "<Default>");
    EXPECT_EQ(none->GetId(), -1);
    EXPECT_STREQ(list.GetName(1234), "<Default>");
    EXPECT_STREQ(list.GetFieldLabel(1234, 10), "Journal Title");
    EXPECT_TRUE(list.IsFieldUsed(1234, 45));
    EXPECT_FALSE(list.IsFieldUsed(3, 2));
    EXPECT_TRUE(list.Exists(3));
    EXPECT_FALSE(list.Exists(1234));

    // A single letter stands for its place in the alphabet from 0, so "c" is 2 and "T" is 19. A
    // workform's own name comes first: "U" would be 20 as a letter, but the workform called "U"
    // gives 40. A longer text that matches no name gives -1.
    EXPECT_EQ(list.GetIdByNameOrLetter("c"), 2);
    EXPECT_EQ(list.GetIdByNameOrLetter("T"), 19);
    EXPECT_EQ(list.GetIdByNameOrLetter("U"), 40);
    EXPECT_EQ(list.GetIdByNameOrLetter("BOOK"), 3);
    EXPECT_EQ(list.GetIdByNameOrLetter("Thesis"), -1);
    EXPECT_FALSE(list.IsWorkformLetter("u"));
    EXPECT_FALSE(list.IsWorkformLetter("AB"));

    std::vector<std::string> names{"first"};
    // GetNames appends in the order of adding and leaves what the vector already held.
    EXPECT_EQ(list.GetNames(names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "Journal, Article", "Book", "U"}));
    EXPECT_EQ(list.GetIdAt(1), 3);
    EXPECT_STREQ(list.GetNameAt(2), "U");
}

TEST(WorkformListTest, AddKeepsTheFirstAndUpdateReplacesInPlace)
{
    WorkformList list(1);
    EXPECT_TRUE(list.Add(Definition("Journal, Article", 0)));
    EXPECT_TRUE(list.Add(Definition("Book", 3)));
    // Id 3 is taken, so Add returns false and "Book" stays.
    EXPECT_FALSE(list.Add(Definition("Other Book", 3)));
    // Id 0 is present and its entry is replaced at index 0; id 50 is not, so "Letter" goes to the
    // end.
    list.Update(Definition("Thesis", 0));
    list.Update(Definition("Letter", 50));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.GetNameAt(0), "Thesis");
    EXPECT_STREQ(list.GetNameAt(1), "Book");
    EXPECT_STREQ(list.GetNameAt(2), "Letter");
}

TEST(WorkformListTest, NewIdsAreFreshAndNeverReserved)
{
    WorkformList probe(7);
    const int16_t firstDraw = probe.NewWorkformId();

    WorkformList list(7); // same seed: its first draw is taken, so it must draw again
    list.Add(Definition("Taken", firstDraw));
    std::set<int16_t> seen;
    // The drawn ids are not added to the list, so the lack of repeats has to come from
    // NewWorkformId itself. The lower bound of 26 keeps new ids clear of 0 to 25, the places of
    // the letters A to Z.
    for (int i = 0; i < 2000; ++i) {
        const int16_t id = list.NewWorkformId();
        EXPECT_GE(id, 26);
        EXPECT_NE(id, firstDraw);
        EXPECT_NE(id, 17762);
        EXPECT_NE(id, 21426);
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
    }
}

TEST(WorkformListTest, JournalTitleRulesFollowTheFieldsInUse)
{
    WorkformList list(1);
    list.Add(
        std::make_unique<WorkformDefinition>("Journal", 0, LabelsFor({{1, "A"}, {10, "J"}}), ""));
    list.Add(std::make_unique<WorkformDefinition>("Both", 1, LabelsFor({{9, "T"}, {10, "J"}}), ""));
    list.Add(
        std::make_unique<WorkformDefinition>("Eight", 8, LabelsFor({{7, "A"}, {10, "J"}}), ""));
    list.Add(std::make_unique<WorkformDefinition>("Eight-like", 9, LabelsFor({{7, "A"}, {10, "J"}}),
                                                  ""));

    // The move applies when field 10 is in use and field 9 is not, which holds for "Journal" but
    // not for "Both".
    EXPECT_TRUE(list.NeedsField9To10Move(0));
    EXPECT_FALSE(list.NeedsField9To10Move(1));
    EXPECT_FALSE(list.NeedsField9To10Move(1234)); // "<Default>" uses both
    EXPECT_TRUE(list.NeedsField10Move(8));
    EXPECT_FALSE(list.NeedsField10Move(9)); // only workform 8
    EXPECT_FALSE(list.NeedsField10Move(0));
    EXPECT_EQ(list.GetField10MoveTarget(8), 7);
}

TEST(WorkformListTest, FieldPickerLinesNumberEveryField)
{
    const std::vector<std::string> lines = FieldPickerLines(DefaultWorkformDefinition());
    ASSERT_EQ(lines.size(), 45u);
    EXPECT_EQ(lines.front(), "(01) Author, Analytic");
    EXPECT_EQ(lines[9], "(10) Journal Title");
    EXPECT_EQ(lines.back(), "(45) Keywords");
}

TEST(WorkformDocTest, SaveUnderAnotherPathTakesNewIdAndUpdatesTheList)
{
    test::TempDir dir;
    CWorkformDoc doc;
    doc.m_bAutoDelete = false;
    doc.SetTitleString("Thesis");
    doc.m_workformId = 30000;
    // Fields 1 and 9 alone are in use, so the label given to field 2 below is dropped on saving
    // and reads "---" in the list.
    doc.m_fieldSet = FieldSet(1) | FieldSet(9);
    doc.m_labels[0] = "Author";
    doc.m_labels[8] = "Title";
    doc.m_labels[1] = "not used";
    ASSERT_TRUE(doc.DoSave(dir.File("thesis.qwf")));
    EXPECT_EQ(doc.m_workformId, 30000);
    const WorkformDefinition* added = TheWorkformList().FindById(30000);
    EXPECT_STREQ(added->GetName(), "Thesis");
    EXPECT_EQ(added->GetFilePath(), dir.File("thesis.qwf").string());
    EXPECT_STREQ(added->GetFieldLabel(2), "---");
    EXPECT_STREQ(added->GetFieldLabel(9), "Title");
    EXPECT_FALSE(TheWorkformList().AddFromDocument(doc)); // the id is taken

    doc.m_labels[8] = "Thesis Title";
    // Saving again to the same path keeps the id and replaces the list's entry, which is why the
    // definition is looked up afresh instead of through the earlier pointer.
    ASSERT_TRUE(doc.DoSave(dir.File("thesis.qwf")));
    EXPECT_EQ(doc.m_workformId, 30000);
    EXPECT_STREQ(TheWorkformList().GetFieldLabel(30000, 9), "Thesis Title");

    // A different path makes a separate workform: the document takes a new id and the entry for
    // 30000 remains.
    ASSERT_TRUE(doc.DoSave(dir.File("copy.qwf")));
    EXPECT_NE(doc.m_workformId, 30000);
    EXPECT_EQ(TheWorkformList().FindById(doc.m_workformId)->GetFilePath(),
              dir.File("copy.qwf").string());
    EXPECT_TRUE(TheWorkformList().Exists(30000));
    doc.OnCloseDocument();
}

} // namespace
} // namespace qx
