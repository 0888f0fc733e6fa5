#include "exchange/convert/database_rebuild.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "database/database_header_reader.h"
#include "database/sort_index_definitions.h"
#include "database/storage/journal_format.h"
#include "foundation/files/temp_folder.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "foundation/transfer/object_variant.h"
#include "resources/strings_conversion.h"
#include "tests/database/chunked_objects_test_support.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/power_loss_disk.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

struct ScriptedSteps : RebuildSteps {
    std::optional<fs::path> ChooseTarget(const fs::path&, const std::string& name) override
    {
        proposed.push_back(name);
        if (targets.empty())
            return std::nullopt;
        std::optional<fs::path> next = targets.front();
        targets.pop_front();
        return next;
    }
    bool ImportEarlierWorkforms() override { return importWorkforms; }
    bool ChooseWorkformRemap(WorkformRemapMap&) override { return true; }
    bool ShowDocument(DBDocument&) override
    {
        ++shown;
        return true;
    }

    std::deque<std::optional<fs::path>> targets;
    std::vector<std::string> proposed;
    bool importWorkforms = true;
    int shown = 0;
};

// A source database "refs.qdt" with five records (the fourth deleted), a group of the second
// and fifth and settings that differ from a new database's; closed, so the copy can open it
// exclusively.
struct RebuildTest : test::DocumentFixture {
    void MakeSource()
    {
        numbers = AddRecords(5);
        db().DeleteRecord(numbers[3]);
        RecordSet* group = db().CreateGroup("Reading");
        ASSERT_NE(group, nullptr);
        group->Add(numbers[1]);
        group->Add(numbers[4]);
        db().SaveGroup(*group);
        db().SetTitle("Thesis");
        DBDatabase::KeyRules rules = DBDatabaseTestAccess::KeyRules(db());
        rules.authorStops = StopWordList("von\nvan");
        db().SetKeyRules(rules);
        DataHeaderNumbering numbering = db().GetNumbering();
        numbering.startingRecordId = 500;
        numbering.recordIdIncrement = 7;
        db().SetNumbering(numbering);
        DuplicateOptions options;
        options.fieldCount = 1;
        options.fieldCodes[0] = 4;
        DBDatabaseTestAccess::Indexes(db()).GetDuplicateOptions().Assign(options);
        SortSpec custom;
        custom.AddKey({20, 1});
        DBDatabaseTestAccess::Indexes(db()).GetSortSpec(kCustomSortIndex).Assign(custom);
        db().FlushHeader();
    }
    void CloseSource()
    {
        doc->OnCloseDocument();
        doc.reset();
    }
    // The archive image of every record of the database at `at`, by number.
    std::map<int32_t, VariantBlob> Images(const fs::path& at)
    {
        DBDatabase database;
        Open(database, test::kReadFlags, at);
        std::map<int32_t, VariantBlob> images = test::RecordImages(database);
        database.Close();
        return images;
    }
    bool ShownMessage(unsigned id, long count = 1) const
    {
        const std::string text = StringTableToUtf8(FormatCountMessage(id, count));
        for (const auto& shown : prompt.Shown())
            if (shown.helpContext == id || shown.text == text)
                return true;
        return false;
    }

    // The source with `more` records besides, so that the copy takes many writes and a while.
    void MakeLargerSource(int more)
    {
        MakeSource();
        for (int i = 0; i < more; ++i)
            AddRecord(db(), std::to_string(100 + i), "Title " + std::string(80 + i % 200, 'x'));
        db().FlushHeader();
        CloseSource();
    }
    // Files of the folder whose name marks an unfinished copy.
    int UnfinishedFiles() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            count += entry.path().filename().string().find(".unfinished-") != std::string::npos;
        return count;
    }
    // What stands under the chosen name: nothing, or the whole copy of the source.
    void ExpectNothingOrTheWholeCopy(const std::map<int32_t, VariantBlob>& source,
                                     const std::string& what)
    {
        if (!fs::exists(copy)) {
            EXPECT_FALSE(fs::exists(DBFileSet::New(copy).key)) << what;
            return;
        }
        ++wholeCopies;
        ScriptedPrompt quiet;
        EXPECT_EQ(Images(copy), source) << what;
        EXPECT_TRUE(quiet.Shown().empty()) << what;
    }

    std::vector<int32_t> numbers;
    fs::path copy = dir.File("Copy of refs.qdt");
    int wholeCopies = 0;
    ScriptedSteps steps;
    test::ScriptedProgressFactory progress;
};

TEST(RebuildNames, ProposedNameDropsTheDatabaseExtension)
{
    const struct {
        const char* source;
        bool conversion;
        const char* proposed;
    } cases[] = {
        {"/data/Refs.qdt", false, "Copy of Refs"},   {"/data/Refs.qdt", true, "Refs"},
        {"/data/REFS.QDT", false, "Copy of REFS"},   {"/data/old.dat", true, "old.dat"},
        {"/data/a.qdt.qdt", false, "Copy of a.qdt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedRebuildName(c.source, c.conversion), c.proposed) << c.source;
}

TEST_F(RebuildTest, CopiesEveryRecordGroupAndSetting)
{
    MakeSource();
    CloseSource();
    const auto before = test::ReadBytes(path);
    steps.targets = {copy};

    EXPECT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
    EXPECT_EQ(steps.proposed, std::vector<std::string>{"Copy of refs"});
    EXPECT_EQ(steps.shown, 1);
    EXPECT_EQ(test::ReadBytes(path), before); // the source is never written
    ASSERT_FALSE(progress.ranges.empty());
    EXPECT_EQ(progress.ranges[0].high, 4);
    EXPECT_EQ(progress.ranges[0].titleId, IDS_REBUILDING_DATABASE);
    EXPECT_TRUE(prompt.Shown().empty()) << ::testing::PrintToString(ShownTexts());

    const auto images = Images(copy);
    EXPECT_EQ(images.size(), 4u);
    EXPECT_EQ(images, Images(path)); // the same numbers, times, IDs and fields
    std::string sourceNextId;
    {
        DBDatabase source;
        Open(source, test::kReadFlags, path);
        sourceNextId = source.NextRecordId();
        source.Close();
    }

    DBDatabase copied;
    Open(copied, test::kReadFlags, copy);
    EXPECT_EQ(copied.GetTitle(), "Thesis");
    EXPECT_EQ(copied.GetAuthorStopList(), StopWordList("von\nvan"));
    EXPECT_EQ(copied.GetNumbering().startingRecordId, 500u);
    EXPECT_EQ(copied.GetNumbering().recordIdIncrement, 7u);
    EXPECT_EQ(copied.GetIndexes().GetDuplicateOptions().fieldCount, 1);
    EXPECT_EQ(copied.GetIndexes().GetSortSpec(kCustomSortIndex).keys[0].keyCode, 20);
    ASSERT_EQ(copied.GetGroupCount(), 1);
    EXPECT_EQ(copied.GetGroup(0).GetName().GetText(), "Reading");
    EXPECT_TRUE(copied.GetGroup(0).Contains(numbers[1]));
    EXPECT_TRUE(copied.GetGroup(0).Contains(numbers[4]));
    EXPECT_EQ(copied.GetGroup(0).Count(), 2);
    // The indexes were built as records arrived: new records continue the numbering.
    EXPECT_EQ(copied.NextRecordId(), sourceNextId);
    copied.Close();
}

// A save that never finished (a kill, a full disk) left records in the data file past its
// journal's checkpoint: Rebuild copies the last completed save, never those, and leaves the
// database and its journal as they were.
TEST_F(RebuildTest, AnUnfinishedSaveIsNotBroughtBackAsIfSaved)
{
    MakeSource();
    for (int i = 0; i < 40; ++i)
        AddRecord(db(), std::to_string(100 + i), std::string(300, static_cast<char>('a' + i % 26)));
    // The data file alone, as a process that dies before the key file.
    DBDatabaseTestAccess::DataFile(db()).FlushHeader();
    db().Abort();
    doc.reset();
    const fs::path journal = JournalPathFor(path);
    ASSERT_TRUE(fs::exists(journal));
    const auto before = test::ReadBytes(path), journalBefore = test::ReadBytes(journal);
    steps.targets = {copy};

    EXPECT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(test::ReadBytes(journal), journalBefore);
    const auto images = Images(copy);
    EXPECT_EQ(images.size(), 4u);
    for (int32_t n : {numbers[0], numbers[1], numbers[2], numbers[4]})
        EXPECT_TRUE(images.count(n)) << n;
    // The copy it read went with the rebuild.
    EXPECT_TRUE(fs::is_empty(GetProcessTempFolder()));
}

TEST_F(RebuildTest, StopKeepsTheRecordsCopiedAndStillCopiesTheGroups)
{
    MakeSource();
    CloseSource();
    const auto before = test::ReadBytes(path);
    steps.targets = {copy};
    progress.stopAtUpdate = 2;

    EXPECT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
    EXPECT_EQ(test::ReadBytes(path), before);
    const auto images = Images(copy);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images.count(numbers[0]) && images.count(numbers[1]));

    DBDatabase copied;
    Open(copied, test::kReadFlags, copy);
    ASSERT_EQ(copied.GetGroupCount(), 1);
    // The fifth record never arrived, so the group does not name it.
    EXPECT_TRUE(copied.GetGroup(0).Contains(numbers[1]));
    EXPECT_EQ(copied.GetGroup(0).Count(), 1);
    copied.Close();
}

TEST_F(RebuildTest, DamagedRecordIsLeftOutAndCounted)
{
    MakeSource();
    test::Blob broken(1, 0x88); // too short for any record form
    DBDatabaseTestAccess::RecordTree(db()).ReplaceObject(broken, static_cast<uint32_t>(numbers[1]));
    db().FlushHeader();
    CloseSource();
    steps.targets = {copy};

    EXPECT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
    const auto images = Images(copy);
    EXPECT_EQ(images.size(), 3u);
    EXPECT_FALSE(images.count(numbers[1]));
    EXPECT_TRUE(ShownMessage(IDS_REBUILD_RECORDS_SKIPPED))
        << ::testing::PrintToString(ShownTexts());
}

// The disk fills at a write of the copy (any file of it): the copy fails with the disk-full
// error, nothing stands under the chosen name, a database that stood there is unchanged, and
// the unfinished files are gone.
TEST_F(RebuildTest, AFullDiskLeavesNothingUnderTheChosenName)
{
    const auto ofTheCopy = [](const fs::path& file) {
        return file.filename().string().find(".unfinished-") != std::string::npos;
    };
    MakeLargerSource(300);
    const auto source = Images(path);
    long total = 0;
    {
        test::FullDisk counting(-1, ofTheCopy);
        steps.targets = {copy};
        ASSERT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
        total = counting.Writes();
    }
    ASSERT_GT(total, 20);
    const fs::path copyKey = DBFileSet::New(copy).key;
    const auto earlier = test::ReadBytes(copy), earlierKey = test::ReadBytes(copyKey);
    for (const bool replacing : {true, false}) {
        if (!replacing) {
            fs::remove(copy);
            fs::remove(copyKey);
        }
        for (const long room : {0L, 3L, total / 3, total * 2 / 3, total - 2, total - 1}) {
            SCOPED_TRACE((replacing ? "replacing, room " : "room ") + std::to_string(room));
            steps.targets = {copy};
            bool failed = false;
            {
                test::FullDisk full(room, ofTheCopy);
                try {
                    failed =
                        RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps) == nullptr;
                } catch (const CFileException& e) {
                    EXPECT_EQ(e.m_cause, CFileException::diskFull);
                    failed = true;
                }
            }
            EXPECT_TRUE(failed);
            EXPECT_EQ(UnfinishedFiles(), 0);
            if (replacing) {
                EXPECT_EQ(test::ReadBytes(copy), earlier);
                EXPECT_EQ(test::ReadBytes(copyKey), earlierKey);
            } else {
                EXPECT_FALSE(fs::exists(copy));
                EXPECT_FALSE(fs::exists(copyKey));
            }
        }
    }
}

// The power goes at a change drawn over a whole copy, the disk kept as the loss may leave it
// (tests/support/power_loss_disk.h): the chosen name holds nothing or the whole copy.
TEST_F(RebuildTest, APowerCutLeavesNothingOrTheWholeCopy)
{
    MakeLargerSource(150);
    const auto source = Images(path);
    uint64_t changes = 0;
    {
        test::PowerLossDisk counter(0, 1);
        steps.targets = {copy};
        ASSERT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
        changes = counter.Changes();
    }
    ASSERT_GT(changes, 10u);
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        fs::remove(copy);
        fs::remove(DBFileSet::New(copy).key);
        // Every fourth round loses the power just after the copy ended, the changes its
        // files had not synced yet lost or kept by chance.
        const uint64_t cut = round % 4 == 3 ? changes + 1 : 1 + random() % changes;
        const std::string what =
            "cut at change " + std::to_string(cut) + " of " + std::to_string(changes);
        steps.targets = {copy};
        {
            test::PowerLossDisk disk(cut, random());
            try {
                RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps);
            } catch (const test::PowerCut&) {
            } catch (const std::exception&) {
            }
            disk.Materialize();
        }
        ExpectNothingOrTheWholeCopy(source, what);
    }
    EXPECT_GT(wholeCopies, 0);
}

// A process killed at any moment of a copy leaves nothing or the whole copy under the chosen
// name; what it left unfinished goes with the next copy to that name.
TEST_F(RebuildTest, AKilledCopyLeavesNothingOrTheWholeCopy)
{
    MakeLargerSource(2000);
    const auto source = Images(path);
    const auto runChild = [&] {
        const pid_t child = fork();
        if (child == 0) {
            steps.targets = {copy};
            const bool made = RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps);
            _exit(made ? 0 : 1);
        }
        return child;
    };
    // A whole copy first, timed.
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = runChild();
    int status = 0;
    waitpid(whole, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto full = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ExpectNothingOrTheWholeCopy(source, "not killed");
    std::mt19937 random(11);
    int killedUnfinished = 0;
    for (int round = 0; round < 20; ++round) {
        fs::remove(copy);
        fs::remove(DBFileSet::New(copy).key);
        const auto delay = std::chrono::microseconds(random() % (full.count() + 1));
        const pid_t child = runChild();
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        killedUnfinished += UnfinishedFiles() > 0;
        ExpectNothingOrTheWholeCopy(source, "killed after " + std::to_string(delay.count()) +
                                                " us of " + std::to_string(full.count()));
    }
    EXPECT_GT(killedUnfinished, 0) << "no kill fell inside a copy";
    // The next copy to the name takes the place of what the killed ones left.
    fs::remove(copy);
    steps.targets = {copy};
    ASSERT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
    EXPECT_EQ(UnfinishedFiles(), 0);
    EXPECT_EQ(Images(copy), source);
}

// A damaged leaf of the record tree in the middle of the data file: every record on the other
// leaves reaches the copy, and the closing message counts the records lost, not the damaged
// places.
TEST_F(RebuildTest, ADamagedLeafLosesOnlyItsRecordsAndTheCountSaysHowMany)
{
    MakeSource();
    for (int i = 0; i < 200; ++i)
        AddRecord(db(), std::to_string(100 + i), "Title " + std::string(60 + i % 90, 'y'));
    db().FlushHeader();
    // The records of each leaf, then a leaf in the middle zeroed.
    std::map<uint32_t, std::set<int32_t>> onLeaf;
    {
        BTreeCursor cursor(&DBDatabaseTestAccess::RecordTree(db()));
        for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext())
            onLeaf[cursor.Page()].insert(static_cast<int32_t>(cursor.GetNumberKey()));
    }
    const auto all = db().GetAllRecords();
    CloseSource();
    ASSERT_GT(onLeaf.size(), 4u);
    const auto damaged = std::next(onLeaf.begin(), static_cast<long>(onLeaf.size() / 2));
    std::vector<uint8_t> bytes = test::ReadBytes(path);
    std::fill_n(bytes.begin() + damaged->first, 2048, 0);
    test::WriteBytes(path, bytes);
    // A record with a chunk on the damaged leaf is lost; every other one is kept.
    std::set<int32_t> lost;
    for (const auto& [leaf, records] : onLeaf)
        if (leaf == damaged->first)
            lost.insert(records.begin(), records.end());
    steps.targets = {copy};

    EXPECT_NE(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
    const auto images = Images(copy);
    for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
        EXPECT_EQ(images.count(n), lost.count(n) ? 0u : 1u) << n;
    const long missing = all.Count() - static_cast<long>(images.size());
    EXPECT_EQ(missing, static_cast<long>(lost.size()));
    EXPECT_TRUE(ShownMessage(IDS_REBUILD_RECORDS_SKIPPED, missing))
        << ::testing::PrintToString(ShownTexts());
}

TEST_F(RebuildTest, SourceAsTargetIsRefusedAndTheNameAskedAgain)
{
    MakeSource();
    CloseSource();
    const auto before = test::ReadBytes(path);
    // A data file named like the source's key file would have that key file as its own.
    steps.targets = {path, dir.File("refs.qdx"), std::nullopt};

    EXPECT_EQ(RebuildDatabase(path, IDS_REBUILDING_DATABASE, false, steps), nullptr);
    EXPECT_EQ(steps.proposed.size(), 3u);
    EXPECT_TRUE(ShownMessage(IDS_REBUILD_TARGET_IS_SOURCE));
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(steps.shown, 0);
}

TEST_F(RebuildTest, AbandonedConversionLeavesNoFile)
{
    MakeSource();
    CloseSource();
    steps.targets = {copy};
    steps.importWorkforms = false;

    EXPECT_EQ(RebuildDatabase(path, IDS_CONVERTING_DATABASE, true, steps), nullptr);
    EXPECT_EQ(steps.proposed, std::vector<std::string>{"refs"});
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(DBFileSet::New(copy).key));
    EXPECT_EQ(steps.shown, 0);
}

TEST_F(RebuildTest, UnreadableSourceIsReportedAndNothingAsked)
{
    test::WriteBytes(dir.File("junk.qdt"), std::vector<uint8_t>(100, 0x41));
    steps.targets = {copy};
    EXPECT_EQ(RebuildDatabase(dir.File("junk.qdt"), IDS_REBUILDING_DATABASE, false, steps),
              nullptr);
    EXPECT_TRUE(steps.proposed.empty());
    EXPECT_EQ(prompt.Shown().size(), 1u);
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(RebuildTest, RepeatedRecordNumberEndsTheWalk)
{
    MakeSource();
    CloseSource();
    // The target already holds the fourth number, as a damaged tree yielding it twice would.
    DBDocument target;
    target.m_bAutoDelete = false;
    ASSERT_TRUE(target.OpenFile(copy, kOpenCreateIfMissing));
    DBRecord record;
    record.SetRecordIdText("x");
    target.GetDatabase().AddRecord(record, numbers[4]);

    DatabaseHeaderReader source;
    source.SetPath(path);
    CFileException error;
    ASSERT_TRUE(source.OpenFile(test::kReadFlags, &error));
    const RebuildRecordsResult result =
        CopyDatabaseRecords(source, target, IDS_REBUILDING_DATABASE, nullptr, nullptr);
    EXPECT_TRUE(result.endedAtRepeat);
    EXPECT_EQ(result.copied, 3);
    target.OnCloseDocument();
}

TEST_F(RebuildTest, TitleAndCommentOfTheTargetStayWhenEitherIsSet)
{
    MakeSource();
    db().SetComment("source comment");
    db().FlushHeader();
    CloseSource();
    DatabaseHeaderReader source;
    source.SetPath(path);
    CFileException error;
    ASSERT_TRUE(source.OpenFile(test::kReadFlags, &error));

    DBDatabase target;
    target.SetPath(copy);
    target.Create();
    target.SetComment("own");
    CopyDatabaseSettings(source, target);
    EXPECT_EQ(target.GetTitle(), "");
    EXPECT_EQ(target.GetComment(), "own");
    target.SetComment("");
    CopyDatabaseSettings(source, target);
    EXPECT_EQ(target.GetTitle(), "Thesis");
    EXPECT_EQ(target.GetComment(), "source comment");
    target.Close();
}

} // namespace
} // namespace qx
