/*
 * Runs whole conversions of small earlier databases built in a temporary folder, with the dialogs,
 * messages and progress answered by scripts. A test writes OLD.DAT and, where it matters, a
 * settings file beside it, then calls the conversion and reads the new database back from disk.
 * The scripted steps hand out queued targets and note what was asked, so the tests can check both
 * the result and how far the conversion got. The workform list and its folders outlive a single
 * test, which is why names, files and folders are kept apart and cleared.
 */
#include "exchange/convert/earlier_database_conversion.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <optional>

#include "database/fields/workform_list.h"
#include "exchange/convert/database_rebuild.h"
#include "foundation/file_kind_folders.h"
#include "tests/database/db_document_fixture.h"
#include "tests/exchange/earlier_database_bytes.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TaggedFields;

// Stands in for the dialogs of a conversion: answers come from members set beforehand, and the
// questions are kept for the checks afterwards.
struct ScriptedConversionSteps : EarlierConversionSteps {
    std::optional<fs::path> ChooseTarget(const fs::path&, const std::string& name) override
    {
        // The name is noted before the queue is looked at, so a cancelled question counts as asked
        // too.
        proposed.push_back(name);
        // An empty queue answers like Cancel, as does a queued nullopt.
        if (targets.empty())
            return std::nullopt;
        std::optional<fs::path> next = targets.front();
        targets.pop_front();
        return next;
    }
    bool ChooseWorkformRemap(WorkformRemapMap& map) override
    {
        // Keeps a copy of the map as offered and leaves the map itself unchanged, so accepting
        // means accepting the proposed choices.
        offered = map;
        return acceptRemap;
    }
    bool ShowDocument(DBDocument&) override
    {
        ++shown;
        return true;
    }
    std::deque<std::optional<fs::path>> targets;
    std::vector<std::string> proposed;
    WorkformRemapMap offered;
    bool acceptRemap = true;
    int shown = 0;
};

// The fixture's own database is closed: the conversion makes "OLD.qdt" beside "OLD.DAT".
struct EarlierConversionTest : test::DocumentFixture {
    EarlierConversionTest()
    {
        // The document is closed before it is released, so the fixture's database is out of the
        // way when the conversion makes its own document.
        doc->OnCloseDocument();
        doc.reset();
        // Workform files made by a conversion land in this folder inside the temporary directory,
        // where the tests can count them.
        GetFileKindFolders(FileKind::Workform).AddFolder(forms);
        fs::create_directories(forms);
    }
    // The folder list is not a member of the fixture. Without this, later tests would still have
    // the folder of a finished test in it.
    ~EarlierConversionTest() override { GetFileKindFolders(FileKind::Workform).ClearFolders(); }

    // Queues one target and one Yes, then converts. If the conversion ends before it asks for a
    // target, the queued one stays in steps.targets.
    DBDocument* Convert()
    {
        steps.targets.push_back(target);
        prompt.Answer({IDYES});
        return ConvertEarlierDatabase(source, steps);
    }
    // The records of the new database, in number order.
    std::vector<std::unique_ptr<DBRecord>> Records()
    {
        DBDatabase database;
        Open(database, test::kReadFlags, target);
        std::vector<std::unique_ptr<DBRecord>> records;
        const RecordSet& all = database.GetAllRecords();
        // NextMember(-1) gives the first number and a negative answer ends the walk. The record is
        // placed in the vector first and then filled there.
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
            database.ReadRecord(*records.emplace_back(std::make_unique<DBRecord>()), n);
        database.Close();
        return records;
    }
    // A message after the question, naming the file.
    bool Reported(const std::string& file) const
    {
        // Starts at 1 because message 0 is the question, which names the database itself and would
        // match "OLD" whatever came later.
        for (size_t i = 1; i < prompt.Shown().size(); ++i)
            if (prompt.Shown()[i].text.find(file) != std::string::npos)
                return true;
        return false;
    }

    fs::path source = dir.File("OLD.DAT");
    fs::path target = dir.File("OLD.qdt"); // beside the source, as proposed
    fs::path forms = dir.File("forms");
    ScriptedConversionSteps steps;
    // Notes the progress ranges and positions, and can stop a conversion at a chosen update.
    test::ScriptedProgressFactory progress;
};

TEST_F(EarlierConversionTest, RecordsAndUserWorkformsReachTheNewDatabase)
{
    // A unique name: the workform list is the process's.
    const std::string name = "Clippings " + std::to_string(::getpid() % 1000);
    // The Macintosh flag decides the character set: byte 0x8E in "Caf\x8E" must come out as 0xE9.
    test::Format20File dat(true);
    // "Caf\x8E" takes positions 0-3 and its separator 4, so the italic run from 5 covers field 9
    // from its first character.
    dat.Add(test::Format20File::Stream(
        1, 11,
        test::Concat(TaggedFields({{7, "Caf\x8E"}, {9, "Title"}}),
                     test::RunTable({test::RunEntry(0, 0), test::RunEntry(5, 2)}))));
    // Workform 20 is the first user workform and belongs to the first block after the settings
    // header.
    dat.Add(test::Format20File::Stream(20, 12, TaggedFields({{4, "Notes"}, {5, "Page"}})));
    // A settings file gives at most six user workforms, 20 to 25, so 30 has no block to belong to.
    dat.Add(test::Format20File::Stream(30, 13, TaggedFields({{4, "Odd"}})));
    test::WriteBytes(source, dat.bytes);
    test::SettingsFile qmt;
    qmt.AddWorkform(name, {{4, "Heading"}, {5, "Where"}, {9, "Journal"}});
    // The settings name is in lower case while the database is OLD.DAT; the two must be matched
    // all the same.
    test::WriteBytes(dir.File("old.qmt"), qmt.bytes);
    // Kept to show at the end that the conversion leaves the old database byte for byte as it was.
    const auto before = test::ReadBytes(source);

    DBDocument* made = Convert();
    ASSERT_NE(made, nullptr) << ::testing::PrintToString(ShownTexts());
    EXPECT_EQ(steps.proposed, std::vector<std::string>{"OLD"});
    EXPECT_EQ(steps.shown, 1);
    EXPECT_NE(prompt.Shown().at(0).text.find("The database OLD was created"), std::string::npos);
    ASSERT_FALSE(progress.ranges.empty());
    // The range counts blocks: three header blocks and three records of one block each make 6.
    EXPECT_EQ(progress.ranges[0].high, 6);
    EXPECT_EQ(progress.ranges[0].titleId, IDS_CONVERTING_DATABASE);
    EXPECT_EQ(progress.positions.back(), 6);

    const WorkformDefinition* form = TheWorkformList().FindByName(name);
    ASSERT_NE(form, TheWorkformList().GetDefaultDefinition());
    EXPECT_TRUE(fs::exists(form->GetFilePath()));
    EXPECT_STREQ(TheWorkformList().GetFieldLabel(form->GetId(), 4), "Heading");
    EXPECT_TRUE(TheWorkformList().IsFieldUsed(form->GetId(), 9));
    EXPECT_FALSE(TheWorkformList().IsFieldUsed(form->GetId(), 6));
    // Field 9 without field 10: the journal-title choice is offered.
    EXPECT_EQ(steps.offered.count(form->GetId()), 1u);

    const auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->GetWorkform(), 1);
    EXPECT_EQ(records[0]->GetField(7).GetText(), "Caf\xE9");
    EXPECT_EQ(records[0]->GetField(9).GetRuns()[0].styleBits, FormatRun::kItalic);
    EXPECT_EQ(records[1]->GetWorkform(), form->GetId());
    EXPECT_EQ(records[1]->GetField(4).GetText(), "Notes");
    EXPECT_EQ(records[2]->GetWorkform(), kDefaultWorkformId); // no seventh user workform
    EXPECT_EQ(test::ReadBytes(source), before);

    // A second conversion finds the workform by its name and makes no file.
    const auto files = std::distance(fs::directory_iterator(forms), fs::directory_iterator());
    // The database and its key file both go, so the second conversion can make the same target
    // anew while the workform list keeps the new workform.
    fs::remove(target);
    fs::remove(DBFileSet::New(target).key);
    made = Convert();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::distance(fs::directory_iterator(forms), fs::directory_iterator()), files);
    EXPECT_EQ(Records()[1]->GetWorkform(), form->GetId());
}

TEST_F(EarlierConversionTest, WithoutSettingsUserWorkformRecordsGetWorkformOne)
{
    // The header names the underscore as the underline delimiter. No settings file is written, so
    // workform 21 has no definition to turn into.
    test::DosFile dat(13, false, '_');
    dat.Add(test::DosFile::Stream(21, 5, TaggedFields({{4, "a_b_"}})));
    // One header block and one record block are 512 bytes, too few for the header check, hence the
    // padding.
    test::WriteBytes(source, dat.Finished());

    DBDocument* made = Convert();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Reported("OLD")) << ::testing::PrintToString(ShownTexts());
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetWorkform(), 1);
    // Both underscores are removed and switch the style: "a" stays plain and "b" becomes run 1,
    // underlined.
    EXPECT_EQ(records[0]->GetField(4).GetText(), "ab");
    EXPECT_EQ(records[0]->GetField(4).GetRuns()[1].styleBits, FormatRun::kUnderline);
}

TEST_F(EarlierConversionTest, DamagedChainKeepsTheRecordsBeforeIt)
{
    test::Format20File dat;
    dat.Add(test::Format20File::Stream(1, 1, TaggedFields({{7, "first"}})));
    const uint32_t broken = dat.Add(test::Format20File::Stream(1, 2, TaggedFields({{7, "x"}})));
    // The file has blocks 0-4 and the second record is block 4, so 99 leads outside it.
    dat.bytes[broken * 256 + 252] = 99; // next block past the end
    test::WriteBytes(source, dat.bytes);
    // A header block alone is a settings file without workforms. It is there so that no message
    // about missing settings can add to the exact count below.
    test::WriteBytes(dir.File("OLD.QMT"), test::SettingsFile().bytes);

    DBDocument* made = Convert();
    // A read error partway still gives a document, holding what was read before it.
    ASSERT_NE(made, nullptr);
    // The question, then the failure: what could not be read, and where the records are.
    ASSERT_EQ(prompt.Shown().size(), 2u) << ::testing::PrintToString(ShownTexts());
    EXPECT_EQ(prompt.Shown()[1].text,
              "An error occurred while reading OLD.DAT.\n\nThe records read before the error are "
              "in the new database OLD.qdt; the rest of the old database could not be "
              "converted.");
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetField(7).GetText(), "first");
}

TEST_F(EarlierConversionTest, NoCancelAndUnreadableFilesMakeNothing)
{
    test::Format20File dat;
    dat.Add(test::Format20File::Stream(1, 1, TaggedFields({{7, "x"}})));
    test::WriteBytes(source, dat.bytes);

    prompt.Answer({IDNO});
    EXPECT_EQ(ConvertEarlierDatabase(source, steps), nullptr);
    // No target was asked for, so the question comes before the choice of a name.
    EXPECT_TRUE(steps.proposed.empty());

    // The source itself is refused as the new database and the name asked again; Cancel.
    steps.targets = {source, std::nullopt};
    // Yes answers the question and OK the message that refuses the source as target. The second
    // queued answer, nullopt, then cancels.
    prompt.Answer({IDYES, IDOK});
    EXPECT_EQ(ConvertEarlierDatabase(source, steps), nullptr);
    EXPECT_EQ(steps.proposed, (std::vector<std::string>{"OLD", "OLD"}));
    EXPECT_EQ(test::ReadBytes(source), dat.bytes);
    EXPECT_FALSE(fs::exists(target));

    // Not a block database: nothing is asked after the question.
    test::WriteBytes(source, Bytes(800, 'j'));
    // 800 bytes are long enough for the header check, so it is the content that is refused. The
    // two proposals counted next are those of the step before.
    EXPECT_EQ(Convert(), nullptr);
    EXPECT_EQ(steps.proposed.size(), 2u);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(EarlierConversionTest, StopKeepsTheRecordsConverted)
{
    test::Format20File dat;
    for (int i = 1; i <= 4; ++i)
        dat.Add(test::Format20File::Stream(1, static_cast<uint32_t>(i),
                                           TaggedFields({{7, "r" + std::to_string(i)}})));
    test::WriteBytes(source, dat.bytes);
    test::WriteBytes(dir.File("OLD.QMT"), test::SettingsFile().bytes);
    // The four records lie in blocks 3-6. Stopping at the third update leaves two of them, and the
    // document is still made.
    progress.stopAtUpdate = 3;

    DBDocument* made = Convert();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Records().size(), 2u);
}

TEST_F(EarlierConversionTest, WorkformWithoutAFreeFileNameAbandonsTheConversion)
{
    // Every short name of "Q" is taken: Q, Q0-Q9, Q10-Q99, Q100-Q999.
    std::ofstream(forms / "Q.QWF");
    // The numbers carry no leading zeros, so together with Q.QWF this takes 1001 names.
    for (int n = 0; n <= 999; ++n)
        std::ofstream(forms / ("Q" + std::to_string(n) + ".QWF"));
    test::Format20File dat;
    dat.Add(test::Format20File::Stream(20, 1, TaggedFields({{4, "x"}})));
    test::WriteBytes(source, dat.bytes);
    test::SettingsFile qmt;
    qmt.AddWorkform("q", {{4, "Heading"}});
    test::WriteBytes(dir.File("OLD.QMT"), qmt.bytes);

    // The failed workform ends the conversion as a whole: one message after the question, no
    // target file and no document shown.
    EXPECT_EQ(Convert(), nullptr);
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_NE(prompt.Shown()[1].text.find("The workform q cannot be created"), std::string::npos);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(steps.shown, 0);
}

} // namespace
} // namespace qx
