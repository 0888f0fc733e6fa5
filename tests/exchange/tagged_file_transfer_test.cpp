// The Import File window's tagged transfer: source, temporary copy, messages and counts.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/import_file/tagged_file_transfer.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/process_temp_folder.h"
#include "tests/support/shipped_config.h"

namespace qx {
namespace {

using test::kConfigDir;

// The members, including those declared further down, are initialised before the constructor body
// runs, so source already has its path when the sample record is written to it.
struct TaggedFileTransferTest : test::DocumentFixture {
    TaggedFileTransferTest() { std::ofstream(source) << "TY  - Book\nTI  - From the file\n\n"; }
    TaggedTransferRequest Request()
    {
        // The values go in by position, so they must follow the order of the request's members.
        // The empty optional stands for text the user has not edited.
        return {source, std::nullopt, kConfigDir / "Tagged.cfg", path, {}};
    }
    bool TempIsEmpty() const { return temp.FileCount() == 0; }

    test::ScopedProcessTempFolder temp;
    std::filesystem::path source = dir.File("sample.txt");
};

TEST_F(TaggedFileTransferTest, EditedTextGoesThroughATemporaryCopyNamedAfterTheUsersFile)
{
    TaggedTransferRequest request = Request();
    // The blank line separates two records. The file on disk still holds its single record, so the
    // count of 2 can only come from the edited text.
    request.editedText = "TY  - Book\nTI  - Edited one\n\nTI  - Edited two\n";
    const TaggedTransferOutcome outcome = RunTaggedFileTransfer(request);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.imported, 2);
    EXPECT_TRUE(TempIsEmpty());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "Information in sample.txt has been successfully imported into refs.qdt.\n\n"
              "Number of records imported: 2\nNumber of duplicates discarded: 0");

    // Unedited: the file itself, and no temporary file is made.
    prompt.Clear();
    EXPECT_EQ(RunTaggedFileTransfer(Request()).imported, 1);
    EXPECT_TRUE(TempIsEmpty());
    // Both runs store into the same database: 2 edited records plus 1 from the file.
    EXPECT_EQ(db().GetAllRecords().Count(), 3);
}

TEST_F(TaggedFileTransferTest, NothingFoundAndFailuresAreSaidSo)
{
    // Truncating replaces the record the fixture's constructor wrote, leaving no tagged line to
    // import.
    std::ofstream(source, std::ios::trunc) << "not a tagged line\n";
    // Finding no records still counts as success; the user learns of it from the message alone.
    EXPECT_TRUE(RunTaggedFileTransfer(Request()).succeeded);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text.rfind("No records were found.", 0), 0u);

    // A bad format: its line in the message, no count message, nothing stored.
    prompt.Clear();
    const auto bad = dir.File("bad.cfg");
    std::ofstream(bad) << "record-end blank\nmap TI four\n";
    TaggedTransferRequest request = Request();
    request.configuration = bad;
    // Edited text is set so that this run too takes the path with a temporary copy, which must be
    // gone even after a failure.
    request.editedText = "TI  - x\n";
    EXPECT_FALSE(RunTaggedFileTransfer(request).succeeded);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    // "four" is not a field number, and it stands on the second line of the format.
    EXPECT_NE(prompt.Shown()[0].text.find("line 2"), std::string::npos) << prompt.Shown()[0].text;
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_EQ(db().GetAllRecords().Count(), 0);
}

} // namespace
} // namespace qx
