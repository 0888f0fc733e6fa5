// Tagged-file import end to end: the engine's steps, report, Stop and failures; the record text
// converter of the remote searches. The shipped formats field by field: import_corpus_test.cpp.
#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <fstream>

#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/record_text_converter.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/file_kind_folders.h"
#include "foundation/settings_table.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "tests/exchange/import_test_support.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;
const std::filesystem::path kTaggedDir = qx::test::DataDir() / "tagged";

// Discarding duplicates is switched off for each test. The line-end test stores the same two
// records six times over into one document and would come up short if repeats were dropped.
struct TaggedTransferTest : test::ImportFixture {
    TaggedTransferTest() { settings::DiscardDuplicates.Set(0); }

    // The sink stores into the fixture's document, whatever path the engine is given.
    TaggedTransferEngine MakeEngine(int recordsPerCall = 50)
    {
        // The engine gets a way to make its sink, and the lambda reads doc only when it is called.
        // An import must therefore not be started once the fixture's document has been released.
        return TaggedTransferEngine([this] { return MakeDocumentImportSink(doc.get()); },
                                    recordsPerCall);
    }

    // Takes the engine through one whole import in the order it needs. The && chain ends at the
    // first step that refuses, so GetLastError still tells about that step. False means either a
    // refused step or a failure noted while reading. The same engine may be passed again, as
    // Initialize starts a new import.
    bool RunImport(TaggedTransferEngine& engine, const std::filesystem::path& file,
                   const std::filesystem::path& config)
    {
        if (!(engine.Initialize() && engine.SetImportFile(file) && engine.SetImportFormat(config) &&
              engine.SetTargetDatabase(path) && engine.BeginImport()))
            return false;
        int32_t last = 0;
        // ProcessFile returns true while there is more to do. Progress may stand still between
        // calls but must not go back, and has to stand exactly at its maximum once the loop ends.
        while (engine.ProcessFile()) {
            EXPECT_GE(engine.GetProgressValue(), last);
            last = engine.GetProgressValue();
        }
        EXPECT_EQ(engine.GetProgressValue(), engine.GetProgressMax());
        engine.EndImport();
        return !engine.HasFailed();
    }
};

// The same two RIS records in every line-end form and encoding the reader takes.
TEST_F(TaggedTransferTest, ReadsEveryLineEndAndUtf16WithItsMark)
{
    // One letter beyond ASCII shows up a wrong decoding. AB runs on to an indented second line,
    // which is to be joined with a single space: One two.
    const std::string records = "TY  - JOUR\nTI  - K\xC3\xB6ln\nAB  - One\n  two\nER  - \n"
                                "TY  - BOOK\nTI  - Second\nER  - \n";
    const auto withEnds = [&](const std::string& end) {
        std::string text;
        for (const char c : records)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    const auto utf16 = [](const std::string& utf8, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
        for (int32_t i = 0; i < text.length(); ++i) {
            const char16_t c = text.charAt(i);
            const char high = static_cast<char>(c >> 8);
            const char low = static_cast<char>(c & 0xFF);
            // Built from a list of two chars, which keeps zero bytes. With the high byte first ö
            // becomes 00 F6, with the low byte first F6 00, in the same order as the mark at the
            // start.
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"LF", withEnds("\n")},
        {"CR LF", withEnds("\r\n")},
        {"CR", withEnds("\r")},
        {"UTF-8 mark", "\xEF\xBB\xBF" + withEnds("\r\n")},
        {"UTF-16 LE", utf16(withEnds("\r\n"), false)},
        {"UTF-16 BE", utf16(withEnds("\r"), true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.File(std::string(c.name) + ".ris");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the engine opens it.
        std::ofstream(file, std::ios::binary) << c.bytes;
        // Records pile up in the one document over the cases, so each case looks for its own two
        // from this position on.
        const int32_t before = db().GetAllRecords().Count();
        TaggedTransferEngine engine = MakeEngine(1);
        ASSERT_TRUE(RunImport(engine, file, kConfigDir / "RIS.cfg")) << engine.GetLastError();
        EXPECT_EQ(engine.GetReport().read, 2);
        EXPECT_EQ(engine.GetImportedCount(), 2);
        const auto stored = StoredRecords();
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(before) + 2);
        EXPECT_EQ(stored[before]->GetField(4).GetText(), "K\xF6ln");
        EXPECT_EQ(stored[before]->GetField(43).GetText(), "One two");
        EXPECT_EQ(stored[before + 1]->GetWorkform(), 1);
    }
}

// A format that says Windows-1252 reads unmarked bytes so, but a file with a byte-order mark is
// Unicode: its Czech letter is kept, not read as two Western ones.
TEST_F(TaggedTransferTest, AMarkedFileIsUnicodeWhateverTheFormatsCharset)
{
    std::ifstream shipped(kConfigDir / "RIS.cfg", std::ios::binary);
    std::string format{std::istreambuf_iterator<char>(shipped), {}};
    const std::size_t charset = format.find("charset utf-8");
    // The shipped format is edited in place of keeping a copy, so the test has to stop here if its
    // charset line is worded differently. The 13 below is the length of "charset utf-8"; the rest
    // stays as shipped.
    ASSERT_NE(charset, std::string::npos);
    format.replace(charset, 13, "charset windows-1252");
    const auto config = dir.File("ris-1252.cfg");
    std::ofstream(config, std::ios::binary) << format;
    // The ö is one byte, F6, in the unmarked file and two, C3 B6, in the marked one, yet both must
    // read the same. The č, C4 8D, is only in the marked file, as Windows-1252 has no place for
    // it.
    const struct {
        const char* name;
        const char* mark;
        const char* title; // as the file holds it
        const char* read;  // UTF-8
    } cases[] = {
        {"Windows-1252", "", "K\xF6ln", "K\xC3\xB6ln"},
        {"UTF-8 mark", "\xEF\xBB\xBF", "K\xC3\xB6ln \xC4\x8D", "K\xC3\xB6ln \xC4\x8D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.File(std::string(c.name) + ".ris");
        std::ofstream(file, std::ios::binary)
            << c.mark << "TY  - JOUR\r\nTI  - " << c.title << "\r\nER  - \r\n";
        const int32_t before = db().GetAllRecords().Count();
        TaggedTransferEngine engine = MakeEngine();
        ASSERT_TRUE(RunImport(engine, file, config)) << engine.GetLastError();
        const auto stored = StoredRecords();
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(before) + 1);
        EXPECT_EQ(StyledToUtf8(stored[before]->GetField(4)), c.read);
    }
}

TEST_F(TaggedTransferTest, TheReportCountsEveryRecordRead)
{
    const auto file = dir.File("report.ris");
    // Record 1 is stored whole, 2 and 4 hold only a type and are skipped, 3 has an abstract of
    // 40,000 characters, which is cut, and 5 has characters to replace. The last literal is split
    // before the d because \xB3d would be taken as one hex escape.
    std::ofstream(file, std::ios::binary)
        << "TY  - JOUR\nTI  - Kept\nER  - \n"
        << "TY  - GEN\nER  - \n"
        << "TY  - JOUR\nTI  - Long\nAB  - " << std::string(40000, 'a') << "\nER  - \n"
        << "TY  - JOUR\nER  - \n"
        << "TY  - JOUR\nTI  - Smile \xF0\x9F\x98\x80 and \xE2\x9C\x85 \xC5\x81\xC3\xB3"
           "d\xC5\xBA\nER  - \n";
    TaggedTransferEngine engine = MakeEngine();
    ASSERT_TRUE(RunImport(engine, file, kConfigDir / "RIS.cfg")) << engine.GetLastError();
    const ImportReport& report = engine.GetReport();
    EXPECT_EQ(report.read, 5);
    EXPECT_EQ(report.imported, 3);
    EXPECT_EQ(report.SkippedCount(), 2);
    // Skips are grouped by reason: two records were skipped for the same reason, so there is one
    // entry with both numbers.
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].records, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(report.cutCount, 1);
    ASSERT_EQ(report.cuts.size(), 1u);
    // Record numbers in the report are places in the file counted from 1, skipped records
    // included. The cut record is 3 although it is the second one stored.
    EXPECT_EQ(report.cuts[0].record, 3);
    // An emoji and a check mark no code page holds; the Polish letters are stored.
    EXPECT_EQ(report.charactersReplaced, 2);
    // The record is listed once although two of its characters were replaced. The emoji, two units
    // in UTF-16, counts as one character.
    EXPECT_EQ(report.replacedIn, std::vector<int32_t>{5});
    const std::string text = ImportReportText(report);
    EXPECT_NE(text.find("Records read: 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Characters that could not be stored and were replaced by \"?\": 2 "
                        "(record 5)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Records skipped: 2, holding no field that the format reads (records 2, "
                        "4)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Values cut to 32,000 characters: 1 (record 3 Abstract)"),
              std::string::npos)
        << text;
}

TEST_F(TaggedTransferTest, FormatsByNameOrRecognisedFromTheFile)
{
    // The folder list is shared by the whole process. It is emptied first so that a format name is
    // looked up among the shipped files alone, and emptied again at the end for the tests that
    // follow.
    GetFileKindFolders(FileKind::Config).ClearFolders();
    GetFileKindFolders(FileKind::Config).AddFolder(kConfigDir);
    // A given name need not be the format's file name: medline leads to Pubmed.cfg. With auto or
    // an empty name the content decides, as the .txt rows show by leading to three different
    // formats. In the last row an unknown name is refused although the text looks like RIS: there
    // is no falling back to recognition.
    const struct {
        const char* format;
        const char* file;
        const char* text;
        const char* used; // empty: refused
    } cases[] = {
        {"RIS", "a.txt", "TY  - JOUR\nTI  - x\nER  - \n", "RIS.cfg"},
        {"medline", "a.nbib", "PMID- 1\nTI  - x\n", "Pubmed.cfg"},
        {"Web of Science", "a.ciw", "FN x\nVR 1.0\nPT J\nTI x\nER\n", "WebOfScience.cfg"},
        {"auto", "b.txt", "Provider: x\r\n\r\nTY  - JOUR\r\nTI  - x\r\nER  - \r\n", "RIS.cfg"},
        {"auto", "c.txt", "TI  - x\nAU  - Smith J\nSO  - J X. 2001;1:2.\nPT  - Letter\n",
         "Pubmed.cfg"},
        {"auto", "d.ciw", "FN Clarivate\nVR 1.0\nPT J\nAU Smith, J\nTI x\nER\nEF\n",
         "WebOfScience.cfg"},
        {"", "e.enw", "%0 Journal Article\n%A Smith, J\n%T x\n%D 2001\n", "EndNote.cfg"},
        {"auto", "f.mrk", "=LDR  00714cam\n=245  10$aTitle\n", "MARC-mrk.cfg"},
        {"auto", "g.txt", "00714cam a22\n001 1\n245 10 $a Title\n", "MARC.cfg"},
        {"auto", "h.txt", "Dear reader,\nthis is a letter.\n", ""},
        {"No such format", "i.txt", "TY  - JOUR\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = dir.File(c.file);
        std::ofstream(file, std::ios::binary) << c.text;
        TaggedTransferEngine engine = MakeEngine();
        const bool begun = engine.Initialize() && engine.SetImportFile(file) &&
                           engine.SetImportFormat(c.format) && engine.SetTargetDatabase(path) &&
                           engine.BeginImport();
        if (*c.used) {
            ASSERT_TRUE(begun) << engine.GetLastError();
            EXPECT_EQ(engine.GetFormatPath().filename(), c.used);
            while (engine.ProcessFile()) {
            }
            engine.EndImport();
            EXPECT_EQ(engine.GetImportedCount(), 1);
        } else {
            EXPECT_FALSE(begun);
            // Neither the file names nor the format names of the two refused rows contain RIS, so
            // the message itself has to bring it in.
            EXPECT_NE(engine.GetLastError().find("RIS"), std::string::npos)
                << engine.GetLastError();
        }
    }
    GetFileKindFolders(FileKind::Config).ClearFolders();
}

TEST_F(TaggedTransferTest, DuplicatesAreDiscardedOnlyWhenTheUserAllows)
{
    TaggedTransferEngine engine = MakeEngine();
    const auto file = kTaggedDir / "medline.txt";
    const auto config = kConfigDir / "Pubmed.cfg";
    ASSERT_TRUE(RunImport(engine, file, config));
    ASSERT_TRUE(RunImport(engine, file, config));
    EXPECT_EQ(engine.GetImportedCount(), 3);
    EXPECT_EQ(engine.GetDiscardedCount(), 0);

    // The two runs before this stored three records each and the next one stores none, so the
    // document ends with 3 + 3 + 0 = 6. The counts are those of the latest run alone.
    settings::DiscardDuplicates.Set(1);
    ASSERT_TRUE(RunImport(engine, file, config));
    EXPECT_EQ(engine.GetImportedCount(), 0);
    EXPECT_EQ(engine.GetDiscardedCount(), 3);
    EXPECT_EQ(db().GetAllRecords().Count(), 6);
}

TEST_F(TaggedTransferTest, StopKeepsTheRecordsStoredSoFar)
{
    const auto file = dir.File("many.txt");
    {
        std::ofstream out(file, std::ios::binary);
        // With 50 records a call, 120 leave 70 unread after the first call, so progress has to lie
        // strictly between nothing and the maximum.
        for (int i = 1; i <= 120; ++i)
            out << "TY  - Journal Article\nTI  - Title " << i << "\n\n";
    }
    TaggedTransferEngine engine = MakeEngine(50);
    ASSERT_TRUE(engine.Initialize() && engine.SetImportFile(file) &&
                engine.SetImportFormat(kConfigDir / "Tagged.cfg") &&
                engine.SetTargetDatabase(path) && engine.BeginImport());
    ASSERT_TRUE(engine.ProcessFile());
    EXPECT_GT(engine.GetProgressValue(), 0);
    EXPECT_LT(engine.GetProgressValue(), engine.GetProgressMax());
    engine.EndImport(); // Stop
    engine.EndImport();
    EXPECT_FALSE(engine.HasFailed());
    EXPECT_FALSE(engine.ProcessFile());
    EXPECT_EQ(engine.GetImportedCount(), 50);

    // The header was written: a fresh open of the file sees the 50 records.
    doc->OnCloseDocument();
    // The document is released before the file is opened again, so the count comes from what was
    // written and not from what it still held in memory.
    doc.reset();
    DBDatabase reopened;
    Open(reopened, test::kReadFlags);
    EXPECT_EQ(reopened.GetAllRecords().Count(), 50);
}

// Records are built a batch ahead of the one stored: across batches, and after a Stop in the
// middle of one, they are stored and counted in file order, and a Stop keeps exactly the records
// stored.
TEST_F(TaggedTransferTest, LongFilesKeepTheirOrderAcrossBuildBatches)
{
    const auto file = dir.File("long.ris");
    const int count = 2600;
    {
        std::ofstream out(file, std::ios::binary);
        // Records 1000 and 2000 get no title and are skipped, so a full run stores 2598 of the
        // 2600. The gaps show whether count and order hold around a skipped record.
        for (int i = 1; i <= count; ++i)
            out << (i % 1000 == 0 ? std::string("TY  - JOUR\n")
                                  : "TY  - JOUR\nTI  - Název " + std::to_string(i) + "\n")
                << "ER  - \n\n";
    }
    // 0 stands for a run to the end. 40 calls of 50 records stop after 2000 of them, exactly on a
    // skipped one, so 1998 are stored.
    for (const int stopAfterCalls : {0, 40}) {
        SCOPED_TRACE(stopAfterCalls);
        for (const auto& record : StoredRecords())
            db().DeleteRecord(record->GetRecordNumber());
        TaggedTransferEngine engine = MakeEngine(50);
        if (stopAfterCalls == 0) {
            ASSERT_TRUE(RunImport(engine, file, kConfigDir / "RIS.cfg")) << engine.GetLastError();
            EXPECT_EQ(engine.GetReport().read, count);
            ASSERT_EQ(engine.GetReport().skipped.size(), 1u);
            EXPECT_EQ(engine.GetReport().skipped[0].records, (std::vector<int32_t>{1000, 2000}));
        } else {
            ASSERT_TRUE(engine.Initialize() && engine.SetImportFile(file) &&
                        engine.SetImportFormat(kConfigDir / "RIS.cfg") &&
                        engine.SetTargetDatabase(path) && engine.BeginImport());
            for (int call = 0; call < stopAfterCalls; ++call)
                ASSERT_TRUE(engine.ProcessFile());
            engine.EndImport();
            EXPECT_EQ(engine.GetReport().read, stopAfterCalls * 50);
        }
        const auto records = StoredRecords();
        ASSERT_EQ(static_cast<int>(records.size()), engine.GetImportedCount());
        int expected = 0;
        for (const auto& record : records) {
            // Steps over the numbers that were skipped: after 999 the counter comes to 1000, which
            // has no title, and moves on to 1001.
            if (++expected % 1000 == 0)
                ++expected;
            ASSERT_EQ(record->GetField(4).GetText(),
                      Utf8ToStored("Název " + std::to_string(expected)));
        }
        // Stopped at record 2000, which is skipped: 1999 is the last stored.
        EXPECT_EQ(expected, stopAfterCalls == 0 ? count : 1999);
    }
}

TEST_F(TaggedTransferTest, FailingStepsSayWhatFailed)
{
    const auto badConfig = dir.File("bad.cfg");
    std::ofstream(badConfig) << "record-end blank\nmap TI 4\nmap AU 99\n";

    TaggedTransferEngine engine = MakeEngine();
    ASSERT_TRUE(engine.Initialize());
    EXPECT_FALSE(engine.BeginImport());
    EXPECT_NE(engine.GetLastError().find("No file"), std::string::npos);

    EXPECT_FALSE(engine.SetImportFormat(badConfig));
    EXPECT_NE(engine.GetLastError().find("bad.cfg"), std::string::npos);
    EXPECT_NE(engine.GetLastError().find("line 3"), std::string::npos) << engine.GetLastError();

    // Initialize wipes the earlier failure, so the same engine can be tried again.
    ASSERT_TRUE(engine.Initialize());
    EXPECT_FALSE(engine.HasFailed());
    EXPECT_FALSE(engine.SetImportFile(dir.File("missing.txt")));
    EXPECT_NE(engine.GetLastError().find("missing.txt"), std::string::npos);
    EXPECT_FALSE(engine.SetImportFile(dir.Path()));

    // A file that is no text is refused at the start, not read as nothing.
    const auto binary = dir.File("database.ris");
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // Ten is six for the tag with its dash and spaces, plus four control bytes.
    std::ofstream(binary, std::ios::binary) << std::string("TY  - \0\0\x01\x02", 10);
    ASSERT_TRUE(engine.Initialize() && engine.SetImportFile(binary) &&
                engine.SetImportFormat(kConfigDir / "RIS.cfg") && engine.SetTargetDatabase(path));
    EXPECT_FALSE(engine.BeginImport());
    EXPECT_NE(engine.GetLastError().find("not a text file"), std::string::npos)
        << engine.GetLastError();

    // Without Begin nothing is processed and End is harmless.
    ASSERT_TRUE(engine.Initialize());
    EXPECT_FALSE(engine.ProcessFile());
    engine.EndImport();
    EXPECT_EQ(db().GetAllRecords().Count(), 0);
}

TEST_F(TaggedTransferTest, ConverterStoresEachBlockAndEndsOnce)
{
    // Declared before the converter, which is given a reference to it, so that it is destroyed
    // later.
    const std::unique_ptr<TaggedImportSink> sink = MakeDocumentImportSink(doc.get());
    RecordTextConverter converter;
    EXPECT_FALSE(converter.AddRecords("PMID- 1\n"));
    ASSERT_TRUE(converter.Open(*sink, kConfigDir / "Pubmed.cfg", "Results"));
    ASSERT_TRUE(converter.Start());
    ASSERT_TRUE(converter.AddRecords("PMID- 1\nTI  - First\nFAU - One, A\n\n"));
    // No blank line at the end of the block: the block's end ends the record.
    ASSERT_TRUE(converter.AddRecords("PMID- 2\nTI  - Second"));
    converter.End();
    converter.End();
    EXPECT_EQ(converter.GetImportedCount(), 2);
    EXPECT_EQ(db().GetMarkedRecords().Count(), 0);
    const auto records = StoredRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->GetField(4).GetText(), "Second");

    // Opened again for the next search: counts start afresh; a bad format is refused.
    ASSERT_TRUE(converter.Open(*sink, kConfigDir / "MARC.cfg", "Results"));
    EXPECT_EQ(converter.GetImportedCount(), 0);
    EXPECT_FALSE(converter.Open(*sink, dir.File("none.cfg"), "Results"));
    // The failed Open also undoes the good one before it: Start must refuse instead of going on
    // with the MARC format.
    EXPECT_FALSE(converter.Start());
    EXPECT_FALSE(converter.GetLastError().empty());
}

// A catalogue's serial (leader "as") is a whole journal: its title goes to the journal title
// and its issuing body to the editors, the workform's only name field.
TEST_F(TaggedTransferTest, ACatalogueSerialKeepsItsTitleAndIssuingBody)
{
    const std::unique_ptr<TaggedImportSink> sink = MakeDocumentImportSink(doc.get());
    RecordTextConverter converter;
    ASSERT_TRUE(converter.Open(*sink, kConfigDir / "MARC.cfg", "Results"));
    ASSERT_TRUE(converter.Start());
    // Behind the five digits of length the leader reads c, a, s, and the last two of these make
    // the record a serial.
    ASSERT_TRUE(
        converter.AddRecords("01234cas a2200289 a 4500\n001 7\n245 00 $a Journal of tides.\n"
                             "710 2  $a Marine Society.\n"));
    converter.End();
    const auto records = StoredRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetWorkform(), 7);
    // The closing full stop of the catalogue text is dropped, here and in the name below; the name
    // also gets an = in front.
    EXPECT_EQ(records[0]->GetField(10).GetText(), "Journal of tides");
    EXPECT_EQ(records[0]->GetField(16).GetText(), "=Marine Society");
}

} // namespace
} // namespace qx
