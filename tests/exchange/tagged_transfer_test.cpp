// Tagged-file import end to end: the shipped formats into a database, field by field; the
// engine's steps, Stop and failures; the record text converter of the remote searches.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/record_text_converter.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/settings_table.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

const std::filesystem::path kConfigDir = QX_SHIPPED_CONFIG_DIR;
const std::filesystem::path kDataDir = std::filesystem::path(QX_TEST_DATA_DIR) / "tagged";

struct ExpectedRecord {
    int16_t workform;
    std::string recordId; // empty: the database's own
    std::map<int, std::string> fields;
};

struct TaggedTransferTest : test::DocumentFixture {
    TaggedTransferTest() { settings::DiscardDuplicates.Set(0); }

    // The sink stores into the fixture's document, whatever path the engine is given.
    TaggedTransferEngine MakeEngine(int recordsPerCall = 50)
    {
        return TaggedTransferEngine([this] { return MakeDocumentImportSink(doc.get()); },
                                    recordsPerCall);
    }

    bool RunImport(TaggedTransferEngine& engine, const std::filesystem::path& file,
                   const std::filesystem::path& config)
    {
        if (!(engine.Initialize() && engine.SetImportFile(file) && engine.SetImportFormat(config) &&
              engine.SetTargetDatabase(path) && engine.BeginImport()))
            return false;
        int32_t last = 0;
        while (engine.ProcessFile()) {
            EXPECT_GE(engine.GetProgressValue(), last);
            last = engine.GetProgressValue();
        }
        EXPECT_EQ(engine.GetProgressValue(), engine.GetProgressMax());
        engine.EndImport();
        return !engine.HasFailed();
    }

    std::vector<std::unique_ptr<DBRecord>> StoredRecords()
    {
        std::vector<std::unique_ptr<DBRecord>> records;
        const RecordSet& all = db().GetAllRecords();
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n)) {
            records.push_back(std::make_unique<DBRecord>());
            db().ReadRecord(*records.back(), n);
        }
        return records;
    }

    void ExpectRecords(const std::vector<ExpectedRecord>& expected)
    {
        const auto records = StoredRecords();
        ASSERT_EQ(records.size(), expected.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i + 1));
            EXPECT_EQ(records[i]->GetWorkform(), expected[i].workform);
            if (!expected[i].recordId.empty()) {
                EXPECT_EQ(records[i]->GetRecordIdText(), expected[i].recordId);
            } else {
                EXPECT_FALSE(records[i]->GetRecordIdText().empty());
            }
            for (int n = 1; n <= 45; ++n) {
                const auto found = expected[i].fields.find(n);
                EXPECT_EQ(records[i]->GetField(n).GetText(),
                          found == expected[i].fields.end() ? "" : found->second)
                    << "field " << n;
            }
        }
    }
};

const std::vector<ExpectedRecord> kMedlineRecords = {
    {0,
     "",
     {{1, "M\xFCller, Anna K\rNowak, \xA3ukasz\rSmith, John\rGarcia, Maria\rChen, Wei\r"
          "Okafor, Chidi\rJensen, Lars\rRossi, Paolo\rKim, Min-Jun\rDubois, Claire\r"
          "Ivanova, Olga\rTanaka, Yuki"},
      {3, "Department of Medicine, University of Somewhere, Somewhere, Country."},
      {4, "Physical activity and blood pressure in older adults: a randomised trial with a very "
          "long title that goes on over a second line."},
      {10, "BMC public health"},
      {18, "England"},
      {20, "2019 Dec 12"},
      {22, "19"},
      {24, "1"},
      {25, "1684"},
      {35, "Journal Article\rRandomized Controlled Trial"},
      {38, "https://doi.org/10.1186/s12889-019-8012-3"},
      {40, "1471-2458 (Electronic)\r1471-2458 (Linking)"},
      {42, "PMID: 31234567"},
      {43, "BACKGROUND: Blood pressure rises with age. METHODS: We randomised 1200 adults aged 65 "
           "and over. RESULTS: Systolic pressure fell by 5 mmHg (95% CI 3-7). CONCLUSIONS: "
           "Activity helps."},
      {45, "Aged\rBlood Pressure\rExercise/*physiology\rHumans\rhypertension\rolder adults"}}},
    {0,
     "",
     {{1, "van der Berg, J. A.\rO'Neil, P."},
      {4, "A short note."},
      {10, "J Biol Chem"},
      {20, "2001 Jan-Feb"},
      {22, "276"},
      {24, "3"},
      {25, "123-30"},
      {35, "Comment\rJournal Article"},
      {42, "PMID: 10000002"}}},
    {1,
     "",
     {{1, "=National Things Committee"},
      {9, "Handbook of Things"},
      {19, "Big Press"},
      {20, "2010"},
      {35, "Book"},
      {42, "PMID: 20000003"},
      {43, "A book about things."}}},
};

const std::vector<ExpectedRecord> kRisRecords = {
    {0,
     "",
     {{1, "Smith, John\rJones, Karen"},
      {4, "Growth of cells"},
      {10, "Journal of Cells"},
      {20, "2003 May 17"},
      {22, "12"},
      {24, "4"},
      {25, "101-110"},
      {38, "https://doi.org/10.1000/cells.2003.12\rhttps://example.org/cells/12"},
      {43, "We grew cells. More cells grew on the next line."},
      {45, "cells\rgrowth"}}},
    {6,
     "",
     {{1, "Brown, Alice"},
      {4, "A chapter"},
      {7, "Editor, Ed"},
      {9, "The Big Book"},
      {18, "Boston"},
      {19, "Press"},
      {20, "1999"},
      {25, "5-9"},
      {41, "978-0-00-000000-0"}}},
    {15,
     "",
     {{1, "Writer, Wendy"},
      {4, "Magazine story"},
      {10, "Weekly Things"},
      {20, "2015 Spring"},
      {38, "https://example.org/m"},
      {43, "Abstract in N2."}}},
    {0, "", {{4, "Untyped record without ER at the end"}, {10, "Journal Full"}, {20, "2020"}}},
};

const std::vector<ExpectedRecord> kMarcRecords = {
    {1,
     "",
     {{1, "Sullivan, Michael\rDoe, Jane."},
      {9, "Escape from Venice : a novel"},
      {15, "1st ed."},
      {18, "New York"},
      {19, "Hyperion"},
      {20, "c2002"},
      {26, "275 p."},
      {41, "0786808772"},
      {45, "Venice (Italy)\rArt thefts"}}},
    {1, "", {{9, "Second title"}, {18, "London"}, {19, "Other"}, {20, "1988"}}},
};

const std::vector<ExpectedRecord> kGenericRecords = {
    {1,
     "A12",
     {{1, "Author, One\rAuthor, Two"},
      {4, "A generic book with a second line"},
      {19, "Pub"},
      {20, "2001 May 15"},
      {45, "one\rtwo"}}},
    {9, "", {{4, "A thesis"}, {20, "1990"}}},
};

struct ShippedFormat {
    const char* config;
    const char* file;
    const std::vector<ExpectedRecord>* records;
};

struct ShippedFormatTest : TaggedTransferTest, ::testing::WithParamInterface<ShippedFormat> {};

TEST_P(ShippedFormatTest, ImportsItsFixtureFieldByField)
{
    const ShippedFormat& c = GetParam();
    // One record per call: the record boundaries fall between calls too.
    TaggedTransferEngine engine = MakeEngine(1);
    ASSERT_TRUE(RunImport(engine, kDataDir / c.file, kConfigDir / c.config))
        << engine.GetLastError();
    EXPECT_EQ(engine.GetImportedCount(), static_cast<int32_t>(c.records->size()));
    EXPECT_EQ(engine.GetDiscardedCount(), 0);
    // The imported records are the marked ones.
    EXPECT_EQ(db().GetMarkedRecords().Count(), engine.GetImportedCount());
    ExpectRecords(*c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ShippedFormatTest,
    ::testing::Values(ShippedFormat{"Pubmed.cfg", "medline.txt", &kMedlineRecords},
                      ShippedFormat{"RIS.cfg", "ris.txt", &kRisRecords},
                      ShippedFormat{"MARC.cfg", "marc.txt", &kMarcRecords},
                      ShippedFormat{"Tagged.cfg", "generic.txt", &kGenericRecords}));

TEST_F(TaggedTransferTest, DuplicatesAreDiscardedOnlyWhenTheUserAllows)
{
    TaggedTransferEngine engine = MakeEngine();
    const auto file = kDataDir / "medline.txt";
    const auto config = kConfigDir / "Pubmed.cfg";
    ASSERT_TRUE(RunImport(engine, file, config));
    ASSERT_TRUE(RunImport(engine, file, config));
    EXPECT_EQ(engine.GetImportedCount(), 3);
    EXPECT_EQ(engine.GetDiscardedCount(), 0);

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
    doc.reset();
    DBDatabase reopened;
    Open(reopened, test::kReadFlags);
    EXPECT_EQ(reopened.GetAllRecords().Count(), 50);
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

    ASSERT_TRUE(engine.Initialize());
    EXPECT_FALSE(engine.HasFailed());
    EXPECT_FALSE(engine.SetImportFile(dir.File("missing.txt")));
    EXPECT_NE(engine.GetLastError().find("missing.txt"), std::string::npos);
    EXPECT_FALSE(engine.SetImportFile(dir.Path()));

    // Without Begin nothing is processed and End is harmless.
    ASSERT_TRUE(engine.Initialize());
    EXPECT_FALSE(engine.ProcessFile());
    engine.EndImport();
    EXPECT_EQ(db().GetAllRecords().Count(), 0);
}

TEST_F(TaggedTransferTest, ConverterStoresEachBlockAndEndsOnce)
{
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
    EXPECT_FALSE(converter.Start());
    EXPECT_FALSE(converter.GetLastError().empty());
}

} // namespace
} // namespace qx
