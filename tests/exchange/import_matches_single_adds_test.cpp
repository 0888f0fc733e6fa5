// An import stores what adding its records one at a time, each committed, stores: every record
// field for field and every key-file tree and the maintained sort indexes item for item, after a
// reopen. One table over the tagged and delimited formats, with Czech, Greek and Chinese names,
// titles and keywords, and repeated records (duplicates).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "exchange/delimited/delimited_import.h"
#include "exchange/import/record_importer.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/settings_table.h"
#include "foundation/text/stored_text.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/record_set_helpers.h"
#include "tests/database/tree_items.h"
#include "tests/exchange/import_test_support.h"
#include "tests/support/shipped_config.h"

namespace qx {
namespace {

using test::kConfigDir;

// One record's values, from which Medline, Ris and Delimited each write their own notation. They
// go in unescaped, so a line break, tab or double quote in a value would break at least one
// format. The year must be numeric, because References() passes it through std::stoi.
struct Reference {
    std::string author, coauthor, title, journal, year, keyword;
};

// Every seventh repeats the one before it; more records than one engine call stores.
std::vector<Reference> References()
{
    const Reference kinds[] = {
        {"Dvořák, Antonín", "Nováková, Šárka", "Příliš žluťoučký kůň úpěl", "Časopis lékařů",
         "1999", "hudba"},
        {"Παπαδόπουλος, Γιώργος", "Οικονόμου, Ελένη", "Η θάλασσα και οι άνεμοι", "Ελληνικά Χρονικά",
         "2004", "Ωκεανός"},
        {"王, 小明", "李, 华", "中文信息处理的研究", "计算机学报", "2011", "信息检索"},
        {"Smith, John", "Jones, Kate", "Tides of the north", "Nature", "1998", "tides"},
        {"Nguyễn, Văn", "Dvořák, Antonín", "Sông và biển", "Nature", "2020", "biển"},
    };
    std::vector<Reference> refs;
    // The kinds cycle by i % 5, and the round number i / 5 in the title keeps a kind from
    // repeating itself by accident: i = 5 gives kind 0 with the title suffix " 1" and the year
    // 1999 + 2 = 2001. Only i = 6, 13 and 20 make repeats, 3 of the 24 records.
    for (int i = 0; i < 24; ++i) {
        Reference ref = kinds[i % 5];
        if (i % 7 == 6) {
            // The first repeat comes at i = 6, so refs is not empty here. The copy takes the title
            // and year as already altered, which makes the two records equal in every value.
            refs.push_back(refs.back());
            continue;
        }
        ref.title += " " + std::to_string(i / 5);
        ref.year = std::to_string(std::stoi(ref.year) + i % 3);
        refs.push_back(ref);
    }
    return refs;
}

// The PMID counts up from 1000 with the position, so a repeated record differs from its twin in
// the ID alone.
std::string Medline(const std::vector<Reference>& refs)
{
    std::string text;
    for (size_t i = 0; i < refs.size(); ++i) {
        const Reference& r = refs[i];
        text += "PMID- " + std::to_string(1000 + i) + "\nTI  - " + r.title + "\nFAU - " + r.author +
                "\nFAU - " + r.coauthor + "\nDP  - " + r.year + "\nJT  - " + r.journal +
                "\nMH  - " + r.keyword + "\n\n";
    }
    return text;
}

// Unlike the other two writers, this one gives the records no ID.
std::string Ris(const std::vector<Reference>& refs)
{
    std::string text;
    for (const Reference& r : refs)
        text += "TY  - JOUR\nAU  - " + r.author + "\nAU  - " + r.coauthor + "\nTI  - " + r.title +
                "\nT2  - " + r.journal + "\nPY  - " + r.year + "\nKW  - " + r.keyword +
                "\nER  - \n\n";
    return text;
}

// All 45 field columns after the workform letter and the record ID: author, title, journal,
// year and keywords in their fields' columns.
std::string Delimited(const std::vector<Reference>& refs, bool comma)
{
    std::string text;
    for (size_t i = 0; i < refs.size(); ++i) {
        const Reference& r = refs[i];
        // Field n sits in column 1 + n, so the keyword in field 45 lands in column 46, the last of
        // the 47. Unset columns stay empty but still get their separator, which keeps the later
        // ones in position. The coauthor is not written in this format.
        std::vector<std::string> columns(47);
        columns[0] = "A";
        columns[1] = std::to_string(i + 1);
        columns[1 + 1] = r.author;
        columns[1 + 4] = r.title;
        columns[1 + 10] = r.journal;
        columns[1 + 20] = r.year;
        columns[1 + 45] = r.keyword;
        // The comma form quotes its columns because values such as "Smith, John" hold commas
        // themselves; the tab form writes them bare.
        for (size_t c = 0; c < columns.size(); ++c)
            text +=
                (c ? (comma ? "," : "\t") : "") + (comma ? "\"" + columns[c] + "\"" : columns[c]);
        text += "\r\n";
    }
    return text;
}

DelimitedFormat AllFields(DelimitedFormatType type)
{
    DelimitedFormat format = DelimitedPreset(type);
    format.all45Fields = true;
    return format;
}

struct ImportMatchesSingleAddsTest : test::ImportFixture {
    // Repeated records have to be stored, not dropped: the test expects all 24 records and a
    // duplicate set that is not empty.
    ImportMatchesSingleAddsTest() { settings::DiscardDuplicates.Set(0); }

    void ImportTagged(const std::string& text, const char* config,
                      const std::filesystem::path& target)
    {
        const std::filesystem::path file = dir.File("input.txt");
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the engine is given its path.
        std::ofstream(file, std::ios::binary) << text;
        // A small call size: the records cross many calls.
        TaggedTransferEngine engine([this] { return MakeDocumentImportSink(doc.get()); }, 7);
        ASSERT_TRUE(engine.Initialize() && engine.SetImportFile(file) &&
                    engine.SetImportFormat(kConfigDir / config) &&
                    engine.SetTargetDatabase(target) && engine.BeginImport())
            << engine.GetLastError();
        // At 7 records a call, the 24 records need at least four calls. The loop's end does not
        // tell success from failure, so HasFailed is asked afterwards.
        while (engine.ProcessFile()) {
        }
        engine.EndImport();
        ASSERT_FALSE(engine.HasFailed()) << engine.GetLastError();
    }

    void ImportDelimited(const std::string& text, DelimitedFormatType type)
    {
        RecordImporter importer(services);
        importer.Attach(doc.get());
        ASSERT_TRUE(ImportDelimitedRecords(importer, text, AllFields(type), {}).ranToEnd);
    }

    // A new database at `other` holding the records of the fixture's, in number order, each
    // added and committed on its own, marked as an import marks them.
    void AddOneByOne(const std::filesystem::path& other)
    {
        auto copy = std::make_unique<DBDocument>();
        // The unique_ptr owns the document; with auto-delete off, OnCloseDocument does not delete
        // it a second time.
        copy->m_bAutoDelete = false;
        ASSERT_TRUE(copy->OpenFile(other, kOpenCreateIfMissing));
        copy->SetPathName(other, false);
        {
            RecordImporter importer(services);
            importer.Attach(copy.get());
            importer.SetOptions(false, true);
            // The source is the database just imported, not the References() list, so the
            // fixture's document must still be open. A value misread by a parser would appear in
            // both databases alike: the comparison covers storing, and the title check in the test
            // ties the records back to their input.
            for (const auto& stored : StoredRecords()) {
                const RecordImporter::Result result = importer.Add([&](DBRecord& record) {
                    record.SetWorkform(stored->GetWorkform());
                    record.SetRecordIdText(stored->GetRecordIdText());
                    for (int n = 1; n <= kRecordFieldCount; ++n)
                        record.SetField(n, stored->GetField(n));
                });
                // The test later pairs the records of the two databases by number, so the copy has
                // to hand out the same numbers.
                ASSERT_EQ(result.recordNumber, stored->GetRecordNumber());
                // Finishing inside the loop commits each record on its own. Moved after the loop,
                // it would turn the reference into a bulk import as well.
                importer.Finish();
            }
            // The importer lets go of the document while it is still open, and its scope ends
            // before the document closes.
            importer.Attach(nullptr);
        }
        copy->OnCloseDocument();
    }
};

using test::Members;

TEST_F(ImportMatchesSingleAddsTest, EveryFormatStoresWhatSingleAddsStore)
{
    const std::vector<Reference> refs = References();
    // The type is read only when config is null, so its value in the two tagged rows has no
    // effect.
    const struct {
        const char* name;
        std::string text;
        const char* config; // tagged; null: delimited
        DelimitedFormatType type;
    } cases[] = {
        {"MEDLINE", Medline(refs), "Pubmed.cfg", DelimitedFormatType::Comma},
        {"RIS", Ris(refs), "RIS.cfg", DelimitedFormatType::Comma},
        {"comma", Delimited(refs, true), nullptr, DelimitedFormatType::Comma},
        {"tab", Delimited(refs, false), nullptr, DelimitedFormatType::Tab},
    };
    // The fixture's constructor added the view to the document that the first case closes and
    // replaces, so it is taken off beforehand.
    doc->RemoveView(&view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path imported = dir.File(std::string(c.name) + ".qdt");
        const std::filesystem::path single = dir.File(std::string(c.name) + "-single.qdt");
        // True only in the first case, for the fixture's own document; a completed case leaves doc
        // null.
        if (doc)
            doc->OnCloseDocument();
        doc = std::make_unique<DBDocument>();
        doc->m_bAutoDelete = false;
        ASSERT_TRUE(doc->OpenFile(imported, kOpenCreateIfMissing));
        doc->SetPathName(imported, false);
        // The fake services answer with this pointer for every path, so it has to follow each new
        // document.
        services.doc = doc.get();
        if (c.config)
            ImportTagged(c.text, c.config, imported);
        else
            ImportDelimited(c.text, c.type);
        ASSERT_EQ(RecordCount(), static_cast<int32_t>(refs.size()));
        AddOneByOne(single);
        // Closed only now because AddOneByOne reads from it. Both files are then opened afresh, so
        // the checks see what was stored, not what a live document holds.
        doc->OnCloseDocument();
        doc.reset();

        DBDatabase a, b;
        Open(a, test::kReadFlags, imported);
        Open(b, test::kReadFlags, single);
        EXPECT_EQ(Members(a.GetAllRecords()), Members(b.GetAllRecords()));
        EXPECT_EQ(Members(a.GetMarkedRecords()), Members(a.GetAllRecords()));
        EXPECT_EQ(Members(b.GetMarkedRecords()), Members(b.GetAllRecords()));
        EXPECT_EQ(Members(DBDatabaseTestAccess::DuplicateRecords(a)),
                  Members(DBDatabaseTestAccess::DuplicateRecords(b)));
        // Without this, two empty sets would satisfy the comparison above.
        EXPECT_FALSE(Members(DBDatabaseTestAccess::DuplicateRecords(a)).empty());
        for (const int32_t n : Members(a.GetAllRecords())) {
            DBRecord x, y;
            a.ReadRecord(x, n);
            b.ReadRecord(y, n);
            EXPECT_EQ(x.GetRecordIdText(), y.GetRecordIdText()) << n;
            EXPECT_EQ(x.GetWorkform(), y.GetWorkform()) << n;
            // In file order.
            EXPECT_EQ(StyledToUtf8(x.GetField(4)), refs.at(static_cast<size_t>(n)).title);
            for (int f = 1; f <= kRecordFieldCount; ++f)
                EXPECT_EQ(x.GetField(f).GetText(), y.GetField(f).GetText()) << n << " " << f;
        }
        std::vector<BTree*> trees = DBDatabaseTestAccess::Indexes(a).GetKeyFileTrees();
        std::vector<BTree*> expected = DBDatabaseTestAccess::Indexes(b).GetKeyFileTrees();
        // Both lists get the sort indexes in the same order, so position i means the same tree in
        // each. After k key-file trees, "tree k" and "tree k + 1" in a failure message are sort
        // indexes 0 and 1.
        for (unsigned sort : {0u, 1u}) {
            trees.push_back(&DBDatabaseTestAccess::Indexes(a).GetSortIndex(sort));
            expected.push_back(&DBDatabaseTestAccess::Indexes(b).GetSortIndex(sort));
        }
        // Fatal, because the loop below indexes expected by the size of trees.
        ASSERT_EQ(trees.size(), expected.size());
        for (size_t i = 0; i < trees.size(); ++i)
            EXPECT_EQ(test::StoredItems(*trees[i]), test::StoredItems(*expected[i]))
                << "tree " << i;
        a.Close();
        b.Close();
    }
}

} // namespace
} // namespace qx
