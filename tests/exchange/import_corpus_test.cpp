// The shipped import formats over a corpus of exports shaped as bibliographic databases,
// publishers, reference managers and library catalogues give them (tests/data/import-corpus:
// each file beside the records it must give, "<file>.expected"). Every record is imported, at
// least 99% of the fields are right, and every field stored is one its workform shows.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "database/fields/built_in_workforms.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/file_kind_folders.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/styled_text_bridge.h"
#include "tests/exchange/import_test_support.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;
const std::filesystem::path kCorpusDir = qx::test::DataDir() / "import-corpus";

// Only the files listed here are run. Each needs its ".expected" file beside it: one that is
// missing reads as no records and stops the test at the check for an empty list.
const char* const kCorpus[] = {
    "ris-publisher.ris",   "ris-database.ris",   "ris-manager.ris", "ris-utf16.ris",
    "medline-pubmed.nbib", "medline-nopmid.txt", "wos-export.ciw",  "catalogue.mrk",
    "catalogue-lines.txt", "endnote.enw",
};

// What one stored record must hold. A field number absent from the map means the field must be
// empty, so stray text counts as an error.
struct ExpectedRecord {
    int16_t workform = 0;
    std::map<int, std::string> fields; // UTF-8, paragraphs joined by CR
};

// The skipped numbers are compared as a sequence, so they must stand in the order in which the
// report gives them.
struct ExpectedFile {
    std::string format;
    std::vector<int32_t> skipped;
    std::vector<ExpectedRecord> records;
};

// "format F", "skipped N", then per record "workform N" and "N text" lines; a field given on
// several lines holds them as paragraphs.
ExpectedFile ReadExpected(const std::filesystem::path& path)
{
    // A file that cannot be opened gives no lines and so an empty result; the caller checks for
    // that.
    std::ifstream in(path, std::ios::binary);
    ExpectedFile file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first blank divides the line, so a value may hold blanks itself: "4 A short
        // title" gives key "4" and value "A short title". A line without a blank is all key, with
        // an empty value.
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (key == "format") {
            file.format = value;
        } else if (key == "skipped") {
            file.skipped.push_back(std::stoi(value));
        } else if (key == "workform") {
            // Begins a new record, to which the field lines below it belong. A workform line must
            // therefore come before the first field line.
            file.records.push_back({static_cast<int16_t>(std::stoi(value)), {}});
        } else {
            // Any other key must be a field number, as std::stoi throws on a word. Two lines "1
            // Smith" and "1 Jones" give "Smith\rJones"; the CR is added only once the field holds
            // text.
            std::string& field = file.records.back().fields[std::stoi(key)];
            field += (field.empty() ? "" : "\r") + value;
        }
    }
    return file;
}

// Composes the text so that two spellings of one letter compare equal: "e" followed by U+0301
// becomes the single "é". The expected and the stored text both pass through here, otherwise
// equal-looking values could differ.
std::string Nfc(const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it is not deleted here.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    std::string utf8;
    nfc->normalize(text, status).toUTF8String(utf8);
    return U_SUCCESS(status) ? utf8 : "(not normalised)";
}

// The stored field as Unicode text, composed: the code-page runs read back.
std::string FieldText(const CStyledString& field)
{
    const std::u32string text = DecodeStyledString(field).text;
    // Both types are 32 bits wide and hold one code point per element, so the buffer can be passed
    // on and the length is a count of code points.
    return Nfc(icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                             static_cast<int32_t>(text.size())));
}

// Looks the field number up among the fields of the built-in workform with this number. A workform
// that is not built in shows no field, so the answer is false.
bool WorkformShows(int16_t workform, int field)
{
    for (const BuiltInWorkform& builtIn : BuiltInWorkforms())
        if (builtIn.id == workform)
            return std::any_of(builtIn.fields.begin(), builtIn.fields.end(),
                               [&](const auto& used) { return used.first == field; });
    return false;
}

// The folder list for configuration files is shared and outlasts a test. It is emptied first, so
// that formats are looked for in the shipped folder alone, and emptied again at the end so that
// later tests do not inherit it.
struct ImportCorpusTest : test::ImportFixture {
    ImportCorpusTest()
    {
        settings::DiscardDuplicates.Set(0);
        GetFileKindFolders(FileKind::Config).ClearFolders();
        GetFileKindFolders(FileKind::Config).AddFolder(kConfigDir);
    }
    ~ImportCorpusTest() override { GetFileKindFolders(FileKind::Config).ClearFolders(); }
};

// Imports each corpus file into the same database and compares it record by record. Counts, skips
// and placement are checked strictly; wrong workforms and field values are only tallied, and the
// 99% is taken over the whole corpus, not over each file.
TEST_F(ImportCorpusTest, EveryRecordAndAlmostEveryFieldOfRealShapedExports)
{
    int compared = 0;
    int right = 0;
    std::ostringstream wrong;
    for (const char* name : kCorpus) {
        SCOPED_TRACE(name);
        const ExpectedFile expected = ReadExpected(kCorpusDir / (std::string(name) + ".expected"));
        ASSERT_FALSE(expected.records.empty());
        const std::size_t before = StoredRecords().size();

        TaggedTransferEngine engine([this] { return MakeDocumentImportSink(doc.get()); });
        ASSERT_TRUE(engine.Initialize() && engine.SetImportFile(kCorpusDir / name) &&
                    engine.SetImportFormat(expected.format) && engine.SetTargetDatabase(path) &&
                    engine.BeginImport())
            << engine.GetLastError();
        while (engine.ProcessFile()) {
        }
        engine.EndImport();
        ASSERT_FALSE(engine.HasFailed()) << engine.GetLastError();

        // Every record read is imported or skipped for the reason the file shows.
        const ImportReport& report = engine.GetReport();
        EXPECT_EQ(report.imported, static_cast<int32_t>(expected.records.size()));
        // Skipped records count as read: 5 expected and 1 skipped must give 6.
        EXPECT_EQ(report.read,
                  static_cast<int32_t>(expected.records.size() + expected.skipped.size()));
        // The report holds its skips in entries with several record numbers each; they are joined
        // into one list, entry after entry, before the comparison.
        std::vector<int32_t> skipped;
        for (const ImportReport::Skip& skip : report.skipped)
            skipped.insert(skipped.end(), skip.records.begin(), skip.records.end());
        EXPECT_EQ(skipped, expected.skipped);
        EXPECT_EQ(report.cutCount, 0);

        const auto stored = StoredRecords();
        // Records are paired by position below, so a missing or extra one would shift all that
        // follow; the test stops here instead.
        ASSERT_EQ(stored.size(), before + expected.records.size());
        for (std::size_t i = 0; i < expected.records.size(); ++i) {
            const DBRecord& record = *stored[before + i];
            const ExpectedRecord& want = expected.records[i];
            const std::string where = std::string(name) + " record " + std::to_string(i + 1);
            // The workform counts as one comparison, like a field.
            ++compared;
            if (record.GetWorkform() == want.workform)
                ++right;
            else
                wrong << where << ": workform " << record.GetWorkform() << ", not " << want.workform
                      << "\n";
            // Goes over all 45 fields, not just the expected ones, so that text stored in the
            // wrong field is found too.
            for (int n = 1; n <= 45; ++n) {
                const std::string got = FieldText(record.GetField(n));
                const auto found = want.fields.find(n);
                const std::string wanted = found == want.fields.end()
                                               ? ""
                                               : Nfc(icu::UnicodeString::fromUTF8(found->second));
                // Fields empty on both sides are not counted. Otherwise a record with 8 filled
                // fields would add 37 easy hits and hide real errors in the share.
                if (got.empty() && wanted.empty())
                    continue;
                ++compared;
                if (got == wanted)
                    ++right;
                else
                    wrong << where << " field " << n << ": \"" << got << "\", not \"" << wanted
                          << "\"\n";
                // Stored text always shows under a label of the record's workform.
                EXPECT_TRUE(got.empty() || WorkformShows(record.GetWorkform(), n))
                    << where << " field " << n << " is outside workform " << record.GetWorkform();
            }
        }
    }
    // With nothing compared the share is 0, which fails the check, and no division by zero takes
    // place. As an example, 4 wrong of 400 give exactly 0.99 and pass, while 5 wrong give 0.9875
    // and fail.
    const double share = compared ? static_cast<double>(right) / compared : 0;
    // The mismatches are printed even when the test passes, so those within the tolerated 1% stay
    // visible.
    std::cout << right << " of " << compared << " fields right\n" << wrong.str();
    EXPECT_GE(share, 0.99) << wrong.str();
    // Keeps the share meaningful: a corpus that shrank to a few fields could reach 99% too easily.
    EXPECT_GT(compared, 350);
}

} // namespace
} // namespace qx
