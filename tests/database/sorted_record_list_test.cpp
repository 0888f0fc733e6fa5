/*
 * Tests the sorted list that keeps one B-tree item per record, from the bytes of an item up to
 * whole lists. Records go into a fake database first, then Build makes their items under a chosen
 * spec and Order reads the record numbers back in tree order. Other tests cover the key parts by
 * themselves, adding, updating and removing with their error reports, the stored form, and
 * temporary lists that own a file and end with their last reference.
 */
#include "database/index/sorted_record_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/index/sort_key_parts.h"
#include "database/index/temp_file_sorted_record_list.h"
#include "database/record.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "tests/database/fake_sorted_list_database.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::FakeSortedListDatabase;

// Texts for one record; an empty id stands for the record's own number.
struct Fields {
    std::string id;
    std::string author;
    std::string title;
    std::string date;
};

// One list serves a whole test and may be built several times. The destructor detaches it from db
// before either is destroyed.
class SortedRecordListTest : public ::testing::Test {
protected:
    SortedRecordListTest() : db(dir.File("test.qdx")) {}
    ~SortedRecordListTest() override { list.Attach(nullptr, nullptr); }

    void Store(int32_t number, const Fields& f)
    {
        DBRecord record;
        record.SetRecordIdText(f.id.empty() ? std::to_string(number) : f.id);
        // The codes 1, 4 and 20 are the record fields from which the author, title and date keys
        // are made.
        record.SetField(1, CStyledString(f.author));
        record.SetField(4, CStyledString(f.title));
        record.SetField(20, CStyledString(f.date));
        db.Put(record, number);
    }
    // Reads a new copy each time, so a test can change one without touching what the database
    // holds.
    std::unique_ptr<DBRecord> Load(int32_t number)
    {
        auto record = std::make_unique<DBRecord>();
        EXPECT_TRUE(db.ReadRecord(*record, number));
        return record;
    }
    // A list of every stored record under `keys` (code, ascending) and options.
    void Build(std::vector<SortSpecKey> keys, int emptyFirst = 1)
    {
        list.Attach(&db.GetKeyFile(), &db);
        // Drops the keys and options of an earlier build, but not its items. A test that builds
        // again calls RemoveAll first, or the old items would remain under a different order.
        list.Spec() = SortSpec();
        for (const SortSpecKey& key : keys)
            list.Spec().AddKey(key);
        list.Spec().emptyFirst = emptyFirst;
        const RecordSet& all = db.GetAllRecords();
        // NextMember answers the member after its argument, so -1 starts the walk and a negative
        // answer ends it.
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
            list.AddRecord(*Load(n));
    }
    // Takes the record numbers from the items themselves, so it shows the order in the tree
    // without reading a record.
    std::vector<int32_t> Order()
    {
        std::vector<int32_t> numbers;
        BTreeCursor cursor(&list);
        for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext())
            numbers.push_back(SortedRecordList::ItemRecordNumber(cursor.GetKey()));
        return numbers;
    }

    test::TempDir dir;
    FakeSortedListDatabase db;
    SortedRecordList list;
    // Collects the messages that the list shows, so that tests can count them and read their text.
    ScriptedPrompt prompt;
};

TEST_F(SortedRecordListTest, ItemBytesOfADigitsOnlyRecordId)
{
    Store(3, {"7", "", "", ""});
    list.Attach(&db.GetKeyFile(), &db);
    list.Spec().AddKey({kSortKeyRecordId, 1});
    const SortItem item = list.MakeRecordKey(*Load(3));
    // The first byte counts the bytes after it: twenty digits, a zero and four bytes of record
    // number, lowest byte first, make 25.
    std::vector<uint8_t> expected{25};
    for (char c : std::string("00000000000000000007"))
        expected.push_back(static_cast<uint8_t>(c));
    expected.insert(expected.end(), {0, 3, 0, 0, 0});
    EXPECT_EQ(item, expected);
}

TEST(SortKeyPartsTest, DateParts)
{
    const CLanguageSort sort(kSortLanguageGeneral);
    const StopWordList none;
    struct Case {
        const char* text;
        bool yearOnly;
        const char* part;
    };
    // The first four digits are the year in hex with the top bit set: 1990 is 07C6 and becomes
    // 87C6. The next two are the month, 05 for May, or 00 when there is none or yearOnly is set. A
    // range gives two such groups, one for each year.
    for (const Case& c :
         {Case{"1990", false, "87C60000"}, Case{"1990-1995", false, "87C6000087CB0000"},
          Case{"May 1990", true, "87C60000"}, Case{"May 1990", false, "87C60500"}}) {
        SortKeyContext context{sort, none, none};
        context.yearOnly = c.yearOnly;
        EXPECT_EQ(MakeDateSortPart(CStyledString(c.text), kSortItemPartRoom, context), c.part)
            << c.text;
    }
    // No year: sorted as a title.
    const SortKeyContext context{sort, none, none};
    EXPECT_EQ(MakeDateSortPart(CStyledString("undated"), 123, context),
              MakeTitleSortPart(CStyledString("undated"), 123, context));
}

TEST_F(SortedRecordListTest, DigitOnlyRecordIdsSortAsNumbersBeforeOtherIds)
{
    Store(1, {"9a", "", "", ""});
    Store(2, {"10", "", "", ""});
    Store(3, {"7", "", "", ""});
    Build({{kSortKeyRecordId, 1}});
    // As text "10" would come before "7"; as numbers 7 comes first, and "9a" follows because it is
    // not all digits.
    EXPECT_EQ(Order(), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(SortedRecordListTest, EqualKeysGoByRecordNumberInEitherDirection)
{
    Store(5, {"", "Smith, J.", "Cells", "1990"});
    Store(2, {"", "Smith, J.", "Cells", "1990"});
    Store(9, {"", "Adams, K.", "Cells", "1990"});
    Build({{kSortKeyAuthor, 1}, {kSortKeyTitle, 1}, {kSortKeyDate, 1}});
    EXPECT_EQ(Order(), (std::vector<int32_t>{9, 2, 5}));
    list.RemoveAll();
    Build({{kSortKeyAuthor, 0}, {kSortKeyTitle, 0}, {kSortKeyDate, 0}});
    // Descending keys put Smith before Adams, but the two equal Smith records still go 2 then 5.
    // The record number is compared upwards whatever the direction of the keys.
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 5, 9}));
}

TEST_F(SortedRecordListTest, EmptyPartsFirstOrLastInBothDirections)
{
    Store(1, {"", "Baker, A.", "", ""});
    Store(2, {"", "", "", ""});
    Store(3, {"", "Adams, K.", "", ""});
    struct Case {
        int ascending;
        int emptyFirst;
        std::vector<int32_t> order;
    };
    // Record 2 has no author. Its place depends on emptyFirst alone, while ascending just swaps
    // Adams (3) and Baker (1).
    for (const Case& c : {Case{1, 1, {2, 3, 1}}, Case{0, 1, {2, 1, 3}}, Case{1, 0, {3, 1, 2}},
                          Case{0, 0, {1, 3, 2}}}) {
        list.RemoveAll();
        Build({{kSortKeyAuthor, c.ascending}}, c.emptyFirst);
        EXPECT_EQ(Order(), c.order) << c.ascending << c.emptyFirst;
    }
}

TEST_F(SortedRecordListTest, AuthorOptionsAndStopWordTitles)
{
    // First author only: the second author no longer decides.
    Store(1, {"", "Smith, J.\rYoung, B.", "", ""});
    // A carriage return separates the authors. With both names in the key, Adams sorts before
    // Young and record 2 comes first.
    Store(2, {"", "Smith, J.\rAdams, C.", "", ""});
    Build({{kSortKeyAuthor, 1}});
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1}));
    // The list is emptied before the option changes, so that its items are all made under the same
    // spec.
    list.RemoveAll();
    list.Spec().firstAuthorOnly = 1;
    for (int32_t n : {1, 2})
        list.AddRecord(*Load(n));
    // The keys are now equal, so the lower record number goes first.
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2}));

    // Last name only: "Smith, J." keys as "Smith".
    const CLanguageSort& sort = db.GetLanguageSort();
    SortKeyContext context{sort, db.GetAuthorStopList(), db.GetGenericStopList()};
    context.lastNameOnly = true;
    EXPECT_EQ(MakeAuthorSortPart(CStyledString("Smith, J."), 123, context),
              MakeAuthorSortPart(CStyledString("Smith"), 123, context));
    // With a leading equals sign the key does not shrink to that of plain Smith, even though
    // lastNameOnly is set.
    EXPECT_NE(MakeAuthorSortPart(CStyledString("=Smith, J."), 123, context),
              MakeAuthorSortPart(CStyledString("Smith"), 123, context));
    context.lastNameOnly = false;
    EXPECT_NE(MakeAuthorSortPart(CStyledString("Smith, J."), 123, context),
              MakeAuthorSortPart(CStyledString("Smith"), 123, context));
    // A leading author stop word is dropped.
    EXPECT_EQ(MakeAuthorSortPart(CStyledString("van Gogh, V."), 123, context),
              MakeAuthorSortPart(CStyledString("Gogh, V."), 123, context));

    // A leading generic stop word of a title is dropped, a later one is not.
    EXPECT_EQ(MakeTitleSortPart(CStyledString("The Cell"), 123, context),
              MakeTitleSortPart(CStyledString("Cell"), 123, context));
    EXPECT_NE(MakeTitleSortPart(CStyledString("Cell, The"), 123, context),
              MakeTitleSortPart(CStyledString("Cell"), 123, context));
}

TEST_F(SortedRecordListTest, SeekTextKeyFindsTheFirstOrLastOfAPrefixRun)
{
    Store(1, {"", "Adams, K.", "", ""});
    Store(2, {"", "Smith, J.", "", ""});
    Store(3, {"", "Smythe, A.", "", ""});
    Store(4, {"", "Stone, B.", "", ""});
    Build({{kSortKeyAuthor, 1}});
    BTreeCursor cursor(&list);
    SortItem search;
    // "Sm" begins both Smith and Smythe. Passing true lands on the first of them, false on the
    // last. The result is false because no item equals the search item itself.
    EXPECT_FALSE(list.SeekTextKey("Sm", true, cursor, &search));
    EXPECT_EQ(SortedRecordList::ItemRecordNumber(cursor.GetKey()), 2);
    // Equal keys go by record number, so the 0 places the search item ahead of stored items with
    // the same text.
    EXPECT_EQ(SortedRecordList::ItemRecordNumber(search), 0);
    EXPECT_FALSE(list.SeekTextKey("Sm", false, cursor));
    EXPECT_EQ(SortedRecordList::ItemRecordNumber(cursor.GetKey()), 3);
    // No item begins with the text: the cursor stays on the item found.
    EXPECT_FALSE(list.SeekTextKey("Sn", false, cursor));
    EXPECT_EQ(SortedRecordList::ItemRecordNumber(cursor.GetKey()), 4);
}

TEST_F(SortedRecordListTest, LongTextsAreCutToTheItemRoom)
{
    const std::string longText(300, 'x');
    Store(1, {std::string(60, '1'), "Long, " + longText, longText, "1990"});
    list.Attach(&db.GetKeyFile(), &db);
    // Uses all six key slots, some codes twice, so that the parts compete for the room of one
    // item.
    for (uint8_t code : {0, 255, 254, 253, 254, 255})
        list.Spec().AddKey({code, 1});
    const SortItem item = list.MakeRecordKey(*Load(1));
    EXPECT_LE(item.size(), kMaxSortItem);
    // The length is stored in a single byte that does not count itself. An item that outgrew the
    // limit could not state its own size.
    EXPECT_EQ(item[0] + 1u, item.size());
    EXPECT_NO_THROW(list.AddRecord(*Load(1)));

    // A typed record ID of digits only is cut too.
    list.Spec() = SortSpec();
    list.Spec().AddKey({kSortKeyRecordId, 1});
    BTreeCursor cursor(&list);
    SortItem search;
    list.SeekTextKey(std::string(500, '9'), true, cursor, &search);
    EXPECT_LE(search.size(), kMaxSortItem);
}

// Each change must match what the tree holds. A failure shows one message and then throws, and the
// remaining items stay usable.
TEST_F(SortedRecordListTest, InconsistentChangesReport4100)
{
    Store(1, {"", "Adams, K.", "", ""});
    Store(2, {"", "Baker, K.", "", ""});
    Build({{kSortKeyAuthor, 1}});
    EXPECT_EQ(list.ObjectCount(), 2u);
    // Record 1 is already in the list with this very key.
    EXPECT_THROW(list.AddRecord(*Load(1)), CUserException);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("Rebuild Database command in the File menu"),
              std::string::npos);

    const std::unique_ptr<DBRecord> changedRecord = Load(1);
    DBRecord& changed = *changedRecord;
    // The change is made in memory and not stored, so Load(1) goes on giving the Adams version
    // that serves as the old item.
    changed.SetField(1, CStyledString("Zeno, A."));
    // Replaces the item made from the first record with that of the second, which moves record 1
    // from Adams to Zeno, behind Baker.
    list.UpdateRecord(*Load(1), changed);
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1}));
    list.UpdateRecord(changed, changed);                                // same item: nothing
    // The Adams item went with the first update. The failed call leaves the Zeno item in place, so
    // the removal below still works.
    EXPECT_THROW(list.UpdateRecord(*Load(1), changed), CUserException); // old item missing
    list.RemoveRecord(changed);
    EXPECT_EQ(list.ObjectCount(), 1u);
    EXPECT_THROW(list.RemoveRecord(changed), CUserException);
    EXPECT_EQ(Order(), (std::vector<int32_t>{2}));
}

TEST_F(SortedRecordListTest, SerializesTheTreeHeaderThenTheSpec)
{
    Store(1, {"", "Adams, K.", "", ""});
    Build({{kSortKeyAuthor, 1}, {kSortKeyDate, 0}});
    const test::Bytes bytes = test::StoreToBytes(list);
    // The tree header takes the first 22 bytes, so the spec starts at offset 22 with its key
    // count.
    ASSERT_EQ(bytes.size(), 22u + kSortSpecArchiveSize);
    EXPECT_EQ(bytes[22], 2);   // key count
    EXPECT_EQ(bytes[23], 255); // first key code
    // Key slots are four bytes wide, so the second code lies at 23 + 4.
    EXPECT_EQ(bytes[27], 253);

    SortedRecordList loaded;
    test::LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.Header(), list.Header());
    EXPECT_TRUE(loaded.Spec().IsEqual(list.Spec()));
}

TEST_F(SortedRecordListTest, CopyItemsToStopsAtAnItemAlreadyThere)
{
    Store(1, {"", "Adams, K.", "", ""});
    Store(2, {"", "Baker, K.", "", ""});
    Build({{kSortKeyAuthor, 1}});
    SortedRecordList other;
    other.Attach(&db.GetKeyFile(), &db);
    // Both lists share one key file, but each has its own header and spec; the copy needs the same
    // sort order in the target.
    other.Spec().Assign(list.Spec());
    EXPECT_TRUE(list.CopyItemsTo(other));
    EXPECT_EQ(other.Header().itemCount, 2u);
    // The target already holds these items, so the second copy fails.
    EXPECT_FALSE(list.CopyItemsTo(other));
    other.RemoveAll();
}

TEST_F(SortedRecordListTest, TemporaryListDiesWithItsLastReferenceAndItsFile)
{
    Store(4, {"", "Baker, K.", "", ""});
    Store(7, {"", "Adams, K.", "", ""});
    Store(9, {"", "Carter, K.", "", ""});
    RecordSet set;
    set.Add(4);
    set.Add(7);
    SortSpec spec;
    spec.AddKey({kSortKeyAuthor, 1});
    spec.maintained = 1;
    // Record 9 is left out of the set and must not turn up in the list. The list drops the
    // maintained flag of the spec it is given.
    auto* temp = new TempFileSortedRecordList(&db, set, spec);
    // With this flag set, the last reference to go deletes the list. It has to be on the heap, and
    // the test must not delete it.
    temp->SetDeleteAtZero(true);
    EXPECT_EQ(temp->Spec().maintained, 0);
    std::filesystem::path path;
    {
        SortedRecordListRef holder(temp);
        temp->Build();
        // Copied out because temp is no longer valid once the block ends.
        path = temp->FilePath();
        EXPECT_TRUE(std::filesystem::exists(path));
        BTreeCursor cursor(temp);
        std::vector<int32_t> numbers;
        for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext())
            numbers.push_back(SortedRecordList::ItemRecordNumber(cursor.GetKey()));
        EXPECT_EQ(numbers, (std::vector<int32_t>{7, 4}));
        SortedRecordListRef second = holder;
        // Counts holder and second; the BTreeCursor takes no reference. Being declared after
        // holder, it is destroyed before the list goes.
        EXPECT_EQ(temp->RefCount(), 2);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(db.closedLists.size(), 1u);
    // Compares the address alone, since the list behind it is already deleted.
    EXPECT_EQ(db.closedLists[0], temp);

    // A list without the flag (a sort index) outlives its references.
    {
        // The list is a member of the fixture, so it must not be deleted when its count falls back
        // to 0.
        SortedRecordListRef holder(&list);
    }
    EXPECT_EQ(list.RefCount(), 0);
    EXPECT_TRUE(db.closedLists.size() == 1u);
}

TEST_F(SortedRecordListTest, TemporaryBuildOfAMissingRecordReports4100)
{
    RecordSet set;
    // Record 12 was never stored, so Build cannot read it and has to show its message before it
    // throws.
    set.Add(12);
    SortSpec spec;
    spec.AddKey({kSortKeyAuthor, 1});
    TempFileSortedRecordList temp(&db, set, spec);
    EXPECT_THROW(temp.Build(), CUserException);
    EXPECT_EQ(prompt.Shown().size(), 1u);
}

} // namespace
} // namespace qx
