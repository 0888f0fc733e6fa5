// Every value of a record is placed in a field or kept in the notes with its tag and reported:
// the original-language title (MEDLINE TT), a book's place (CY), a web page's access date (%[),
// tags no format reads; MARC original script (880), added entries in their roles, catalogue
// punctuation, and romanisations whose letters no code page holds.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/import/import_report.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_reader.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/settings_table.h"
#include "foundation/text/stored_text.h"
#include "tests/exchange/import_test_support.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;
const std::filesystem::path kPlacementDir = qx::test::DataDir() / "import-placement";

struct Wanted {
    int record; // 1-based in the file
    int field;
    const char* text; // the whole field, paragraphs joined by CR
};

struct PlacementCase {
    const char* file;
    const char* format;
    std::vector<Wanted> fields;
    std::vector<const char*> report; // lines the report holds
};

struct ImportPlacementTest : test::ImportFixture {
    ImportPlacementTest() { settings::DiscardDuplicates.Set(0); }
};

TEST_F(ImportPlacementTest, ValuesGoToTheirFieldsOrToTheNotesWithTheirTags)
{
    const PlacementCase cases[] = {
        {"medline-original-title.nbib",
         "Pubmed.cfg",
         {
             {1, 4, "[Reading Call to Arms a century on]."},
             // No shipped workform labels an original title: the notes, with the tag.
             {1, 42,
              "PMID: 11000001\rLanguage: chi\rTT: 百年之后读《呐喊》.\rXY: a tag no format knows"},
             {2, 9, "Methods of the reading room"},
             {2, 18, "Bethesda (MD)"},
             {2, 19, "National Center for Biotechnology Information (US)"},
         },
         {"  record 1: TT: no field in the workform, kept in Notes; XY: a tag the format does not "
          "read, kept in Notes\n"}},
        {"endnote-access-dates.enw",
         "EndNote.cfg",
         {
             {1, 21, "2020 May 1"},
             {2, 21, ""},
             {2, 42, "%[: 2020/05/02"},
         },
         {"  record 2: %[: no field in the workform, kept in Notes\n"}},
        {"marc-catalogue.txt",
         "MARC.cfg",
         {
             // "???" stands for the script the catalogue could not romanise: the 880 is the title.
             {1, 9, "呐喊"},
             {1, 7, "Lu, Xun"},
             {1, 42, "Original script: 鲁迅"},
             // A romanised title stays the title; its original script goes to the notes.
             {2, 9, "Li ts‘ung"},
             {2, 42, "Original script: 歷叢"},
             {3, 7, "Čapek, Karel\rDvořák, Marie"},
             {3, 9, "Bílá nemoc: drama o třech aktech"},
             {3, 15, "Vydání 5."},
             {3, 18, ""},
             {3, 19, ""},
             {3, 20, "1937"},
             {3, 26, "v. 2-4, 7-10"},
             {3, 42,
              "700: Lada, Josef (illustrator)\r700: Vondráček, Jan (translator)\r700: Novák, Petr "
              "(editor)"},
             {4, 7, "Sentā, Kim"},
             {4, 9, "Turora: sosol"},
         },
         {"Characters no code page holds, stored as the nearest letter one does (\"ŭ\" as "
          "\"u\"): 5 (records 2, 4)\n",
          "  record 2: 880: no field in the workform, kept in Notes\n",
          "  record 3: 700: no field in the workform, kept in Notes\n"}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::size_t before = StoredRecords().size();
        TaggedTransferEngine engine([this] { return MakeDocumentImportSink(doc.get()); });
        ASSERT_TRUE(engine.Initialize() && engine.SetImportFile(kPlacementDir / c.file) &&
                    engine.SetImportFormat(kConfigDir / c.format) &&
                    engine.SetTargetDatabase(path) && engine.BeginImport())
            << engine.GetLastError();
        while (engine.ProcessFile()) {
        }
        engine.EndImport();
        const std::string report = ImportReportText(engine.GetReport());
        const auto stored = StoredRecords();
        for (const Wanted& want : c.fields) {
            ASSERT_LT(before + want.record - 1, stored.size()) << report;
            EXPECT_EQ(StyledToUtf8(stored[before + want.record - 1]->GetField(want.field)),
                      want.text)
                << "record " << want.record << " field " << want.field;
        }
        for (const char* line : c.report)
            EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
        EXPECT_EQ(report.find("replaced by \"?\""), std::string::npos) << report;
    }
}

// Where a workform labels a field for the original title or for a role, the value goes there.
TEST(ImportPlacement, LabelledFieldsTakeOriginalTitlesAndRoles)
{
    // Workform 1 as a library might make it: an original title and a translator's field.
    const auto fields = [](int16_t, int field) {
        return field == 7 || field == 9 || field == 11 || field == 16 || field == 42;
    };
    const auto labels = [](int16_t, int field) -> std::string {
        switch (field) {
        case 7:
            return "Authors";
        case 11:
            return "Original Title";
        case 16:
            return "Translator/Illustrator";
        default:
            return "Other";
        }
    };
    const struct {
        const char* format;
        TaggedRecordText text;
        std::vector<std::pair<int, const char*>> fields;
    } cases[] = {
        {"MARC.cfg",
         {{"LDR", "00714cam a2200205 a 4500"},
          {"245", "10 $6 880-01 $a Li tsʻung / $c Wang Yi."},
          {"700", "1  $a Vondráček, Jan, $4 trl"},
          {"700", "1  $a Lada, Josef, $e illustrator."},
          {"700", "1  $a Novák, Petr, $e editor."},
          {"880", "10 $6 245-01 $a 歷叢 / $c 王逸."}},
         {{9, "Li ts‘ung"},
          {11, "歷叢"},
          {16, "Vondráček, Jan\rLada, Josef"},
          {42, "700: Novák, Petr (editor)"}}},
        {"Pubmed.cfg",
         {{"PMID", "1"}, {"PT", "Book"}, {"TI", "Call to arms"}, {"TT", "呐喊"}},
         {{9, "Call to arms"}, {11, "呐喊"}, {42, "PMID: 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const TaggedConfig config = LoadTaggedConfig(kConfigDir / c.format);
        ImportedRecordBuilder builder(config, fields, labels);
        const ImportedRecord record = builder.Build(c.text);
        ASSERT_EQ(record.workform, 1);
        for (const auto& [n, text] : c.fields)
            EXPECT_EQ(StyledToUtf8(record.Field(n)), text) << "field " << n;
    }
}

} // namespace
} // namespace qx
