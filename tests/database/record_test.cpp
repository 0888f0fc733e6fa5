/*
 * Tests DBRecord on its own: the bytes it archives to, how older and damaged images load, its
 * field and ID rules, saving with its prompts, and its lifetime. FakeStore stands behind the
 * records as their database and keeps archived images rather than objects, so a save followed by a
 * load passes through the archive form. The RecordTest fixture supplies that store, a prompt that
 * answers from a script and logs what was shown, and a fixed clock. Tests steer the outcome by
 * setting the store's public fields before a call and read its logs afterwards.
 */
#include "database/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/fields/workform_list.h"
#include "platform/archive.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Store(DBRecord& record)
{
    return test::StoreToBytes(record);
}
void Load(DBRecord& record, const Bytes& bytes)
{
    test::LoadFromBytes(record, bytes);
}

// A database of archived records in memory.
class FakeStore : public DBRecordStore {
public:
    // Messages use both names: the title where a record was deleted from Refs, the file name where
    // Refs.qdt could not be written.
    std::string GetDocumentTitle() const override { return "Refs"; }
    std::filesystem::path GetDataFilePath() const override { return "/data/Refs.qdt"; }
    bool ContainsRecord(int32_t number) const override { return records.count(number) != 0; }
    void ReadRecord(DBRecord& record, int32_t number) override
    {
        if (failRead)
            CArchiveException::Throw(CArchiveException::badIndex, GetDataFilePath());
        // at() throws std::out_of_range for an absent number, so ContainsRecord has to be asked
        // before a read.
        Load(record, records.at(number));
    }
    void AddRecord(DBRecord& record, int32_t number) override { records[number] = Store(record); }
    void UpdateRecord(DBRecord& record) override
    {
        // Files the image under the record's own number, which must therefore be set before an
        // update.
        records[record.GetRecordNumber()] = Store(record);
    }
    int32_t NextFreeRecordNumber() override
    {
        // The lowest gap wins: with 0, 1 and 3 stored the answer is 2, and an empty store gives 0.
        int32_t n = 0;
        while (records.count(n))
            ++n;
        return n;
    }
    // The answer is constant, so two new records clash unless the ID is incremented past those
    // already open.
    std::string NextRecordId() override { return "10"; }
    void IncrementRecordId(std::string& id) override
    {
        // The ID must begin with a decimal number, or std::stoi throws. With an increment of 0 the
        // ID never changes.
        id = std::to_string(std::stoi(id) + increment);
    }
    bool HasDuplicate(DBRecord&) override { return duplicate; }
    void MarkRecord(int32_t number) override { marked.insert(number); }
    void NoteNewRecord(int32_t number) override { lastNew = number; }
    std::vector<DBRecord*> GetOpenRecords() override { return open; }
    uint64_t GetFreeDiskSpace() override { return freeSpace; }
    void FlushHeader() override { ++flushes; }
    void BroadcastUpdate(uint32_t hint) override { hints.push_back(hint); }

    // Images by record number. Later edits to a record do not reach its image until it is saved
    // again.
    std::map<int32_t, Bytes> records;
    std::vector<DBRecord*> open;
    std::set<int32_t> marked;
    bool duplicate = false;
    bool failRead = false;
    int increment = 10;
    uint64_t freeSpace = 1u << 30;
    // -1 means that no new record has been noted yet.
    int32_t lastNew = -1;
    int flushes = 0;
    std::vector<uint32_t> hints;
};

class RecordTest : public testing::Test {
protected:
    // The clock is global state. The setter returns the one it replaces, which the destructor puts
    // back, including after tests that install their own clock halfway.
    RecordTest() : m_previousClock(SetRecordClock([] { return 0x11223344u; })) {}
    ~RecordTest() override { SetRecordClock(m_previousClock); }

    // A record that the test owns (no auto-delete).
    std::unique_ptr<DBRecord> NewRecord()
    {
        auto record = std::make_unique<DBRecord>(&store);
        // The unique_ptr is the sole owner, so the record must not also delete itself when it is
        // closed or released. Records are locals of the test body and so end before the store they
        // point to.
        record->m_bAutoDelete = false;
        return record;
    }

    test::ScopedConfigDir config;
    FakeStore store;
    ScriptedPrompt prompt;
    RecordClock m_previousClock;
};

TEST_F(RecordTest, ArchivesToItsBytes)
{
    auto record = NewRecord();
    record->DeleteContents();
    record->SetWorkform(3);
    record->SetRecordIdText("42");
    record->SetField(3, CStyledString("ab"));
    record->SetField(45, CStyledString("xyz"));
    // Numbers are little-endian. A field is announced by its number less one, so field 3 is 0x02
    // and field 45 is 0x2C, which leaves 0xFF free to end the list. The ID appears twice, as a
    // number before the fields and as text after them.
    const Bytes expected = {
        0x88, 0x88, 0x02, 0x00,                         // marker, version 2
        0x44, 0x33, 0x22, 0x11,                         // created
        0x44, 0x33, 0x22, 0x11,                         // modified
        0x03, 0x00,                                     // workform
        0x2A, 0x00, 0x00, 0x00,                         // numeric record ID
        0x02, 0x02, 'a',  'b',  0x00, 0x02, 0x00,       // field 3, one plain run
        0x2C, 0x03, 'x',  'y',  'z',  0x00, 0x03, 0x00, // field 45
        0xFF,                                           // end of fields
        0x02, '4',  '2',  0x00, 0x02, 0x00,             // record ID
    };
    EXPECT_EQ(Store(*record), expected);

    auto loaded = NewRecord();
    Load(*loaded, expected);
    EXPECT_EQ(loaded->GetWorkform(), 3);
    EXPECT_EQ(loaded->GetRecordIdNumber(), 42);
    EXPECT_EQ(loaded->GetRecordIdText(), "42");
    EXPECT_EQ(loaded->GetField(3).GetText(), "ab");
    EXPECT_EQ(loaded->GetField(45).GetText(), "xyz");
    EXPECT_EQ(loaded->GetCreated(), 0x11223344u);
    // Storing the loaded record again shows that loading lost nothing and did not change the
    // modified time.
    EXPECT_EQ(Store(*loaded), expected);
}

TEST_F(RecordTest, LoadsVersionOneAndLegacyForms)
{
    // Version 1 ends with the field list and has no ID text, so the text comes from the number 7.
    // Before that come created 1, modified 2, workform 5 and field 1 holding T.
    const Bytes versionOne = {0x88, 0x88, 0x01, 0x00, 1,    0,    0,    0,    2,
                              0,    0,    0,    0x05, 0x00, 0x07, 0x00, 0x00, 0x00,
                              0x00, 0x01, 'T',  0x00, 0x01, 0x00, 0xFF};
    // Without the 0x88 0x88 marker the image starts directly with the workform, 5, and the ID
    // number, 9.
    const Bytes legacy = {0x05, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00,
                          0x01, 'T',  0x00, 0x01, 0x00, 0xFF};
    // Version 7 is read in the layout of version 2. Its field list is empty, and its ID text X
    // stands beside the number 7: loading keeps both as stored and does not derive one from the
    // other.
    const Bytes laterVersion = {0x88, 0x88, 0x07, 0x00, 1,    0,    0,    0,
                                2,    0,    0,    0,    0x05, 0x00, 0x07, 0x00,
                                0x00, 0x00, 0xFF, 0x01, 'X',  0x00, 0x01, 0x00};
    const struct {
        const Bytes* bytes;
        std::string id;
        int32_t idNumber;
        uint32_t created;
    } cases[] = {
        {&versionOne, "7", 7, 1},
        {&legacy, "9", 9, 0x11223344u}, // no times stored: the record keeps its own
        {&laterVersion, "X", 7, 1},
    };
    for (const auto& c : cases) {
        auto record = NewRecord();
        Load(*record, *c.bytes);
        EXPECT_EQ(record->GetWorkform(), 5);
        EXPECT_EQ(record->GetRecordIdText(), c.id);
        EXPECT_EQ(record->GetRecordIdNumber(), c.idNumber);
        EXPECT_EQ(record->GetCreated(), c.created);
        // The pointer comparison picks out the image that has no fields.
        EXPECT_EQ(record->GetField(1).GetText(), c.bytes == &laterVersion ? "" : "T");
    }
}

TEST_F(RecordTest, DamagedArchiveRaisesAndLeavesRecordUnchanged)
{
    auto record = NewRecord();
    record->SetField(2, CStyledString("keep"));
    // Field 1 is complete before the bad index 0x2D (45) appears, which would mean field 46. The
    // load thus fails after it has already read good data.
    const Bytes badIndex = {0x88, 0x88, 0x02, 0x00, 1,    0,    0,    0,    2,
                            0,    0,    0,    0x05, 0x00, 0x07, 0x00, 0x00, 0x00,
                            0x00, 0x01, 'T',  0x00, 0x01, 0x00, 0x2D};
    // Cuts the bad index and the last two bytes belonging to field 1, so the data ends inside a
    // field.
    const Bytes truncated(badIndex.begin(), badIndex.end() - 3);
    const Bytes badVersion = {0x88, 0x88, 0x00, 0x00};
    const struct {
        const Bytes* bytes;
        CArchiveException::Cause cause;
    } cases[] = {{&badIndex, CArchiveException::badIndex},
                 {&truncated, CArchiveException::endOfFile},
                 {&badVersion, CArchiveException::badSchema}};
    for (const auto& c : cases) {
        try {
            Load(*record, *c.bytes);
            // Not FAIL, which would leave the test and skip the remaining cases.
            ADD_FAILURE() << "damaged archive loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(record->GetField(2).GetText(), "keep");
        // T was read before the failure but must not show: nothing from a failed load may reach
        // the record.
        EXPECT_EQ(record->GetField(1).GetText(), "");
        EXPECT_EQ(record->GetWorkform(), -1);
    }
}

// A load of a few fields keeps what the whole load gives for those fields, leaves the others
// empty, and fails wherever the whole load fails.
TEST_F(RecordTest, SelectedFieldsLoadAsTheWholeRecord)
{
    auto stored = NewRecord();
    stored->SetWorkform(7);
    stored->SetRecordIdText("A12");
    stored->SetField(1, CStyledString("Smith, A.\r\nJones, B."));
    CStyledString title("Bold title");
    // Building from text gives a run already, so it is removed before the two that replace it.
    // Their lengths, 4 for Bold and 6 for the rest, add up to the 10 characters of the text.
    title.Runs().SetSize(0);
    title.Runs().Add(FormatRun(FormatRun::kBold, 12, "Times", 4));
    title.Runs().Add(FormatRun(0, 0, "", 6));
    stored->SetField(4, title);
    stored->SetField(20, CStyledString("1999"));
    // 300 characters are too many for a one-byte length, so this text is stored with the longer
    // prefix.
    stored->SetField(45, CStyledString(std::string(300, 'k')));
    const Bytes image = Store(*stored);
    const auto wholeLoad = [&](const Bytes& bytes, DBRecord& record) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
    };
    const auto selectedLoad = [&](const Bytes& bytes, DBRecord& record, const FieldSet& fields) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        record.LoadSelectedFields(ar, fields);
    };
    auto whole = NewRecord();
    wholeLoad(image, *whole);
    FieldSet authorAndKeywords(1);
    authorAndKeywords.Set(45);
    // No field, the formatted field, two plain fields and every field.
    const FieldSet sets[] = {FieldSet(), FieldSet(4), authorAndKeywords,
                             FieldSet(FieldSet::kAllBits)};
    for (const FieldSet& fields : sets) {
        auto record = NewRecord();
        selectedLoad(image, *record, fields);
        EXPECT_EQ(record->GetWorkform(), 7);
        EXPECT_EQ(record->GetRecordIdText(), "A12");
        for (int field = 1; field <= kRecordFieldCount; ++field)
            EXPECT_TRUE(record->GetField(field) ==
                        (fields.Contains(field) ? whole->GetField(field) : CStyledString()))
                << field;
    }
    for (size_t cut = 0; cut < image.size(); ++cut) {
        const Bytes bytes(image.begin(), image.begin() + static_cast<long>(cut));
        // Returns the cause of the failure, or -1 for a load that succeeds. Each call uses a fresh
        // record, so one load cannot affect the next.
        const auto cause = [&](const std::function<void(DBRecord&)>& load) {
            auto record = NewRecord();
            try {
                load(*record);
                return -1;
            } catch (const CArchiveException& e) {
                return static_cast<int>(e.m_cause);
            }
        };
        // Skipping a field still has to check it: a cut inside a field that is not wanted must
        // fail with the same cause as in a whole load.
        EXPECT_EQ(cause([&](DBRecord& r) { selectedLoad(bytes, r, authorAndKeywords); }),
                  cause([&](DBRecord& r) { wholeLoad(bytes, r); }))
            << "cut " << cut;
    }
}

// The load of a stored image in memory: where it loads, the archive's load of the same fields
// into the same record gives the same record; where it declines, the record is untouched. The
// common image, plain texts only where they are kept, must load.
TEST_F(RecordTest, PlainImagesLoadFromMemoryAsThroughTheArchive)
{
    // Builds an image that differs from the common one in a single field, so each case changes one
    // thing. The callers use fields 2, 4 and 20, which leaves 1 and 45 as set here.
    const auto image = [&](int field, const CStyledString& value) {
        auto record = NewRecord();
        record->SetWorkform(7);
        record->SetRecordIdText("A12");
        record->SetField(1, CStyledString("Smith, A.\r\nJones, B."));
        record->SetField(45, CStyledString(std::string(300, 'k'))); // a word-length prefix
        record->SetField(field, value);
        return Store(*record);
    };
    CStyledString bold("Bold title");
    bold.Runs().SetSize(0);
    bold.Runs().Add(FormatRun(FormatRun::kBold, 12, "Times", 4));
    bold.Runs().Add(FormatRun(0, 0, "", 6));
    CStyledString withNul;
    // The explicit length 5 keeps the text from ending at the NUL, and the run is added by hand to
    // cover all five characters.
    withNul.Text() = std::string("ab\0cd", 5);
    withNul.Runs().Add(FormatRun(0, 0, "", 5));
    const Bytes plain = image(20, CStyledString("1999"));
    Bytes versionOne = plain;
    // Byte 2 is the low byte of the version, after the two marker bytes.
    versionOne[2] = 1;
    const Bytes legacy = {0x05, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00,
                          0x01, 'T',  0x00, 0x01, 0x00, 0xFF};
    // Field 45's length prefix FF 2C 01 made the wide-string marker.
    Bytes wide = plain;
    // The index of field 45, then FF and the 16-bit length 0x012C, which is 300. Including the
    // index ties the match to that field.
    const Bytes prefix = {0x2C, 0xFF, 0x2C, 0x01};
    const auto at = std::search(wide.begin(), wide.end(), prefix.begin(), prefix.end());
    ASSERT_NE(at, wide.end());
    at[2] = 0xFE;
    Bytes badIndex = plain;
    // Byte 18 is the first field index: marker 2, version 2, two times 8, workform 2 and ID number
    // 4. The highest valid index is one less than the field count.
    badIndex[18] = kRecordFieldCount;
    auto formattedId = NewRecord();
    formattedId->SetField(1, CStyledString("Smith"));
    // Field 0 is the record ID. Formatting there makes the load from memory decline even though
    // only field 1 is wanted.
    formattedId->SetField(0, bold);

    FieldSet authorAndKeywords(1);
    authorAndKeywords.Set(45);
    const struct {
        const char* name;
        Bytes bytes;
        FieldSet fields;
        // The result expected for the uncut image; shortened ones are judged only against the
        // archive's load.
        bool loads;
    } cases[] = {
        {"plain", plain, authorAndKeywords, true},
        {"plain, every field kept", plain, FieldSet(FieldSet::kAllBits), true},
        {"plain, none kept", plain, FieldSet(), true},
        {"formatted text read past", image(4, bold), authorAndKeywords, true},
        {"formatted text kept", image(4, bold), FieldSet(4), false},
        {"NUL in a kept text", image(2, withNul), FieldSet(2), true},
        {"long texts", image(2, CStyledString(std::string(70000, 'x'))), FieldSet(2), true},
        {"long text read past", image(2, CStyledString(std::string(70000, 'x'))), FieldSet(1),
         true},
        {"formatted record ID", Store(*formattedId), FieldSet(1), false},
        {"version 1", versionOne, FieldSet(1), false},
        {"without marker", legacy, FieldSet(1), false},
        {"wide string", wide, FieldSet(1), false},
        {"field index out of range", badIndex, FieldSet(1), false},
    };
    // Both loads start from a record holding a formatted and a plain field.
    const auto filled = [&] {
        auto record = NewRecord();
        record->SetField(2, CStyledString("keep"));
        record->SetField(4, bold);
        return record;
    };
    for (const auto& c : cases) {
        const size_t size = c.bytes.size();
        for (size_t cut = 0; cut <= size; cut += size < 2000 || cut + 40 > size ? 1 : 997) {
            const Bytes bytes(c.bytes.begin(), c.bytes.begin() + static_cast<long>(cut));
            auto expected = filled();
            bool archiveLoads = true;
            try {
                CMemFile file(bytes);
                CArchive ar(&file, CArchive::load);
                expected->LoadSelectedFields(ar, c.fields);
            } catch (const CArchiveException&) {
                archiveLoads = false;
            }
            auto record = filled();
            // Taken before the attempt, since the record itself is the only other evidence of its
            // former state.
            const Bytes before = Store(*record);
            const bool loaded = record->LoadPlainSelectedFields(bytes, c.fields);
            if (cut == size) {
                EXPECT_EQ(loaded, c.loads) << c.name;
            }
            if (loaded) {
                // The load from memory may decline where the archive succeeds, but never the
                // reverse.
                EXPECT_TRUE(archiveLoads) << c.name << ", cut " << cut;
                EXPECT_EQ(Store(*record), Store(*expected)) << c.name << ", cut " << cut;
            } else {
                // The record is compared by its image, which covers its times, workform, ID and
                // formatting as well as the text.
                EXPECT_EQ(Store(*record), before) << c.name << ", cut " << cut;
            }
        }
    }
}

TEST_F(RecordTest, RolesReadTheirTwoFieldLists)
{
    const struct {
        int role;
        std::vector<int> filled;
        int gotField;
        int resolved;
    } cases[] = {
        {kRoleAuthor, {16}, 16, 1},
        {kRoleAuthor, {}, 1, 1},
        {kRoleTitle, {10, 32}, 32, 4},
        {kRoleDate, {21}, 21, 20},
        {kRoleDate, {}, 12, 20},
        {kRoleAuthorOrTitle, {11, 30}, 11, 1},
        {5, {}, 5, 5},
    };
    for (const auto& c : cases) {
        auto record = NewRecord();
        for (int field : c.filled)
            record->SetField(field, CStyledString("text " + std::to_string(field)));
        // Addresses are compared because empty fields all read the same; equal text would not show
        // which field was chosen.
        EXPECT_EQ(&record->GetField(c.role), &record->GetField(c.gotField)) << "role " << c.role;
        EXPECT_EQ(DBRecord::ResolveFieldRole(c.role), c.resolved) << "role " << c.role;
    }
    auto record = NewRecord();
    EXPECT_TRUE(record->IsEmpty());
    record->SetField(0, CStyledString("0042"));
    // The record ID does not count as content, so a record with nothing else is still empty.
    EXPECT_TRUE(record->IsEmpty());
    EXPECT_EQ(record->GetRecordIdNumber(), 42);
    record->SetField(7, CStyledString("abc"));
    record->SetField(9, CStyledString("de"));
    // 3 + 2 = 5: the four characters of the record ID are left out.
    EXPECT_EQ(record->GetTotalTextLength(), 5);
    // A number past the last field gives an empty text rather than an error.
    EXPECT_EQ(record->GetField(46).GetText(), "");
}

TEST_F(RecordTest, RecordIdTextKeepsNumberInStep)
{
    auto record = NewRecord();
    // Eleven digits exceed the range of int32_t, so the number cannot equal the text here.
    record->SetRecordIdText("12345678901");
    EXPECT_EQ(record->GetRecordIdNumber(), 10);
    record->SetRecordIdText("0042");
    EXPECT_EQ(record->GetRecordIdNumber(), 42);
    // The number drops the leading zeros, but the text keeps them as entered.
    EXPECT_EQ(record->GetRecordIdText(), "0042");
    record->SetRecordIdNumber(7);
    // Setting the number rewrites the text, so 0042 is gone.
    EXPECT_EQ(record->GetRecordIdText(), "7");
    EXPECT_TRUE(record->IsModified());
}

TEST_F(RecordTest, NewRecordsOpenTogetherGetDifferentIds)
{
    TheWorkformList().Update(
        std::make_unique<WorkformDefinition>("Journal, Article", 0, WorkformLabels{}, ""));
    auto first = NewRecord();
    auto second = NewRecord();
    // Neither record is stored, so the second can learn of the ID 10 only through the list of open
    // records. It then moves on by the increment to 20.
    store.open = {first.get(), second.get()};
    ASSERT_TRUE(first->InitNewRecord());
    ASSERT_TRUE(second->InitNewRecord());
    EXPECT_EQ(first->GetRecordIdText(), "10");
    EXPECT_EQ(second->GetRecordIdText(), "20");
    EXPECT_EQ(second->GetRecordIdNumber(), 20);
    EXPECT_EQ(first->GetRecordNumber(), kNewRecordNumber);
    EXPECT_EQ(first->GetWorkform(), 0);

    store.increment = 0; // an increment that never moves on must not hang
    auto third = NewRecord();
    store.open.push_back(third.get());
    // The ID 10 is held by the first record and incrementing returns it unchanged, so the search
    // has to give up and still succeed.
    EXPECT_TRUE(third->InitNewRecord());
}

TEST_F(RecordTest, SavesNewRecordsAndUpdates)
{
    auto record = NewRecord();
    record->DeleteContents();
    record->SetField(4, CStyledString("Title"));
    record->SetMarkWhenSaved(true);
    // The fixture's clock was in force when the record was made. Finding 500 below shows that the
    // creation time of a new record is taken at its first save.
    SetRecordClock([] { return 500u; });
    // kNewRecordNumber asks the store for a free number, which is 0 while it is empty.
    ASSERT_TRUE(record->SaveRecord(kNewRecordNumber, 0));
    EXPECT_EQ(record->GetRecordNumber(), 0);
    EXPECT_EQ(record->GetCreated(), 500u);
    EXPECT_FALSE(record->IsModified());
    EXPECT_EQ(store.lastNew, 0);
    EXPECT_EQ(store.marked, std::set<int32_t>{0});

    auto loaded = NewRecord();
    ASSERT_TRUE(loaded->LoadRecord(0));
    EXPECT_EQ(loaded->GetField(4).GetText(), "Title");
    EXPECT_EQ(loaded->GetRecordNumber(), 0);

    SetRecordClock([] { return 900u; });
    loaded->SetField(4, CStyledString("New title"));
    store.duplicate = true; // a stored record always finds itself among the duplicates
    // Both duplicate flags are set and the store reports a duplicate, yet neither takes effect,
    // because the record already has a number.
    ASSERT_TRUE(loaded->SaveRecord(0, kSaveDiscardDuplicates | kSaveWarnDuplicates));
    EXPECT_TRUE(prompt.Shown().empty());
    auto reread = NewRecord();
    ASSERT_TRUE(reread->LoadRecord(0));
    EXPECT_EQ(reread->GetField(4).GetText(), "New title");
    // An update moves only the modified time; the creation time survives from the first save.
    EXPECT_EQ(reread->GetCreated(), 500u);
    EXPECT_EQ(reread->GetModified(), 900u);
}

TEST_F(RecordTest, NewDuplicatesAreDiscardedOrConfirmed)
{
    store.duplicate = true;
    auto record = NewRecord();
    record->SetField(4, CStyledString("Title"));

    // Discarding counts as success although nothing is stored, so true does not prove that a
    // record was written.
    EXPECT_TRUE(record->SaveRecord(kNewRecordNumber, kSaveDiscardDuplicates));
    EXPECT_TRUE(store.records.empty());

    prompt.Answer({IDNO});
    // Declining returns false, which tells the caller that the record is still unsaved.
    EXPECT_FALSE(record->SaveRecord(kNewRecordNumber, kSaveWarnDuplicates));
    EXPECT_TRUE(store.records.empty());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "This record appears to be a duplicate. Are you sure you want to save this record?");
    EXPECT_EQ(prompt.Shown()[0].Buttons(), MB_YESNO);

    prompt.Answer({IDYES});
    EXPECT_TRUE(record->SaveRecord(kNewRecordNumber, kSaveWarnDuplicates));
    EXPECT_EQ(store.records.size(), 1u);
}

TEST_F(RecordTest, FailuresAreReportedOnceAndStoreNothing)
{
    auto record = NewRecord();
    record->SetField(43, CStyledString(std::string(100, 'a')));
    // One byte short: 199 is refused and 200, twice the 100 characters of the text, is accepted
    // below.
    store.freeSpace = 199;
    EXPECT_FALSE(record->SaveRecord(kNewRecordNumber, 0));
    // Each way of saving checks the space for itself and shows one message, hence two.
    EXPECT_FALSE(record->SaveAsNewRecord(5));
    EXPECT_TRUE(store.records.empty());
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[0].text, "The disk is full. Refs.qdt could not be written.");
    EXPECT_EQ(prompt.Shown()[0].helpContext, 61730u);
    // A failed save must not leave a number behind, or the next attempt would be taken for an
    // update.
    EXPECT_EQ(record->GetRecordNumber(), kNewRecordNumber);
    prompt.Clear();

    store.freeSpace = 200;
    EXPECT_TRUE(record->SaveRecord(kNewRecordNumber, 0));

    auto loaded = NewRecord();
    // Only record 0 exists. The missing number is reported as deleted, without a read.
    EXPECT_FALSE(loaded->LoadRecord(3));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "An attempt was made to access a record that has been deleted from Refs.");

    // Record 0 does exist, so this failure comes from the read itself and gets a different help
    // context.
    store.failRead = true;
    EXPECT_FALSE(loaded->LoadRecord(0));
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[1].helpContext, 61728u);

    // A CUserException means that the user has been told already, so it adds no message: four
    // reports raise the count by three, from 2 to 5. The file errors have help contexts of their
    // own, while the memory error uses the one passed in.
    loaded->ReportRecordException(0, CUserException(), false, 61697);
    loaded->ReportRecordException(0, CFileException(CFileException::accessDenied), true, 61698);
    loaded->ReportRecordException(0, CFileException(CFileException::hardIO), false, 61697);
    loaded->ReportRecordException(0, CMemoryException(), true, 61698);
    ASSERT_EQ(prompt.Shown().size(), 5u);
    EXPECT_EQ(prompt.Shown()[2].helpContext, 61732u);
    EXPECT_EQ(prompt.Shown()[3].helpContext, 61733u);
    EXPECT_EQ(prompt.Shown()[4].helpContext, 61698u);
    EXPECT_EQ(prompt.Shown()[4].Icon(), MB_ICONWARNING);
}

// Serves both as a view attached to the record and as the editor to which the record sends the
// user back. It counts focus requests and can refuse its contents.
class IdEditView : public CView, public RecordIdEditor {
public:
    void FocusRecordId() override { ++focused; }
    bool UpdateData(bool) override { return accept; }
    int focused = 0;
    bool accept = true;
};

TEST_F(RecordTest, RecordIdIsCheckedBeforeSaving)
{
    auto record = NewRecord();
    IdEditView view;
    record->AddView(&view);
    record->SetField(1, CStyledString("Smith"));

    // 21 characters, one more than the limit.
    record->SetRecordIdText(std::string(21, '1'));
    EXPECT_FALSE(record->SaveRecord(kNewRecordNumber, 0));
    EXPECT_EQ(view.focused, 1);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "Please enter a valid record id.\n\nRecord ids are limited "
                                      "to no more than 20 alpha-numeric characters.");

    view.accept = false; // a view that refuses its contents stops the save silently
    record->SetRecordIdText("12");
    EXPECT_FALSE(record->SaveRecord(kNewRecordNumber, 0));
    EXPECT_TRUE(store.records.empty());

    view.accept = true;
    EXPECT_TRUE(record->SaveRecord(kNewRecordNumber, 0));
    // The record holds a plain pointer to a view on the stack, and the view is destroyed before
    // the record, so it must be detached first.
    record->RemoveView(&view);
}

TEST_F(RecordTest, InvalidRecordIdRestoresAMinimisedWindow)
{
    auto record = NewRecord();
    auto* frame = new HeadlessFrame;
    auto* view = new IdEditView;
    frame->AttachView(view, *record);
    frame->m_minimized = true;

    // An empty ID is as invalid as one that is too long.
    record->SetRecordIdText("");
    EXPECT_FALSE(record->ValidateRecordId());
    // The window is restored and activated before the focus can be of use: a field in a minimised
    // window cannot be seen.
    EXPECT_FALSE(frame->m_minimized);
    EXPECT_EQ(frame->m_activations, 1);
    EXPECT_EQ(view->focused, 1);
    EXPECT_EQ(prompt.Shown().size(), 1u);
    // The record was declared first and is still alive while the frame and its view are torn down.
    frame->DestroyFrame();
}

TEST_F(RecordTest, AskAndSaveFollowsTheAnswer)
{
    auto record = NewRecord();
    EXPECT_TRUE(record->AskAndSave(true)); // not modified: nothing asked
    record->SetField(4, CStyledString("Title"));
    // The answers are used in this order. Cancel returns false, so the caller must not go on. No
    // returns true and stores nothing, but the record stays modified, which is why the third call
    // asks again.
    prompt.Answer({IDCANCEL, IDNO, IDYES});
    EXPECT_FALSE(record->SaveModified());
    EXPECT_TRUE(record->SaveModified());
    EXPECT_TRUE(store.records.empty());
    EXPECT_TRUE(record->SaveModified());
    EXPECT_EQ(store.records.size(), 1u);
    // Only the answer Yes reaches the store: one flush and one broadcast for three questions.
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(store.hints, std::vector<uint32_t>{kHintRecordSaved});
    EXPECT_EQ(prompt.Shown()[0].text, "Save changes to database record?");
}

TEST_F(RecordTest, LastReleaseDestroysAClosedRecord)
{
    // Reports its destruction through a flag outside the object, which can still be read when the
    // object is gone.
    struct Watched : DBRecord {
        explicit Watched(bool* destroyed) : m_destroyed(destroyed) {}
        ~Watched() override { *m_destroyed = true; }
        bool* m_destroyed;
    };
    bool destroyed = false;
    // Unlike the records from NewRecord, this one keeps its auto-delete setting and has no other
    // owner, so the reference count alone decides when it ends.
    auto* record = new Watched(&destroyed);
    record->AddRef();
    {
        DBRecordRef second(record);
        record->AddRef();
        record->OnCloseDocument(); // the window closes while holders remain
        // Closing must not destroy the record while references remain, or second would release a
        // dead object at the end of this scope.
        EXPECT_FALSE(destroyed);
    }
    EXPECT_FALSE(destroyed);
    // The last reference goes here, so the pointer must not be used afterwards; only the flag is
    // read.
    record->Release();
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace qx
