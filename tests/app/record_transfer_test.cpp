// Record transfer without windows: the record list data archive and its refusals, the drag
// identity and the drop decision, and drops into a database and into a group on real files.
#include <gtest/gtest.h>

#include <fstream>

#include "app/database_window/group_commands.h"
#include "app/database_window/record_transfer.h"
#include "database/database_opener.h"
#include "database/database_services.h"
#include "database/db_document.h"
#include "database/document_sorts.h"
#include "database/key_file_rebuild.h"
#include "platform/archive.h"
#include "platform/docview/view.h"
#include "tests/database/db_document_fixture.h"
#include "tests/database/record_set_helpers.h"

namespace qx {
namespace {

using test::Members;
using test::SetOf;

// Only a CArchiveException counts as a refusal. Any other exception escapes and fails the test, so
// the loader has to report damage through that one type.
bool Refused(const std::vector<uint8_t>& bytes)
{
    try {
        LoadRecordTransferData(bytes);
        return false;
    } catch (const CArchiveException&) {
        return true;
    }
}

TEST(RecordTransferData, RoundTripsPathAndSparseSet)
{
    // 70000 does not fit in 16 bits, so it would come back changed if the set cut its members to
    // that width.
    RecordTransferData data{"/data/refs.qdt", SetOf({1, 2, 1025, 70000})};
    const std::vector<uint8_t> bytes = StoreRecordTransferData(data);
    // Path: length byte, then the bytes; then the set's archive (empty name, count 4).
    ASSERT_GT(bytes.size(), 20u);
    // The path "/data/refs.qdt" is 14 bytes long, so its text fills indexes 1 to 14 and the set's
    // archive begins at index 15.
    EXPECT_EQ(bytes[0], 14);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 15), "/data/refs.qdt");
    const RecordTransferData loaded = LoadRecordTransferData(bytes);
    EXPECT_EQ(loaded.databasePath, data.databasePath);
    EXPECT_EQ(Members(loaded.records), (std::vector<int32_t>{1, 2, 1025, 70000}));
}

TEST(RecordTransferData, RefusesWhatDoesNotLoadWithinItsBytes)
{
    const std::vector<uint8_t> good =
        StoreRecordTransferData({"/data/refs.qdt", SetOf({1, 2, 1025})});
    // The whole archive has to load first. Otherwise the cuts below could be refused for an
    // unrelated reason and would prove nothing.
    ASSERT_FALSE(Refused(good));
    // Every cut short of the whole archive is refused.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_TRUE(Refused({good.begin(), good.begin() + long(length)})) << length;

    std::vector<uint8_t> trailing = good;
    // One zero byte after a complete archive is enough for a refusal: the loader must use up its
    // input exactly, not just find a valid start.
    trailing.push_back(0);
    // Path "/" and an empty set's head, then the chunk count and the chunks given.
    std::vector<uint8_t> head = StoreRecordTransferData({"/", RecordSet()});
    head.resize(head.size() - 2); // its chunk count, 0
    // The count is passed apart from the chunks so that a case can claim more chunks than it
    // supplies. It is stored low byte first: 60000 is 0xEA60 and becomes 0x60, 0xEA.
    auto withChunks = [&head](const std::vector<uint8_t>& chunks, uint16_t count) {
        std::vector<uint8_t> bytes(head.size() + 2 + chunks.size());
        std::copy(head.begin(), head.end(), bytes.begin());
        bytes[head.size()] = uint8_t(count & 0xFF);
        bytes[head.size() + 1] = uint8_t(count >> 8);
        std::copy(chunks.begin(), chunks.end(), bytes.begin() + long(head.size()) + 2);
        return bytes;
    };
    // The first byte of a packed chunk gives the number of packed bytes that follow, and a doubled
    // byte is followed by a run count. This well-formed chunk must load, which shows that the head
    // and the helper are sound before the damaged variants are tried.
    ASSERT_FALSE(Refused(withChunks({3, 0x00, 0x00, 127}, 1)));
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"bytes after the set", trailing},
        {"path longer than the bytes", {200, '/', 'a'}},
        {"empty path", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"run past 128 bytes", withChunks({4, 0xFF, 0xFF, 200, 0x01}, 1)},
        {"run code short of 128 bytes", withChunks({3, 0x01, 0x01, 10}, 1)},
        {"run count without its byte", withChunks({2, 0x05, 0x05}, 1)},
        {"more chunks than bytes", withChunks({0}, 60000)},
        {"raw chunk cut short", withChunks({0, 1, 2, 3}, 1)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Refused(c.bytes)) << c.what;
    // Chunks past the cap: each a two-byte packed empty chunk (0 followed by 128 zeros).
    std::vector<uint8_t> many;
    // The loop includes kMaxTransferChunks itself, so it builds one chunk more than the cap. Every
    // chunk is well formed, which leaves the number of chunks as the reason for the refusal.
    for (int i = 0; i <= kMaxTransferChunks; ++i)
        many.insert(many.end(), {3, 0x00, 0x00, 127});
    EXPECT_TRUE(Refused(withChunks(many, uint16_t(kMaxTransferChunks + 1))));
    // A chunk takes four bytes here, so this drops just the last one. Exactly the cap must still
    // load.
    many.resize(size_t(kMaxTransferChunks) * 4);
    EXPECT_FALSE(Refused(withChunks(many, uint16_t(kMaxTransferChunks))));
}

TEST(RecordTransferData, DragIdentityAndDropDecision)
{
    // Both identities carry this program's instance token, so it is the control part that must
    // make them differ.
    const DragIdentity a = NewDragIdentity(), b = NewDragIdentity();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.instance, ProgramInstanceToken());
    EXPECT_EQ(LoadDragIdentity(StoreDragIdentity(a)), a);
    // The instance comes first and each half is stored low byte first: 0x04030201 becomes 1, 2, 3,
    // 4.
    const std::array<uint8_t, 8> bytes = StoreDragIdentity({0x04030201, 0x08070605});
    EXPECT_EQ(bytes, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Seven bytes are one short of an identity, and the answer is an empty result instead of a
    // partly filled one.
    EXPECT_FALSE(LoadDragIdentity(std::span(bytes).first(7)));

    // The baseline has source a, target b and every flag set, which gives a move. `with` changes a
    // copy of it, so each answer below comes from one changed fact and no case affects the next.
    const DragOverFacts writable{true, a, b, true, true};
    auto with = [&](auto change) {
        DragOverFacts facts = writable;
        change(facts);
        return DecideDragOver(facts);
    };
    EXPECT_EQ(DecideDragOver(writable), DropAnswer::move);
    EXPECT_EQ(with([](DragOverFacts& f) { f.sourceAllowsMove = false; }), DropAnswer::copy);
    EXPECT_EQ(with([](DragOverFacts& f) { f.targetWritable = false; }), DropAnswer::none);
    EXPECT_EQ(with([](DragOverFacts& f) { f.source.reset(); }), DropAnswer::none);
    // With source and target the same list, the drop is refused even though everything else allows
    // it.
    EXPECT_EQ(with([&](DragOverFacts& f) { f.target = a; }), DropAnswer::none);
    EXPECT_EQ(with([](DragOverFacts& f) { f.hasRecordList = false; }), DropAnswer::none);
    // The same list number from another program is another list.
    EXPECT_EQ(with([&](DragOverFacts& f) {
                  f.target = {a.instance + 1, a.control};
              }),
              DropAnswer::move);
}

// Keeps the hint of each update the document sends, in order, so that a test can check both which
// notifications a drop caused and how many.
struct HintView : CView {
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

// Works with the base fixture's document `doc` and, once MakeOther has run, a second open
// document. A drop reaches the second one through the opener slot, so no test needs a window to
// open a database.
struct TransferTest : test::DocumentFixture {
    TransferTest()
    {
        SortIndexBuildSlot().Install(RunSortIndexBuild);
        doc->AddView(&view);
    }
    ~TransferTest() override
    {
        // `view` is a member of this class and is destroyed before the base fixture's members, so
        // the document must let go of it here.
        if (doc)
            doc->RemoveView(&view);
        if (other)
            other->OnCloseDocument();
        // The opener installed by MakeOther captures `this`. Putting the default back keeps the
        // slot from calling into a destroyed fixture.
        DatabaseOpenerSlot().Install(DatabaseHeadlessServices().openDatabase);
    }
    // A second database "other.qdt" with records "a", "b", "c", left open as `other`.
    std::vector<int32_t> MakeOther()
    {
        other = std::make_unique<DBDocument>();
        // The unique_ptr owns the document, so closing it must not delete it as well.
        other->m_bAutoDelete = false;
        EXPECT_TRUE(other->OpenFile(otherPath, kOpenCreateIfMissing));
        other->SetPathName(otherPath, false);
        std::vector<int32_t> n;
        for (const char* id : {"a", "b", "c"})
            n.push_back(AddRecord(other->GetDatabase(), id, std::string("Other ") + id));
        other->GetDatabase().FlushHeader();
        // Hands out the document that is already open for its own path and null for any other. The
        // pointer is only lent; the fixture keeps ownership.
        DatabaseOpenerSlot().Install([this](const std::filesystem::path& file, unsigned) {
            return IsSameDatabaseFile(file, otherPath) ? other.get() : nullptr;
        });
        return n;
    }
    // Looks the numbers up in this document's database. A set of numbers from `other` would name
    // different records here, so pass only sets that belong to db().
    std::vector<std::string> IdsOf(const RecordSet& set)
    {
        std::vector<std::string> ids;
        for (int32_t n : Members(set))
            ids.push_back(ReadId(db(), n));
        return ids;
    }

    HintView view;
    std::filesystem::path otherPath = dir.File("other.qdt");
    std::unique_ptr<DBDocument> other;
};

TEST_F(TransferTest, SourceMustBeAnExistingDatabaseFile)
{
    const auto text = dir.File("notes.txt");
    std::ofstream(text) << "not a database at all";
    // A folder with the database extension shows that the name alone does not make a source
    // acceptable.
    std::filesystem::create_directory(dir.File("folder.qdt"));
    // Zero means the source can be used; any other value is a refusal.
    EXPECT_EQ(CheckTransferSource(path), 0u);
    EXPECT_NE(CheckTransferSource("refs.qdt"), 0u); // relative
    EXPECT_NE(CheckTransferSource(dir.File("missing.qdt")), 0u);
    EXPECT_NE(CheckTransferSource(dir.File("folder.qdt")), 0u);
    EXPECT_NE(CheckTransferSource(text), 0u);

    // The drop checks its source itself, so a caller that skipped CheckTransferSource still gets a
    // false result and one message.
    EXPECT_FALSE(DropRecordsInto(*doc, {text, SetOf({0})}));
    EXPECT_EQ(prompt.Shown().size(), 1u);
}

TEST_F(TransferTest, SameFileOnlyByCanonicalPath)
{
    const auto upper = dir.File("REFS.qdt");
    // Needs a file system that tells upper from lower case. Elsewhere "REFS.qdt" would be the
    // existing file and the copy would throw.
    std::filesystem::copy_file(path, upper);
    std::filesystem::create_symlink(path, dir.File("link.qdt"));
    EXPECT_FALSE(IsSameDatabaseFile(path, upper));
    EXPECT_TRUE(IsSameDatabaseFile(path, dir.File("link.qdt")));
    std::filesystem::create_directory(dir.File("sub"));
    EXPECT_TRUE(IsSameDatabaseFile(path, dir.File("sub/../refs.qdt")));
}

TEST_F(TransferTest, DropFromAnotherDatabaseMarksExactlyTheCopies)
{
    const auto mine = AddRecords(2);
    // Marked before the drop and absent from the marks afterwards, which shows that a drop
    // replaces the earlier marks instead of adding to them.
    db().MarkRecord(mine[0]);
    const auto n = MakeOther();
    // A reference to the database's own set, so it shows the marks as they are after the drop.
    const RecordSet& marked = db().GetMarkedRecords();
    // A number the source lacks is left out without a message.
    ASSERT_TRUE(DropRecordsInto(*doc, {otherPath, SetOf({n[0], n[2], 999})}));
    EXPECT_EQ(IdsOf(marked), (std::vector<std::string>{"a", "c"}));
    // Two records of its own and two copies make four; 999 adds nothing.
    EXPECT_EQ(db().GetAllRecords().Count(), 4);
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(TransferTest, DropOnGroupAddsFromThisDatabaseAndCopiesFromAnother)
{
    const auto mine = AddRecords(3);
    db().CreateGroup("Reading");
    // The handle knows the group by name and looks it up in the document at each use, which is why
    // Get takes the document.
    GroupHandle group;
    group.SetName("Reading");
    CView sender;

    ASSERT_TRUE(DropRecordsIntoGroup(*doc, group, {path, SetOf({mine[0], mine[2]})}, &sender));
    EXPECT_EQ(Members(*group.Get(*doc)), (std::vector<int32_t>{mine[0], mine[2]}));
    EXPECT_EQ(db().GetAllRecords().Count(), 3); // no copies
    // One drop of two records sends a single group hint, not one for each record.
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintGroupChanged});

    const auto n = MakeOther();
    ASSERT_TRUE(DropRecordsIntoGroup(*doc, group, {otherPath, SetOf({n[1]})}, &sender));
    EXPECT_EQ(db().GetAllRecords().Count(), 4);
    EXPECT_EQ(IdsOf(db().GetMarkedRecords()), std::vector<std::string>{"b"});
    // The copy joins the two members already in the group, while the marks checked above hold the
    // copy alone.
    EXPECT_EQ(IdsOf(*group.Get(*doc)), (std::vector<std::string>{"1", "3", "b"}));

    db().DeleteGroup("Reading");
    // The record still exists, but the handle's name no longer finds a group, so the drop fails.
    EXPECT_FALSE(DropRecordsIntoGroup(*doc, group, {path, SetOf({mine[1]})}, &sender));
}

} // namespace
} // namespace qx
