// The import sinks on real databases: the duplicate and mark rules, record IDs, length limits,
// the journal-title move, the archive images of automation clients, the commit and the
// pending-set budget of an import.
#include <gtest/gtest.h>

#include "database/db_index_set.h"
#include "database/record_id.h"
#include "database/storage/journal_format.h"
#include "exchange/import/automation_errors.h"
#include "exchange/import/converter_import_sink.h"
#include "exchange/import/import_interface.h"
#include "exchange/import/record_importer.h"
#include "platform/file_watch.h"
#include "tests/database/db_database_test_access.h"
#include "tests/exchange/import_test_support.h"

namespace qx {
namespace {

using test::ImportFixture;
using test::RecordImage;

// Drives the import code against a real database and checks what ends up stored, marked and shown.
// Records reach it by three roads: fake converter records go through ConverterImportSink, archive
// images through ImportInterface, and filler functions straight into RecordImporter. The sink
// tests follow one order, opening the database, setting options, adding records and finishing, and
// the later steps answer zero when no database is attached. ImportFixture supplies the shared
// services, document, view and prompt, so a test clears the view's hints before the step whose
// notifications it wants to count.
struct FakeConverterRecord : ConverterRecord {
    int16_t GetWorkformId() const override { return workform; }
    int32_t GetRecordIdNumber() const override { return idNumber; }
    const char* GetRecordIdText() const override { return idText.c_str(); }
    const CStyledString& GetField(int n) const override
    {
        // Field numbers start at 1 and the array at 0, so field 4 is read from fields[3]. A number
        // of 0 would wrap to a huge index in the cast, so callers must stay within 1 to
        // kRecordFieldCount.
        return fields[static_cast<size_t>(n - 1)];
    }
    int16_t workform = 0;
    int32_t idNumber = 0;
    std::string idText;
    std::array<CStyledString, kRecordFieldCount> fields;
};

// Fills fields 1, 4 and 20 and leaves the workform at 0 and both forms of the ID unset, so a test
// has to set just what it is about.
FakeConverterRecord Book(const std::string& author, const std::string& title)
{
    FakeConverterRecord record;
    record.fields[0] = CStyledString(author);
    record.fields[3] = CStyledString(title);
    record.fields[19] = CStyledString("1999");
    return record;
}

struct SinkTest : ImportFixture {
    // The base fixture and the sink member are built before this body runs, so the path and
    // services are ready. The check is an EXPECT because a fatal ASSERT returns from the function,
    // which a constructor does not allow.
    SinkTest() { EXPECT_EQ(sink.OpenDatabase(path.c_str()), 1); }
    ConverterImportSink sink{services};
};

TEST_F(SinkTest, DuplicatesAreDiscardedOnlyWhenTheSettingAndTheCallerAgree)
{
    struct Case {
        bool setting, asked, duplicate;
        bool saved;
    };
    // The fourth case alone has all three flags set and loses its second record. The third shows
    // that a record that is no duplicate survives even with both switches on.
    const Case cases[] = {
        {false, true, true, true}, {true, false, true, true},  {true, true, false, true},
        {true, true, true, false}, {false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << c.asked << c.duplicate);
        services.discardAllowed = c.setting;
        ASSERT_EQ(sink.SetOptions(c.asked, 0), 1);
        // Each case its own title, so earlier cases are never its duplicates.
        const std::string title = "Case " + std::to_string(RecordCount());
        // This first record of the pair is saved in each case, so the count in the title keeps
        // growing: the first case uses "Case 0" and saves two records, and the next uses "Case 2".
        ASSERT_EQ(sink.AddRecord(Book("Smith, J.", title), nullptr), 1);
        const int32_t before = RecordCount();
        int32_t number = 0;
        // Title and year stay the same, so the author alone decides whether the second record is a
        // duplicate.
        const auto second = Book(c.duplicate ? "Smith, J." : "Jones, K.", title);
        // A discarded duplicate still answers 1, since it is no failure. The caller learns of the
        // discard from the record number, which becomes -1.
        EXPECT_EQ(sink.AddRecord(second, &number), 1);
        EXPECT_EQ(RecordCount(), before + (c.saved ? 1 : 0));
        if (c.saved)
            EXPECT_GE(number, 0);
        else
            EXPECT_EQ(number, -1);
    }
}

TEST_F(SinkTest, MarkingEmptiesTheMarkedSetThenMarksExactlyTheSavedRecords)
{
    // One of two existing records is marked beforehand, so there is something to empty. Clearing
    // the hints afterwards leaves just those that SetOptions sends.
    const auto old = AddRecords(2);
    db().MarkRecord(old[0]);
    view.hints.clear();

    // The marked set is emptied here, when the options are set, and not at the first saved record.
    // The views get a single hint for it.
    ASSERT_EQ(sink.SetOptions(0, 1), 1);
    EXPECT_EQ(db().GetMarkedRecords().Count(), 0);
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintMarkedSetChanged});

    std::vector<int32_t> numbers;
    for (const char* title : {"One", "Two", "Three"}) {
        int32_t number = -1;
        ASSERT_EQ(sink.AddRecord(Book("A", title), &number), 1);
        numbers.push_back(number);
    }
    std::vector<int32_t> marked;
    // NextMember returns the member after the one given, so -1 starts the walk and a negative
    // result ends it.
    for (int32_t n = db().GetMarkedRecords().NextMember(-1); n >= 0;
         n = db().GetMarkedRecords().NextMember(n))
        marked.push_back(n);
    // Comparing whole vectors checks the order as well as the members, and would also catch the
    // old record if it were still marked.
    EXPECT_EQ(marked, numbers);
}

TEST_F(SinkTest, RecordIdsFromTheConverter)
{
    struct Case {
        std::string text;
        int32_t number;
        std::string stored; // empty: the automatic ID
    };
    // Text wins over the number, as "55" with 9 is stored as "55". The number serves when the text
    // is empty, so 7 becomes "7", and an empty text with 0 leaves the ID to the database.
    const Case cases[] = {{"", 0, ""}, {"A12", 0, "A12"}, {"", 7, "7"}, {"55", 9, "55"}};
    for (const Case& c : cases) {
        // The next ID must be read before the record is added, because adding may use it up.
        const std::string automatic = db().NextRecordId();
        FakeConverterRecord record = Book("A", "T" + c.text);
        record.idText = c.text;
        record.idNumber = c.number;
        int32_t number = -1;
        ASSERT_EQ(sink.AddRecord(record, &number), 1);
        EXPECT_EQ(Stored(number)->GetRecordIdText(), c.stored.empty() ? automatic : c.stored);
    }
}

TEST_F(SinkTest, OverlongIdsAndFieldsAreRefusedWithAMessageAndNothingSaved)
{
    // An ID and a field of exactly the maximum length are accepted without a message, which fixes
    // the limits as inclusive.
    FakeConverterRecord atLimit = Book("A", "B");
    atLimit.idText = std::string(kMaxRecordIdLength, '1');
    atLimit.fields[5] = CStyledString(std::string(kMaxFieldLength, 'x'));
    EXPECT_EQ(sink.AddRecord(atLimit, nullptr), 1);
    EXPECT_TRUE(prompt.Shown().empty());

    // Each bad record breaks one limit by a single character: this ID has 21 characters where 20
    // are allowed, and the other record has an overlong field with a short ID.
    FakeConverterRecord longId = Book("A", "C");
    longId.idText = std::string(kMaxRecordIdLength + 1, '2');
    FakeConverterRecord longField = Book("A", "D");
    longField.idText = "D7";
    // Index 44 is field 45, the number the message gives to the user.
    longField.fields[44] = CStyledString(std::string(kMaxFieldLength + 1, 'y'));
    int32_t number = 0;
    EXPECT_EQ(sink.AddRecord(longId, &number), 0);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(sink.AddRecord(longField, &number), 0);
    // The one record counted is the one at the limits; neither refusal left a partly filled record
    // behind.
    EXPECT_EQ(RecordCount(), 1);
    // Refusals are reported in the order they happened, one message for each record. The field
    // message names its record by the ID the converter gave, \"D7\", although that record was
    // never stored.
    EXPECT_EQ(ShownTexts(),
              (std::vector<std::string>{
                  "The record ID \"222222222222222222222\" is longer than 20 characters. The "
                  "record was not imported.",
                  "Field 45 of the record \"D7\" is longer than 32,000 characters. The record "
                  "was not imported."}));
}

TEST_F(SinkTest, JournalTitleOfAnEarlierLayoutMovesToItsField)
{
    FieldSet fields;
    WorkformLabels labels;
    // The workform has fields 7 and 10 among its four, so both halves of the title have a place to
    // arrive in before the move.
    for (int f : {1, 4, 7, 10}) {
        fields.Set(f);
        labels[static_cast<size_t>(f - 1)] = "Label";
    }
    services.workforms.Add(
        std::make_unique<WorkformDefinition>("Journal", 8, fields, labels, std::string()));
    FakeConverterRecord record = Book("A", "B");
    record.workform = 8;
    // Field 7 gets "Nature" and field 10 gets " 12" with its leading space. The stored record has
    // "Nature 12" in field 7 and nothing in field 10, so the text is moved and not copied.
    record.fields[6] = CStyledString("Nature");
    record.fields[9] = CStyledString(" 12");
    int32_t number = -1;
    ASSERT_EQ(sink.AddRecord(record, &number), 1);
    const auto stored = Stored(number);
    EXPECT_EQ(stored->GetWorkform(), 8);
    EXPECT_EQ(stored->GetField(7).GetText(), "Nature 12");
    EXPECT_TRUE(stored->GetField(10).IsEmpty());
}

TEST_F(SinkTest, FinishCommitsAndTellsTheViews)
{
    ASSERT_EQ(sink.AddRecord(Book("A", "B"), nullptr), 1);
    // Adding the record may have sent hints of its own; clearing them shows what Finish sends.
    view.hints.clear();
    EXPECT_EQ(sink.Finish(), 1);
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintRecordsChanged});
    // A single entry means that the fixture's OpenDatabase was the one request to open a file, and
    // that Finish did not ask again.
    EXPECT_EQ(services.opened, std::vector<std::filesystem::path>{path});
}

// Keys made ahead of Add (on another thread in an import) are filed only while the record holds
// the values they were made from and the indexes still key as they did; otherwise the record
// is keyed afresh, as without them.
TEST_F(ImportFixture, KeysMadeAheadAreFiledOnlyWhileTheyStillHold)
{
    // The importer needs its document before a preparer is made. Discarding and marking are both
    // off, so the outcomes below depend on neither.
    RecordImporter importer(services);
    importer.Attach(doc.get());
    importer.SetOptions(false, false);
    // The inner function copies both strings, because it is called after the outer one has
    // returned. The same filler serves the preparer, Add and a bare DBRecord, which is how a test
    // makes the values agree or differ.
    const auto fill = [](const std::string& author, const std::string& title) {
        return [=](DBRecord& record) {
            record.SetWorkform(0);
            record.SetField(1, CStyledString(author));
            record.SetField(4, CStyledString(title));
            record.SetField(20, CStyledString("1999"));
        };
    };
    DBIndexSet& indexes = DBDatabaseTestAccess::Indexes(db());
    // Looks the author up by the key the index itself makes for the text, then asks whether the
    // record's number is filed under it. The test thus needs no knowledge of the key's form.
    const auto authorHolds = [&](const std::string& author, int32_t number) {
        RecordSet set;
        TermIndex& index = indexes.GetAuthorIndex();
        index.LookupRecordSet(index.TermKeyOf(CStyledString(author)), set);
        return set.Contains(number);
    };
    const RecordImporter::Preparer prepare = importer.MakePreparer();
    ASSERT_TRUE(prepare);

    // Made from other values than the record has: its own are filed.
    const auto other = prepare(fill("Dvořák, Antonín", "Příliš žluťoučký kůň"));
    // The prepared keys belong to one author and the record to another. Filing them unchecked
    // would make the record findable under Dvořák and lost under Nguyễn, and the two lookups below
    // check both sides.
    const auto saved = importer.Add(fill("Nguyễn, Văn", "Sông và biển"), other.get());
    ASSERT_EQ(saved.outcome, RecordImporter::Outcome::Saved);
    EXPECT_TRUE(authorHolds("Nguyễn, Văn", saved.recordNumber));
    EXPECT_FALSE(authorHolds("Dvořák, Antonín", saved.recordNumber));

    // Made before the duplicate rule changed: the key of the rule now is filed.
    const auto before = prepare(fill("Παπαδόπουλος, Γιώργος", "中文信息处理的研究"));
    // The rule now compares field 4 alone. It has to change between preparing and adding, or the
    // keys in hand would not be out of date.
    DuplicateOptions titleOnly;
    titleOnly.fieldCount = 1;
    titleOnly.fieldCodes[0] = 4;
    indexes.GetDuplicateOptions().Assign(titleOnly);
    ASSERT_EQ(
        importer.Add(fill("Παπαδόπουλος, Γιώργος", "中文信息处理的研究"), before.get()).outcome,
        RecordImporter::Outcome::Saved);
    // The author differs and the title matches, so this is a duplicate under the new rule just
    // when the saved record was keyed by its title alone.
    DBRecord sameTitle;
    fill("Smith, John", "中文信息处理的研究")(sameTitle);
    EXPECT_TRUE(indexes.HasDuplicate(sameTitle));

    // Made under the rule in force and from the same values: filed as made, and found.
    const auto current = importer.MakePreparer()(fill("Smith, John", "Tides of the north"));
    ASSERT_EQ(importer.Add(fill("Smith, John", "Tides of the north"), current.get()).outcome,
              RecordImporter::Outcome::Saved);
    DBRecord again;
    fill("Jones, Kate", "Tides of the north")(again);
    EXPECT_TRUE(indexes.HasDuplicate(again));
    importer.Finish();
}

TEST_F(ImportFixture, AnImportRaisesThePendingBudgetTillItEndsThenPutsItBack)
{
    PendingSetBudget& budget = DBDatabaseTestAccess::Indexes(db()).GetPendingBudget();
    const size_t before = budget.Limit();
    // The test needs a starting limit below the import's; otherwise raising it would change
    // nothing that could be seen.
    ASSERT_LT(before, kImportPendingSetBytes);
    const auto addBook = [](RecordImporter& importer) {
        return importer.Add([](DBRecord& record) { record.SetField(4, CStyledString("Title")); });
    };
    enum class End { finish, detach, destroy };
    // An import can end by Finish, by attaching no document or by destroying the importer, and
    // each way must put the limit back.
    for (const End end : {End::finish, End::detach, End::destroy}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto importer = std::make_unique<RecordImporter>(services);
        importer->Attach(doc.get());
        // Attaching does not raise the limit; the first added record does. An importer that never
        // adds anything leaves the budget alone.
        EXPECT_EQ(budget.Limit(), before);
        ASSERT_EQ(addBook(*importer).outcome, RecordImporter::Outcome::Saved);
        EXPECT_EQ(budget.Limit(), kImportPendingSetBytes);
        if (end == End::finish)
            importer->Finish();
        else if (end == End::detach)
            importer->Attach(nullptr);
        else
            importer.reset();
        EXPECT_EQ(budget.Limit(), before);
    }
    // One record from each round is there, so ending by detaching or destroying did not lose what
    // had been added.
    EXPECT_EQ(RecordCount(), 3);

    // A larger limit is never lowered; a limit someone else set meanwhile stays; of two
    // importers over one database, the first to end puts the limit back and the other
    // leaves it.
    budget.SetLimit(2 * kImportPendingSetBytes);
    RecordImporter first(services), second(services);
    first.Attach(doc.get());
    second.Attach(doc.get());
    addBook(first);
    EXPECT_EQ(budget.Limit(), 2 * kImportPendingSetBytes);
    // Stands for someone else changing the limit during the import. Finish must leave this value
    // and not bring back the doubled one seen at the start.
    budget.SetLimit(before);
    first.Finish();
    EXPECT_EQ(budget.Limit(), before);
    // The first importer can be used again after Finish. Both now import at once, and the limit is
    // back at its old value once the first ends, even though the second has not finished.
    addBook(first);
    addBook(second);
    first.Finish();
    EXPECT_EQ(budget.Limit(), before);
    second.Finish();
    EXPECT_EQ(budget.Limit(), before);
}

// Refuses every write to the key file once armed, as a disk does when it is full.
struct FullKeyFileDisk : FileChangeWatcher {
    // Installs itself and keeps the watcher it replaces, which the destructor puts back, so nested
    // instances must end in reverse order. The flag is declared before the pointer and is
    // therefore already false when the first write can arrive.
    FullKeyFileDisk() : previous(SetFileChangeWatcher(this)) {}
    ~FullKeyFileDisk() override { SetFileChangeWatcher(previous); }
    void OnWrite(const std::filesystem::path& path, uint64_t, const void*, size_t) override
    {
        // Other files can still be written, so the failure strikes when the save reaches the key
        // file. The exception leaves through the write that the database was making.
        if (full && path.extension() == ".qdx")
            CFileException::ThrowOsError(ENOSPC, path);
    }
    void OnSetLength(const std::filesystem::path&, uint64_t) override {}
    void OnSync(const std::filesystem::path&) override {}
    void OnRemove(const std::filesystem::path&) override {}
    void OnRename(const std::filesystem::path&, const std::filesystem::path&) override {}
    bool full = false;
    FileChangeWatcher* previous;
};

// A full disk in the middle of an import: the database writes nothing more and closes, the
// importer has no document left, and the database opens again at its last completed save
// (no blank records that never reached the file).
TEST_F(ImportFixture, AFullDiskEndsTheImportAtTheLastCompletedSave)
{
    const auto addBook = [](RecordImporter& importer, int i) {
        return importer.Add([i](DBRecord& record) {
            record.SetField(4, CStyledString("Title " + std::to_string(i)));
        });
    };
    RecordImporter importer(services);
    importer.Attach(doc.get());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(addBook(importer, i).outcome, RecordImporter::Outcome::Saved);
    // Completes the save that the database must fall back to, with records 0 to 19 in it.
    importer.Finish();
    {
        FullKeyFileDisk disk;
        // Forty more records are added while the disk still accepts writes. The disk fills up
        // afterwards, so the failure falls within Finish and not in an Add.
        for (int i = 20; i < 60; ++i)
            ASSERT_EQ(addBook(importer, i).outcome, RecordImporter::Outcome::Saved);
        disk.full = true;
        try {
            importer.Finish();
            ADD_FAILURE() << "the full disk went unnoticed";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
        }
        // The exception alone is not enough: the importer must also let go of the document, so
        // that nothing further is added to a closed database.
        EXPECT_EQ(importer.GetDocument(), nullptr);
        EXPECT_FALSE(db().IsOpen()); // closed without another write
        EXPECT_TRUE(std::filesystem::exists(JournalPathFor(path)));
    }
    // The view is taken off before its document goes, and the document goes before the same file
    // is opened again. The watcher has already been removed at the end of the block, so the
    // reopened database can write.
    doc->RemoveView(&view);
    doc.reset();
    DBDatabase reopened;
    Open(reopened, test::kWriteFlags);
    // Sixty records were added in all, and the forty after the completed save are gone.
    EXPECT_EQ(reopened.GetAllRecords().Count(), 20);
    reopened.Close();
}

TEST_F(ImportFixture, ConverterCallsWithoutADatabaseAnswerZero)
{
    ConverterImportSink sink(services);
    // With no document to hand out, the services make OpenDatabase fail for a good path as well as
    // a null one.
    services.doc = nullptr;
    EXPECT_EQ(sink.OpenDatabase(path.c_str()), 0);
    EXPECT_EQ(sink.OpenDatabase(nullptr), 0);
    int32_t number = 5;
    EXPECT_EQ(sink.SetOptions(1, 1), 0);
    EXPECT_EQ(sink.AddRecord(Book("A", "B"), &number), 0);
    // The number started at 5, so the refused call itself wrote the -1.
    EXPECT_EQ(number, -1);
    EXPECT_EQ(sink.Finish(), 0);
    EXPECT_EQ(RecordCount(), 0);
}

struct InterfaceTest : ImportFixture {
    // The interface is given its document directly, where the sink opens one by path.
    InterfaceTest() { object.AttachDocument(doc.get()); }
    ImportInterface object{services};
};

TEST_F(InterfaceTest, ArchivedRecordsKeepTheirIdUnlessTheyLeaveItToTheDatabase)
{
    struct Case {
        std::string id;
        bool automatic;
    };
    // An empty ID or one made of zeros asks for the automatic one, while "42" and "A12" are kept
    // as they are.
    const Case cases[] = {{"", true}, {"0", true}, {"000", true}, {"A12", false}, {"42", false}};
    for (const Case& c : cases) {
        const std::string next = db().NextRecordId();
        int32_t number = -1;
        ASSERT_TRUE(object.AddRecord(RecordImage(c.id, {{4, "Title " + c.id}}), number));
        const auto stored = Stored(number);
        EXPECT_EQ(stored->GetRecordIdText(), c.automatic ? next : c.id) << c.id;
        EXPECT_EQ(stored->GetField(4).GetText(), "Title " + c.id);
        // The numeric form of the ID must agree with its text, whether the database or the image
        // supplied that text.
        EXPECT_EQ(stored->GetRecordIdNumber(), ParseRecordIdNumber(stored->GetRecordIdText()));
    }
}

TEST_F(InterfaceTest, BadImagesRaiseErrorsAndSaveNothing)
{
    // Each bad image changes one thing in this good one, so its failure can be put down to that
    // change.
    const VariantBlob good = RecordImage("7", {{4, "Title"}});
    VariantBlob wrongType = good;
    wrongType.type = 8; // a string
    VariantBlob truncated = good;
    truncated.bytes.resize(truncated.bytes.size() - 3);
    VariantBlob badField = good;
    badField.bytes[18] = 60; // the first field index, past 44
    VariantBlob empty{kVariantByteArray, {}};

    int32_t number = 3;
    // A wrong variant type is checked through IsInvalidArgument, which needs the caught exception
    // itself; the damaged byte arrays below are told by their exception type.
    try {
        object.AddRecord(wrongType, number);
        ADD_FAILURE() << "a string variant was taken";
    } catch (const std::exception& e) {
        EXPECT_TRUE(IsInvalidArgument(e));
    }
    // The number is reset even when the call throws, so a caller cannot mistake its old value of 3
    // for a saved record.
    EXPECT_EQ(number, -1);
    for (const VariantBlob* blob : {&truncated, &badField, &empty})
        EXPECT_THROW(object.AddRecord(*blob, number), CArchiveException);
    EXPECT_EQ(RecordCount(), 0);
    // The untouched image is still accepted afterwards, so the failed calls left the object
    // usable.
    EXPECT_TRUE(object.AddRecord(good, number));
    EXPECT_EQ(RecordCount(), 1);
}

TEST_F(InterfaceTest, BeginAddEndOverTheInterface)
{
    services.discardAllowed = true;
    EXPECT_TRUE(object.BeginImport(true, true));
    int32_t first = -1, second = 0;
    ASSERT_TRUE(object.AddRecord(RecordImage("", {{1, "Smith"}, {4, "T"}}), first));
    // The same image again is a duplicate, and the services and BeginImport both allow discarding.
    // The call answers true with the number -1, unlike the refusal at the end, which answers
    // false.
    ASSERT_TRUE(object.AddRecord(RecordImage("", {{1, "Smith"}, {4, "T"}}), second));
    EXPECT_EQ(second, -1);
    view.hints.clear();
    object.EndImport();
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintRecordsChanged});
    // Marking was asked for too, and the discarded second record must not add a mark.
    EXPECT_EQ(db().GetMarkedRecords().Count(), 1);
    EXPECT_TRUE(db().GetMarkedRecords().Contains(first));

    // A record refused for its length answers false and counts as not saved.
    EXPECT_FALSE(object.AddRecord(RecordImage(std::string(21, 'x'), {}), second));
    EXPECT_EQ(RecordCount(), 1);
}

TEST_F(ImportFixture, InterfaceWithoutADocumentRefusesEveryCall)
{
    // No document is ever attached. Where the converter sink answers 0, this interface throws.
    ImportInterface object(services);
    int32_t number = 0;
    EXPECT_THROW(object.BeginImport(false, false), InvalidArgumentError);
    EXPECT_THROW(object.AddRecord(RecordImage("", {}), number), InvalidArgumentError);
    EXPECT_THROW(object.EndImport(), InvalidArgumentError);
}

// The default services open the database the program's way: a missing file is created, and
// the sink's hold is what keeps the document open.
TEST_F(ImportFixture, DefaultServicesCreateAMissingDatabase)
{
    DefaultApplicationServices defaults;
    const auto fresh = dir.File("fresh.qdt");
    {
        // The inner block ends the sink, and with it the hold on the document, before the file is
        // opened a second time.
        ConverterImportSink sink(defaults);
        ASSERT_EQ(sink.OpenDatabase(fresh.c_str()), 1);
        ASSERT_EQ(sink.AddRecord(Book("A", "B"), nullptr), 1);
        EXPECT_EQ(sink.Finish(), 1);
    }
    DBDatabase reopened;
    Open(reopened, test::kReadFlags, fresh);
    EXPECT_EQ(reopened.GetAllRecords().Count(), 1);
    reopened.Close();
}

} // namespace
} // namespace qx
