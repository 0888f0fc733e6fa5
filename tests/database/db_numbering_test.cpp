/*
 * Covers two helpers of the database that need no open database: how the next record ID is worked
 * out from the largest numeric key, and how the data, key and journal files of one database are
 * found, named and renamed. The numbering tests are pure tables. The file tests put small text
 * files in a scratch folder and read them back, so the text shows which file ended up under which
 * name.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "database/db_file_set.h"
#include "database/record_numbering.h"
#include "platform/exceptions.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// The text is changed in place and keeps its leading zeros. In "1239" the 9 becomes 0 and carries
// into the 3, giving "1240"; "999" carries past the front and grows by a digit.
TEST(RecordNumberingTest, IncrementDecimalText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "1"},       {"0", "1"},        {"9", "10"},      {"0099", "0100"},
        {"999", "1000"}, {"9999", "10000"}, {"1239", "1240"}, {"19", "20"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        IncrementDecimalText(text, text.size());
        EXPECT_EQ(text, out) << in;
    }
}

// The key is the digits padded with zeros to 20 places, and the answer drops the padding: 20 with
// increment 10 gives "30". Without a usable key the answer is the start value, and an increment of
// 0 or less gives the key's own number back.
TEST(RecordNumberingTest, NextRecordIdFromTheLargestDigitKey)
{
    struct Case {
        std::optional<std::string_view> keyBefore;
        int32_t start, increment;
        const char* next;
    };
    const Case cases[] = {
        {std::nullopt, 10, 10, "10"},            // empty database
        {"00000000000000000020", 10, 10, "30"},  // IDs 10 and 20
        {"00000000000000000099", 10, 10, "109"}, // "0099" keys as 99
        {"00000000000000009999", 10, 1, "10000"},
        {"00000000000000000000", 10, 10, "10"}, // nothing after the zeros
        {"ABC", 10, 10, "10"},                  // an ID with letters sorts last
        {"00000000000000000020", 10, 0, "20"},  // no increment
        {"00000000000000000020", 10, -5, "20"},
        {std::nullopt, -7, 10, "-7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextRecordIdAfter(c.keyBefore, c.start, c.increment), c.next)
            << c.keyBefore.value_or("(none)");
}

// The stream is a temporary, so the file is written and closed when the statement ends and can be
// read at once.
void Touch(const std::filesystem::path& path, const char* text)
{
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as an empty string, which then fails against the expected
// text.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DatabaseFileSetTest, KeyFileFoundWhateverTheCase)
{
    test::TempDir dir;
    // No key file exists yet, so the name is made from the data file's, with the lower-case
    // extension.
    EXPECT_EQ(KeyFilePathFor(dir.Path() / "refs.qdt"), dir.Path() / "refs.qdx");
    Touch(dir.Path() / "FOO.QDX", "k");
    EXPECT_EQ(KeyFilePathFor(dir.Path() / "FOO.QDT"), dir.Path() / "FOO.QDX");
    Touch(dir.Path() / "FOO.qdx", "k");
    EXPECT_EQ(KeyFilePathFor(dir.Path() / "FOO.QDT"), dir.Path() / "FOO.qdx"); // exact first
}

// Find adopts FOO.QDX from the disk for foo.qdt, while New ignores it and derives the exact name.
// The journal name is the full data file name with a suffix, so both agree on it.
TEST(DatabaseFileSetTest, FindTakesTheKeyFileOnDiskNewTheExactName)
{
    test::TempDir dir;
    const auto data = dir.Path() / "foo.qdt";
    Touch(dir.Path() / "FOO.QDX", "k");
    const DBFileSet found = DBFileSet::Find(data);
    EXPECT_EQ(found.data, data);
    EXPECT_EQ(found.key, dir.Path() / "FOO.QDX");
    EXPECT_EQ(found.journal, dir.Path() / "foo.qdt-journal");
    const DBFileSet created = DBFileSet::New(data);
    EXPECT_EQ(created.key, dir.Path() / "foo.qdx");
    EXPECT_EQ(created.journal, found.journal);
}

TEST(DatabaseFileSetTest, RenameNeverReplacesAnotherDataFile)
{
    test::TempDir dir;
    const auto a = dir.Path() / "a.qdt", b = dir.Path() / "b.qdt", c = dir.Path() / "c.qdt";
    Touch(a, "data a");
    Touch(dir.Path() / "a.qdx", "key a");
    Touch(b, "data b");
    Touch(dir.Path() / "b.qdx", "key b");

    // The refusal must come before either file is touched: both files of b and the data of a keep
    // their text.
    EXPECT_THROW(RenameDatabaseFiles(DBFileSet::Find(a), b), CFileException);
    EXPECT_EQ(Contents(b), "data b");
    EXPECT_EQ(Contents(dir.Path() / "b.qdx"), "key b");
    EXPECT_EQ(Contents(a), "data a");

    // A key file with no data file beside it does not block the rename; it is replaced by the key
    // file of a.
    Touch(dir.Path() / "c.qdx", "stray key");
    RenameDatabaseFiles(DBFileSet::Find(a), c);
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.qdx"));
    EXPECT_EQ(Contents(c), "data a");
    EXPECT_EQ(Contents(dir.Path() / "c.qdx"), "key a");
}

// A missing key file makes the whole rename fail, and the data file must be found under its old
// name afterwards, not split from its set under the new one.
TEST(DatabaseFileSetTest, RenameWithoutKeyFileLeavesDataFileInPlace)
{
    test::TempDir dir;
    const auto a = dir.Path() / "a.qdt";
    Touch(a, "data a");
    EXPECT_THROW(RenameDatabaseFiles(DBFileSet::Find(a), dir.Path() / "d.qdt"), CFileException);
    EXPECT_EQ(Contents(a), "data a");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "d.qdt"));
}

} // namespace
} // namespace qx
