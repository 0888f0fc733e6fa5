// Files in an 8-bit character set other than Windows-1252 (Czech and Polish catalogues, older
// tools) import with their letters: the set is recognised, or the one the caller chose is used,
// and the report names it and says when it was a guess.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/delimited/delimited_import.h"
#include "exchange/import/import_report.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/settings_table.h"
#include "foundation/text/stored_text.h"
#include "tests/exchange/delimited_test_support.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;
const std::filesystem::path kCharsetsDir = qx::test::DataDir() / "import-charsets";

// One row of the table: a file, the set handed to the engine, and what the two imported records
// and the report must then hold. The expected text is UTF-8, with several authors joined by CR.
struct TaggedCase {
    const char* file;
    const char* charset; // given to the engine; empty: recognised
    const char* firstAuthors;
    const char* secondTitle;
    // Must be the very start of the report. The closing newline is part of it, so further words on
    // that line would fail the row.
    const char* reportLine;
    bool cleanReadSaid; // "Characters replaced: 0" belongs in the report
};

// Duplicates are kept because several rows import the same authors and titles into one database;
// discarding them could break the count of two new records a row.
struct ImportCharsetsTest : test::ImportFixture {
    ImportCharsetsTest() { settings::DiscardDuplicates.Set(0); }

    // Runs one whole import and returns its report. The && chain stops at the first setup step
    // that fails, so GetLastError speaks of that step. The checks are EXPECT, since a fatal gtest
    // assertion cannot stand in a function that returns a value.
    ImportReport ImportTagged(const std::filesystem::path& file, const std::string& charset)
    {
        TaggedTransferEngine engine([this] { return MakeDocumentImportSink(doc.get()); });
        EXPECT_TRUE(engine.Initialize() && engine.SetImportFile(file) &&
                    engine.SetCharset(charset) && engine.SetImportFormat(kConfigDir / "RIS.cfg") &&
                    engine.SetTargetDatabase(path) && engine.BeginImport())
            << engine.GetLastError();
        // The work is done inside the call, which returns false once the import has no more to do,
        // so the loop needs no body.
        while (engine.ProcessFile()) {
        }
        engine.EndImport();
        EXPECT_FALSE(engine.HasFailed()) << engine.GetLastError();
        return engine.GetReport();
    }
};

TEST_F(ImportCharsetsTest, RisFilesInCentralEuropeanSetsKeepTheirLetters)
{
    // The first two rows must give the same letters from different bytes: ś is B6 in ISO-8859-2
    // but 9C in Windows-1250. The third reads ISO-8859-2 bytes as Windows-1252, so AF (Ż) becomes
    // ¯, B3 (ł) becomes ³ and F8 (ř) becomes ø. The last gives the set as cp1250, and the report
    // still says Windows-1250.
    const TaggedCase cases[] = {
        {"ris-latin2.ris", "", "Żółkiewski, Paweł\rWiśniewska, Małgorzata",
         "Bílá nemoc: drama o třech aktech",
         "Character set: Central European (ISO-8859-2), recognised from the text (a guess)\n",
         false},
        {"ris-cp1250.ris", "", "Żółkiewski, Paweł\rWiśniewska, Małgorzata",
         "Bílá nemoc: drama o třech aktech",
         "Character set: Central European (Windows-1250), recognised from the text (a guess)\n",
         false},
        // The user's choice wins, even a wrong one, and the report says it was chosen.
        {"ris-latin2.ris", "windows-1252", "¯ó³kiewski, Pawe³\rWi¶niewska, Ma³gorzata",
         "Bílá nemoc: drama o tøech aktech",
         "Character set: Western European (Windows-1252), as chosen\n", true},
        {"ris-cp1250.ris", "cp1250", "Żółkiewski, Paweł\rWiśniewska, Małgorzata",
         "Bílá nemoc: drama o třech aktech",
         "Character set: Central European (Windows-1250), as chosen\n", true},
    };
    for (const TaggedCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.charset);
        // The database grows from row to row, so new records are found by position: with 2 stored
        // before, this row's are at 2 and 3.
        const std::size_t before = StoredRecords().size();
        const ImportReport report = ImportTagged(kCharsetsDir / c.file, c.charset);
        EXPECT_EQ(report.imported, 2);
        const auto records = StoredRecords();
        // Fatal, because the lines below index the two new records.
        ASSERT_EQ(records.size(), before + 2);
        EXPECT_EQ(StyledToUtf8(records[before]->GetField(7)), c.firstAuthors);
        EXPECT_EQ(StyledToUtf8(records[before + 1]->GetField(9)), c.secondTitle);
        // Only the rows left to recognition check the remaining letters, such as Ź, Š and ť, whose
        // bytes differ between the two Central European sets.
        if (std::string(c.charset).empty()) {
            EXPECT_EQ(StyledToUtf8(records[before]->GetField(9)), "Źródła polskiej składni");
            EXPECT_EQ(StyledToUtf8(records[before]->GetField(18)), "Kraków");
            EXPECT_EQ(StyledToUtf8(records[before + 1]->GetField(7)),
                      "Čapek, Karel\rŠťastný, Jiří");
            EXPECT_EQ(StyledToUtf8(records[before + 1]->GetField(19)), "Československý spisovatel");
        }
        const std::string text = ImportReportText(report);
        // A search backwards from position 0 can match only at the start, so this asks whether the
        // report begins with the line.
        EXPECT_EQ(text.rfind(c.reportLine, 0), 0u) << text;
        // Comparing presence with the flag fails both ways: when the line is missing and when it
        // appears uninvited.
        EXPECT_EQ(text.find("Characters replaced: 0") != std::string::npos, c.cleanReadSaid)
            << text;
        // The window's message names a guessed or chosen set too.
        EXPECT_NE(ImportReportDetails(report).find(c.reportLine), std::string::npos);
    }
}

TEST_F(ImportCharsetsTest, AnUnknownSetIsRefusedByName)
{
    // No file, format or database is set, so the refusal must rest on the name alone.
    TaggedTransferEngine engine([this] { return MakeDocumentImportSink(doc.get()); });
    EXPECT_TRUE(engine.Initialize());
    EXPECT_FALSE(engine.SetCharset("klingon-8"));
    EXPECT_EQ(engine.GetLastError(), "There is no character set named \"klingon-8\".");
}

struct DelimitedCharsetsTest : test::DelimitedFixture {};

TEST_F(DelimitedCharsetsTest, ADelimitedFileInWindows1250IsRecognisedOrReadAsChosen)
{
    // Binary mode and the stream-buffer iterator keep every byte as it is, blanks and line breaks
    // included; the importer does the decoding.
    std::ifstream in(kCharsetsDir / "delimited-cp1250.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // All rows read the same Windows-1250 bytes. ISO-8859-2 still gives the right first author,
    // because Ż, ó and ł have the same bytes in both sets; only the report line tells the two rows
    // apart.
    const struct {
        const char* charset;
        const char* author;
        const char* said;
    } cases[] = {
        {"", "Żółkiewski, Paweł",
         "Character set: Central European (Windows-1250), recognised from the text (a guess)\n"},
        {"ISO-8859-2", "Żółkiewski, Paweł",
         "Character set: Central European (ISO-8859-2), as chosen\n"},
        {"windows-1252", "¯ó³kiewski, Pawe³",
         "Character set: Western European (Windows-1252), as chosen\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const std::size_t before = StoredRecords().size();
        // A new importer for each row, attached to the same document, so the expected count of 2
        // covers this row alone.
        RecordImporter run(services);
        run.Attach(doc.get());
        const DelimitedImportResult result = ImportDelimitedRecords(
            run, bytes, DelimitedPreset(DelimitedFormatType::Tab), {}, c.charset);
        ASSERT_EQ(result.counts.imported, 2);
        const auto records = StoredRecords();
        EXPECT_EQ(StyledToUtf8(records.at(before)->GetField(1)), c.author);
        // The second author differs in the two Central European sets (Š, ť).
        if (std::string(c.charset).empty()) {
            EXPECT_EQ(StyledToUtf8(records.at(before + 1)->GetField(1)), "Šťastný, Jiří");
        }
        EXPECT_EQ(ImportReportDetails(result.counts).rfind(c.said, 0), 0u)
            << ImportReportDetails(result.counts);
    }
}

} // namespace
} // namespace qx
