// The subject term index: field codes, date keys, the terms each kind of field gives, rows in
// key order with their record counts, and the temporary file's life.
#include "output/subject/subject_index.h"

#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "database/fields/date_value.h"
#include "database/fields/workform_list.h"
#include "resources/strings_database_document.h"
#include "tests/database/db_document_fixture.h"
#include "tests/output/subject_fixture.h"
#include "tests/support/process_temp_folder.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using Rows = std::vector<std::pair<std::string, int>>;

TEST(SubjectFieldCodes, OneBytePerSubjectBitInOrder)
{
    const struct {
        std::vector<int> bits;
        std::string codes;
    } cases[] = {
        {{}, ""},
        {{1}, "\xFC"},
        {{2, 46}, std::string("\x01\x2D")},
        {{46, 5, 1}, std::string("\xFC\x04\x2D")},
        // Bit 0 and the bits above 46 name no field: they never reach the record.
        {{0, 47, 3}, std::string("\x02")},
    };
    for (const auto& c : cases) {
        FieldSet fields;
        for (int bit : c.bits)
            fields.Set(bit);
        EXPECT_EQ(MakeSubjectFieldCodes(fields), c.codes) << c.bits.size();
    }
}

TEST(SubjectDateKey, StartDateThenRangeEndAsHexDigits)
{
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"1995", "87CB0000"},
        {"March 15, 1999", "87CF030F"},
        {"1995-1997", "87CB000087CD0000"},
        {"44 B.C.", "002C0000"}, // qualifier 2 clears the top bit: before every A.D. year
        {"In Press", "FFFF0000"},
        {"n.d.", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeDateTermKey(c.text), c.key) << c.text;
    // A range sorts after the single date it starts with.
    EXPECT_LT(MakeDateTermKey("1995"), MakeDateTermKey("1995-1997"));
}

struct SubjectIndexTest : test::SubjectFixture {};

TEST_F(SubjectIndexTest, EachKindOfFieldGivesItsTerms)
{
    AddThree();
    const struct {
        const char* name;
        std::initializer_list<int> bits;
        bool eachAuthor;
        bool split;
        Rows rows;
    } cases[] = {
        {"authors separately",
         {2},
         true,
         false,
         {{"Brown, Lee", 1}, {"Jones, Kay", 1}, {"Smith, John", 2}}},
        {"authors whole",
         {2},
         false,
         false,
         {{"Brown, Lee", 1}, {"Smith, John", 1}, {"Smith, John//Jones, Kay", 1}}},
        // Keywords are split whatever the split option says.
        {"keywords", {46}, true, false, {{"Birds", 1}, {"Cats", 1}, {"Dogs", 1}, {"Pets", 2}}},
        // Dates sort by start, then end; a text without a year by its text key after them.
        {"dates", {21}, true, false, {{"1995", 1}, {"1995-1997", 1}, {"n.d.", 1}}},
        // Call numbers whole sort in shelf order (QA76 before QA100).
        {"call numbers", {45}, true, false, {{"QA76 / QA77", 1}, {"QA100", 1}}},
        {"call numbers split", {45}, true, true, {{"QA100", 1}, {"QA76 ", 1}, {"QA77", 1}}},
        {"titles split on nothing",
         {5},
         true,
         true,
         {{"Birds", 1}, {"Cats at home", 1}, {"Dogs", 1}}},
        {"nothing chosen", {}, true, false, {}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<SubjectIndex> index = Index(c.bits, c.eachAuthor, c.split);
        ASSERT_TRUE(index) << c.name;
        EXPECT_EQ(TermRows(*index), c.rows) << c.name;
    }
}

TEST_F(SubjectIndexTest, WorkformNamesListTheRecordsOfEachWorkform)
{
    AddSubjectRecord({"1", "A", "", "", "", "", 0});
    AddSubjectRecord({"2", "B", "", "", "", "", 1});
    AddSubjectRecord({"3", "C", "", "", "", "", 0});
    const std::unique_ptr<SubjectIndex> index = Index({1});
    ASSERT_TRUE(index);
    std::map<std::string, int> expected;
    for (int16_t id : {0, 1, 0})
        ++expected[db().GetWorkforms().GetName(id)];
    std::map<std::string, int> rows;
    for (const auto& [name, count] : TermRows(*index))
        rows[name] = count;
    EXPECT_EQ(rows, expected);
}

TEST_F(SubjectIndexTest, FirstRecordNamesATermAndRecordsAreCountedOnce)
{
    AddSubjectRecord({"1", "A", "", "cats/CATS", "", ""});
    AddSubjectRecord({"2", "B", "", "Cats", "", ""});
    const std::unique_ptr<SubjectIndex> index = Index({46});
    ASSERT_TRUE(index);
    EXPECT_EQ(TermRows(*index), (Rows{{"cats", 2}}));
}

TEST_F(SubjectIndexTest, TermsHeldInMemoryReachTheTreeWhateverTheirNumber)
{
    // More terms than are held at once: the first batch is written while the record is read,
    // and a later record adds to terms of both batches.
    const int count = static_cast<int>(SubjectIndex::kMaxHeldTerms) + 100;
    const auto word = [](int i) {
        char text[8];
        std::snprintf(text, sizeof text, "k%05d", i);
        return std::string(text);
    };
    std::string keywords;
    for (int i = 0; i < count; ++i)
        keywords += (i ? "/" : "") + word(i);
    AddSubjectRecord({"1", "A", "", keywords, "", ""});
    AddSubjectRecord({"2", "B", "", "K00000/" + word(count - 1), "", ""});
    const std::unique_ptr<SubjectIndex> index = Index({46});
    ASSERT_TRUE(index);
    const Rows rows = TermRows(*index);
    ASSERT_EQ(rows.size(), static_cast<size_t>(count));
    EXPECT_EQ(rows.front(), (std::pair<std::string, int>("k00000", 2)));
    EXPECT_EQ(rows.back().second, 2);
    EXPECT_EQ(rows[1].second, 1);
}

TEST_F(SubjectIndexTest, TheTemporaryFileIsPrivateAndGoesWithTheIndexOnEveryPath)
{
    AddThree();
    test::ScopedProcessTempFolder temp;
    {
        const std::unique_ptr<SubjectIndex> index = Index({46});
        ASSERT_TRUE(index);
        const std::filesystem::path path = index->GetFilePath();
        EXPECT_EQ(path.parent_path(), GetProcessTempFolder());
        EXPECT_EQ(path.parent_path().parent_path().parent_path(), temp.Path());
        EXPECT_EQ(path.filename().string().rfind("qx", 0), 0u);
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    EXPECT_EQ(temp.FileCount(), 0u);

    // Stop during the build: no index, and no file left behind.
    test::ScriptedProgressFactory progress;
    progress.stopAtUpdate = 2;
    EXPECT_FALSE(Index({46}));
    ASSERT_FALSE(progress.ranges.empty());
    EXPECT_EQ(progress.ranges[0].titleId, IDS_BUILDING_SUBJECT_TERMS);
    EXPECT_EQ(temp.FileCount(), 0u);
}

} // namespace
} // namespace qx
