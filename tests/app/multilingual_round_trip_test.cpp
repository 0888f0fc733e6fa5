// Every script survives: references in many languages imported from UTF-8 RIS, MEDLINE,
// delimited text and a web page, stored, read back after the database is reopened, exported as
// delimited text, a plain-text bibliography and HTML, and imported again give the same Unicode
// text (after NFC), with nothing replaced.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/web_import/html_import_parser.h"
#include "exchange/delimited/delimited_import.h"
#include "exchange/import/record_importer.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/text/stored_text.h"
#include "output/html_output_writer.h"
#include "output/styled_string_output.h"
#include "output/text_output_writer.h"
#include "tests/database/db_database_test_access.h"
#include "tests/exchange/delimited_test_support.h"
#include "tests/output/writer_driver.h"

namespace qx {
namespace {

struct Reference {
    const char* language;
    const char* author;
    const char* title;
    const char* journal;
};

// Names with particles, titles with symbols; the scripts of 28 languages.
const Reference kCorpus[] = {
    {"Czech", "Dvořák, Antonín", "Příliš žluťoučký kůň úpěl ďábelské ódy", "Časopis"},
    {"Polish", "Łukasiewicz, Jan", "Źródła żółwia: gęślą jaźń", "Przegląd"},
    {"Slovak", "Šťastný, Ľubomír", "Ďaleká cesta", "Slovenská reč"},
    {"Hungarian", "Erdős, Pál", "Őszi fűzfák", "Magyar Nyelv"},
    // Romanian in the cedilla forms that code page 1250 holds (not the comma-below ones).
    {"Romanian", "Eminescu, Mihai", "Luceafărul şi ţara", "Viaţa Românească"},
    {"German", "von Goethe, Johann Wolfgang", "Über die Größe der Straße", "Zeitschrift"},
    {"French", "de La Fontaine, Jean", "Œuvres complètes : l'été à Noël", "Revue"},
    {"Spanish", "García Márquez, Gabriel", "¿Cien años de soledad?", "Ínsula"},
    {"Portuguese", "da Conceição, João", "Ação e reação", "Revista"},
    {"Danish and Norwegian", "Ødegård, Åse", "Æbler og øl", "Årbog"},
    {"Turkish", "Yılmaz, İsmail", "Ağaçların şarkısı", "Türk Dili"},
    {"Latvian", "Bērziņš, Jānis", "Ģimenes ķēniņš", "Latvija"},
    {"Lithuanian", "Čiurlionis, Mikalojus", "Žemė ir ąžuolai", "Lietuvių kalba"},
    {"Estonian", "Kõiv, Mall", "Õhtu ja öö", "Keel ja Kirjandus"},
    {"Vietnamese", "Nguyễn, Văn Thiệu", "Lịch sử Việt Nam: Đặng và Phạm", "Tạp chí"},
    {"Greek", "Παπαδόπουλος, Γιώργος", "Ελληνική ιστορία", "Επιστήμη"},
    {"Russian", "Достоевский, Фёдор", "Преступление и наказание", "Вестник"},
    {"Ukrainian", "Шевченко, Тарас", "Їжак і ґава", "Слово"},
    {"Serbian", "Ђорђевић, Јован", "Љубав и мржња", "Летопис"},
    {"Hebrew", "עגנון, ש״י", "סיפור פשוט", "מאזניים"},
    {"Arabic", "محفوظ، نجيب", "الثلاثية", "الهلال"},
    {"Thai", "สุนทรภู่", "พระอภัยมณี", "วารสาร"},
    {"Chinese (simplified)", "王小明", "中国古代史研究", "历史研究"},
    {"Chinese (traditional)", "張愛玲", "傾城之戀", "臺灣文學"},
    {"Japanese", "夏目漱石", "吾輩は猫である", "文学界"},
    {"Korean", "김영하", "살인자의 기억법", "문학과 사회"},
    {"English with symbols", "van der Berg, J. A.", "α-helix ≥ 5 μm ± 2° → ∞ ©", "Nature™"},
    {"Mixed", "Smith, J.; Иванов, И.; 田中, 太郎", "Über Łódź – 東京", "Notes"},
};

// The text after NFC: what the comparisons expect.
std::string Nfc(std::string_view text)
{
    return NormalizeNfc(text);
}

// The same text with every letter taken apart (NFD), as library catalogues send it.
std::string Decomposed(const char* text)
{
    std::u32string out;
    for (const char32_t c : Utf8ToUnicode(text)) {
        // Only the Latin letters with one accent that the corpus uses are taken apart here;
        // composition of the rest is checked by the edge's own tests.
        static const std::pair<char32_t, std::u32string> kParts[] = {
            {U'ř', U"r\u030C"}, {U'á', U"a\u0301"}, {U'í', U"i\u0301"}, {U'ž', U"z\u030C"},
            {U'ů', U"u\u030A"}, {U'ě', U"e\u030C"}, {U'é', U"e\u0301"}, {U'ó', U"o\u0301"},
        };
        const auto* part = std::find_if(std::begin(kParts), std::end(kParts),
                                        [c](const auto& p) { return p.first == c; });
        out += part != std::end(kParts) ? part->second : std::u32string(1, c);
    }
    return UnicodeToUtf8(out);
}

struct MultilingualRoundTrip : test::DelimitedFixture {
    TaggedTransferEngine Engine()
    {
        return TaggedTransferEngine([this] { return MakeDocumentImportSink(doc.get()); });
    }

    // Imports the file with the shipped configuration; answers the characters replaced.
    int32_t ImportTagged(const std::string& text, const char* config)
    {
        const auto file = dir.File("corpus.txt");
        std::ofstream(file, std::ios::binary) << text;
        TaggedTransferEngine engine = Engine();
        EXPECT_TRUE(engine.Initialize() && engine.SetImportFile(file) &&
                    engine.SetImportFormat(std::filesystem::path(QX_SHIPPED_CONFIG_DIR) / config) &&
                    engine.SetTargetDatabase(path) && engine.BeginImport())
            << engine.GetLastError();
        while (engine.ProcessFile()) {
        }
        engine.EndImport();
        EXPECT_EQ(engine.GetImportedCount(), static_cast<int32_t>(std::size(kCorpus)));
        return static_cast<int32_t>(engine.GetReport().charactersReplaced);
    }

    // Every stored record reads back as the corpus, in order.
    void ExpectCorpus(const char* stage)
    {
        SCOPED_TRACE(stage);
        const auto records = StoredRecords();
        ASSERT_EQ(records.size(), std::size(kCorpus));
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(kCorpus[i].language);
            EXPECT_EQ(StyledToUtf8(records[i]->GetField(1)), Nfc(kCorpus[i].author));
            EXPECT_EQ(StyledToUtf8(records[i]->GetField(4)), Nfc(kCorpus[i].title));
            EXPECT_EQ(StyledToUtf8(records[i]->GetField(10)), Nfc(kCorpus[i].journal));
        }
    }

    void DeleteAll()
    {
        for (const auto& record : StoredRecords())
            db().DeleteRecord(record->GetRecordNumber());
        DBDatabaseTestAccess::ClearMarks(db());
    }

    void Reopen()
    {
        importer.Attach(nullptr);
        doc->RemoveView(&view);
        doc->OnCloseDocument();
        doc = std::make_unique<DBDocument>();
        doc->m_bAutoDelete = false;
        ASSERT_TRUE(doc->OpenFile(path, 0));
        doc->SetPathName(path, false);
        doc->AddView(&view);
        services.doc = doc.get();
        importer.Attach(doc.get());
    }
};

TEST_F(MultilingualRoundTrip, EveryScriptSurvivesImportStorageAndEveryExport)
{
    // RIS, with the Czech title taken apart as a catalogue sends it.
    std::string ris;
    for (const Reference& r : kCorpus)
        ris += std::string("TY  - JOUR\nAU  - ") + r.author + "\nTI  - " + Decomposed(r.title) +
               "\nJO  - " + r.journal + "\nER  - \n\n";
    EXPECT_EQ(ImportTagged(ris, "RIS.cfg"), 0);
    ExpectCorpus("RIS");

    // Stored and read back after the database is closed and opened again.
    Reopen();
    ExpectCorpus("reopened");

    // Exported as delimited text (UTF-8 with a byte order mark), imported again.
    for (const auto& record : StoredRecords())
        db().MarkRecord(record->GetRecordNumber());
    const auto exported = dir.File("corpus.csv");
    DelimitedFormat format = DelimitedPreset(DelimitedFormatType::Comma);
    format.all45Fields = true;
    DelimitedExportOptions options;
    options.exportWorkformDefinitions = false;
    ASSERT_TRUE(ExportMarkedRecords(*doc, exported, format, options, services.workforms));
    const std::string csv = test::ReadFileBytes(exported);
    ASSERT_TRUE(csv.starts_with(kUtf8ByteOrderMark));
    for (const Reference& r : kCorpus)
        EXPECT_NE(csv.find(Nfc(r.title)), std::string::npos) << r.language;
    DeleteAll();
    {
        RecordImporter run(services);
        run.Attach(doc.get());
        const DelimitedImportResult result = ImportDelimitedRecords(run, csv, format, {});
        EXPECT_EQ(result.counts.imported, static_cast<int32_t>(std::size(kCorpus)));
        EXPECT_EQ(result.counts.charactersReplaced, 0);
    }
    ExpectCorpus("delimited export imported again");

    // MEDLINE.
    DeleteAll();
    std::string medline;
    int pmid = 1;
    for (const Reference& r : kCorpus)
        medline += "PMID- " + std::to_string(pmid++) + "\nFAU - " + r.author + "\nTI  - " +
                   r.title + "\nJT  - " + r.journal + "\n\n";
    EXPECT_EQ(ImportTagged(medline, "Pubmed.cfg"), 0);
    ExpectCorpus("MEDLINE");

    // Plain text and HTML written from the stored fields: UTF-8, the same characters.
    const auto records = StoredRecords();
    for (auto* writer : {static_cast<FileOutputWriter*>(new TextOutputWriter),
                         static_cast<FileOutputWriter*>(new HtmlOutputWriter)}) {
        const std::unique_ptr<FileOutputWriter> owned(writer);
        const std::string out = test::DriveWriter(*writer, [&](StyledOutputSink& sink) {
            for (const auto& record : records) {
                for (int field : {1, 4, 10}) {
                    WriteStyledStringToSink(sink, record->GetField(field));
                    sink.WriteChar('\r');
                }
            }
        });
        for (const Reference& r : kCorpus) {
            SCOPED_TRACE(r.language);
            EXPECT_NE(out.find(Nfc(r.author)), std::string::npos);
            EXPECT_NE(out.find(Nfc(r.title)), std::string::npos);
        }
    }
}

TEST_F(MultilingualRoundTrip, AWebPageKeepsEveryScript)
{
    for (const Reference& r : kCorpus) {
        SCOPED_TRACE(r.language);
        const std::string page = std::string("<html><title>") + r.title + "</title><body><b>" +
                                 r.author + "</b> " + r.journal + "</body></html>";
        StyledStringSink sink;
        int replaced = -1;
        const std::string title = RenderHtmlPage(page, sink, PageFont{}, &replaced);
        EXPECT_EQ(replaced, 0);
        EXPECT_EQ(Nfc(title), Nfc(r.title));
        EXPECT_EQ(StyledToUtf8(sink.GetString()),
                  Nfc(std::string(r.author) + " " + r.journal + "\r"));
    }
}

} // namespace
} // namespace qx
