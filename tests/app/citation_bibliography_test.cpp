// The citation bibliography object of the word-processor link: citations added, formatted and
// listed, what a run does to the marked sets, the reference list file's life, and two shipped
// styles end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/wp_link/citation_objects.h"
#include "app/wp_link/citation_services.h"
#include "app/wp_link/generate_bibliography.h"
#include "database/db_document.h"
#include "database/record.h"
#include "exchange/import/automation_errors.h"
#include "output/citations/numbering_layout.h"
#include "platform/docview/view.h"
#include "styles/format/journal_list_lookup.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Binary mode keeps the "\r\n" line ends of a list file as written. A file that cannot be opened
// gives an empty string, so a test comparing with expected text fails instead of crashing.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The fixture's in-memory style for every style path, a fixed-pitch measure.
struct FixtureServices : DefaultCitationServices {
    // The returned services refer back to this object: the lambda captures it and the measurer is
    // passed by address, so it has to outlive the run. The lambda reads style when a style is
    // opened, not when the services are made, which lets a fixture set the pointer afterwards.
    CitationRunServices RunServices() override
    {
        // Starts from an empty set and not from the base class, so whatever is not filled in here
        // keeps the defaults of CitationRunServices.
        CitationRunServices services;
        services.openOutputStyle = [this](const std::string&) { return DocumentRef(style); };
        services.measurer = &measurer;
        services.sortSettings = test::CitationFixture::SortSettings();
        return services;
    }
    COutputStyleDoc* style = nullptr;
    FixedPitchTextMeasurer measurer;
};

struct CitationBibliography : test::CitationFixture {
    CitationBibliography()
    {
        MakeAuthorDateStyle();
        BibliographyEntryFormat entry;
        // With the records below this gives entries such as "Brown, Ann. Later. 2001.", the text
        // the list tests expect after the number and tab.
        entry.templateText = CStyledString(test::StoredTemplate("{A}. {T}. {253}."));
        for (auto& date : entry.dates)
            date.yearFormat = 0;
        style.StoreEntryFormat(kDefaultReferenceType, entry);
        services.style = &style;
        smith = Add("Smith, John", "On things", "1999");
        brown = Add("Brown, Ann", "Later", "2001");
        jones = Add("Jones, Kate", "Early", "1980");
        db().FlushHeader();
    }
    // Packs record number and database path into the byte image AddCitation takes, so the tests go
    // through the same unpacking as a client's call.
    VariantBlob Reference(int32_t number, const std::filesystem::path& database)
    {
        CitationReference reference(number, database.string());
        return ObjectToVariant(reference);
    }
    VariantBlob Reference(int32_t number) { return Reference(number, path); }
    // The runs in these tests depend on what is set here. The kind selects the form of the list: 3
    // gives plain text with "\r\n" line ends, 0 gives RTF, and 4 is refused once the run starts.
    // The style path needs no real file, because FixtureServices ignores it.
    void Specify(CKivGenerateBibliography& bibliography, int16_t kind)
    {
        CitationLayout layout;
        layout.bibliography.outputStylePath = "/styles/test.qos";
        layout.bibliography.referenceList.title = CStyledString("References");
        layout.bibliography.referenceList.alignment = 0;
        layout.bibliography.referenceList.spaceAfter = 0;
        bibliography.SpecifyReferenceListFormat(ObjectToVariant(layout), kind);
    }
    // Reads indexes 0 to count - 1. The count must not exceed the number of citations added,
    // because an index past the last one throws.
    std::vector<std::string> Texts(const CKivGenerateBibliography& bibliography, int count)
    {
        std::vector<std::string> texts;
        for (int16_t i = 0; i < count; ++i) {
            CStyledString text;
            VariantToStyledString(bibliography.GetFormattedCitation(i), text);
            texts.push_back(text.GetText());
        }
        return texts;
    }

    // The list files land in this folder, so its file count shows whether a run left a file
    // behind.
    test::ScopedTempFolder temp;
    FixtureServices services;
    int32_t smith = 0, brown = 0, jones = 0;
};

// The last argument of AddCitation joins a citation to the one before it. The flags false, true,
// true, false, false therefore make three groups: indexes 0 to 2, index 3 and index 4.
TEST_F(CitationBibliography, FormatsGroupsAtTheirFirstIndexAndListsTheRecords)
{
    CKivGenerateBibliography bibliography(services);
    EXPECT_TRUE(bibliography.Initialize());
    bibliography.AddCitation(Reference(smith), "", false);
    // Option texts are set next to the citation without an added blank, hence "seeBrown" here and
    // "1999p. 5" for the /ft text below.
    bibliography.AddCitation(Reference(brown), "/pt \"see\"", true);
    bibliography.AddCitation(Reference(jones), "", true);
    bibliography.AddCitation(Reference(smith), "/ft 'p. 5'", false);
    bibliography.AddCitation(Reference(brown), "/h", false);
    Specify(bibliography, 3);
    bibliography.GenerateCitationsAndList();
    // A group's whole text sits at its first index, so 1 and 2 are empty. Index 4 is empty for
    // another reason: its /h option hides the citation.
    EXPECT_EQ(Texts(bibliography, 5),
              (std::vector<std::string>{"(Smith, 1999; seeBrown, 2001; Jones, 1980)", "", "",
                                        "(Smith, 1999p. 5)", ""}));
    // Five citations name three records, and the list has one entry for each record. The file must
    // be read while the bibliography exists, since it is deleted with the object.
    const std::string list = ReadBytes(bibliography.GetReferenceListFilename());
    // A layout's list is ordered by author, date and title until the client says otherwise.
    EXPECT_EQ(list, "References\r\n\r\n1. \tBrown, Ann. Later. 2001.\r\n"
                    "2. \tJones, Kate. Early. 1980.\r\n3. \tSmith, John. On things. 1999.\r\n");
    // With five citations the valid indexes are 0 to 4, so these are the nearest values outside on
    // either side.
    for (int16_t index : {-1, 5}) {
        try {
            bibliography.GetFormattedCitation(index);
            ADD_FAILURE() << index;
        } catch (const AutomationMessageError& error) {
            EXPECT_EQ(error.GetErrorMessage(),
                      "An error occurred while retrieving the formatted version of an in-text "
                      "citation.\n\nError Type: Requested citation is out of range.");
        }
    }
    EXPECT_FALSE(bibliography.GetPreviewData());
}

// The cited records replace whatever was marked before, separately in each database. Brown is
// cited twice and counts once, which leaves two marks in the fixture's database and one in the
// other.
TEST_F(CitationBibliography, ARunMarksExactlyTheCitedRecordsOfEachDatabase)
{
    test::TempDir otherDir;
    const auto otherPath = otherDir.File("other.qdt");
    DBDocument other;
    // The document is a local variable. As in MFC, a document with this flag set deletes itself on
    // closing, which must not happen to an object on the stack.
    other.m_bAutoDelete = false;
    ASSERT_TRUE(other.OpenFile(otherPath, kOpenCreateIfMissing));
    other.SetPathName(otherPath, false);
    DBRecord record;
    record.m_bAutoDelete = false;
    record.SetRecordIdText("1");
    record.SetField(1, CStyledString("Other, O."));
    record.SetField(20, CStyledString("1970"));
    other.GetDatabase().AddRecord(record, 0);
    // Record 0 is marked already and is cited below, so the run ends with the same set here. The
    // view of this database is still told once.
    other.GetDatabase().MarkRecord(0);
    db().MarkRecord(jones); // the user's mark goes
    // The open lists of both databases are told once that the marks changed.
    struct HintLog : CView {
        void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
        std::vector<uint32_t> hints;
    } list, otherList;
    doc->AddView(&list);
    other.AddView(&otherList);

    {
        // The block ends the bibliography's life before the hints are read, so the single hint
        // covers its destruction as well as the run.
        CKivGenerateBibliography bibliography(services);
        bibliography.AddCitation(Reference(smith), "", false);
        bibliography.AddCitation(Reference(brown), "", false);
        bibliography.AddCitation(Reference(0, otherPath), "", false);
        bibliography.AddCitation(Reference(brown), "", false);
        Specify(bibliography, 3);
        bibliography.GenerateCitationsAndList();
        EXPECT_EQ(db().GetMarkedRecords().Count(), 2);
        EXPECT_TRUE(db().GetMarkedRecords().Contains(smith));
        EXPECT_TRUE(db().GetMarkedRecords().Contains(brown));
        EXPECT_EQ(other.GetDatabase().GetMarkedRecords().Count(), 1);
    }
    EXPECT_EQ(list.hints, std::vector<uint32_t>{kHintMarkedSetChanged});
    EXPECT_EQ(otherList.hints, std::vector<uint32_t>{kHintMarkedSetChanged});
    // The views are locals, while the first document belongs to the fixture and outlives them. It
    // would be left pointing at dead views if they stayed attached.
    doc->RemoveView(&list);
    other.RemoveView(&otherList);
    other.OnCloseDocument();
}

TEST_F(CitationBibliography, RefusesReferencesAndOptionsItCannotUse)
{
    CKivGenerateBibliography bibliography(services);
    // The fixture adds just three records, so number 77 names nothing. The reference is looked up
    // when the citation is added, not when the run starts.
    EXPECT_THROW(bibliography.AddCitation(Reference(77), "", false), AutomationMessageError);
    EXPECT_THROW(bibliography.AddCitation(Reference(smith), "/ft", false), CException);
    // A reference image begins with a four-byte record number, so two bytes end in the middle of
    // it.
    EXPECT_THROW(bibliography.AddCitation({kVariantByteArray, {1, 2}}, "", false),
                 CArchiveException);
    // A refused citation must leave no entry behind, because clients fetch the formatted texts by
    // index and later ones would shift.
    EXPECT_TRUE(bibliography.GetCitations().empty());
}

// The object owns its list file: adding citations writes nothing, a second run replaces the first
// file under a new name, and the destructor removes the last one. A client therefore has to ask
// for the name again after each run.
TEST_F(CitationBibliography, TheListFileLivesUntilTheNextRunOrTheObjectGoes)
{
    {
        CKivGenerateBibliography unused(services);
        unused.AddCitation(Reference(smith), "", false);
    }
    EXPECT_EQ(temp.FileCount(), 0u);
    std::string first;
    {
        CKivGenerateBibliography bibliography(services);
        bibliography.AddCitation(Reference(smith), "", false);
        Specify(bibliography, 0);
        bibliography.GenerateCitationsAndList();
        first = bibliography.GetReferenceListFilename();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the file begins with the RTF header.
        EXPECT_EQ(ReadBytes(first).rfind("{\\rtf1", 0), 0u);
        bibliography.GenerateCitationsAndList();
        EXPECT_NE(bibliography.GetReferenceListFilename(), first);
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_EQ(temp.FileCount(), 1u);
    }
    EXPECT_EQ(temp.FileCount(), 0u);
}

TEST_F(CitationBibliography, NoFileForAStyleWithoutBibliographyOrAnUnknownKind)
{
    CKivGenerateBibliography unknownKind(services);
    unknownKind.AddCitation(Reference(smith), "", false);
    Specify(unknownKind, 4);
    // Specify accepts the unknown kind, and the error comes from the run. It must not leave a
    // half-made file, which the count below checks.
    EXPECT_THROW(unknownKind.GenerateCitationsAndList(), CNotSupportedException);
    EXPECT_EQ(temp.FileCount(), 0u);

    // The services point at this same style object, so the change reaches the next run without
    // being stored anywhere. Citations are still formatted, while the file name stays empty.
    style.Style().includeBibliography = 0;
    CKivGenerateBibliography noList(services);
    noList.AddCitation(Reference(smith), "", false);
    Specify(noList, 3);
    noList.GenerateCitationsAndList();
    EXPECT_EQ(noList.GetReferenceListFilename(), "");
    EXPECT_EQ(Texts(noList, 1), std::vector<std::string>{"(Smith, 1999)"});
    EXPECT_EQ(temp.FileCount(), 0u);
}

TEST_F(CitationBibliography, TheStylesJournalListAbbreviatesThroughTheProgramsOpener)
{
    BibliographyEntryFormat entry;
    entry.templateText = CStyledString(test::StoredTemplate("{A}. {10}."));
    // Replaces the entry format the fixture stored for the same reference type, so the {10} slot
    // prints the journal title.
    style.StoreEntryFormat(kDefaultReferenceType, entry);
    const std::filesystem::path journals = dir.File("medical.qjl");
    // The content is irrelevant, because the opener installed below never reads the file. The
    // temporary stream closes it at the end of the statement.
    std::ofstream(journals).put('x');
    style.Style().journalListPath = journals.string();
    std::vector<std::string> opened;
    // The opener records the path and returns a lookup that gives "Nat." for "Nature" and an empty
    // text for other titles.
    JournalListOpenerSlot().Install([&](const std::string& listPath) -> JournalTitleLookup {
        opened.push_back(listPath);
        return [](const CStyledString& title) {
            return title.GetText() == "Nature" ? CStyledString("Nat.") : CStyledString();
        };
    });
    const int32_t cited = Add("Lee, Min", "Networks", "2015", "Nature");
    // The constructor flushed the header before this record was added, so it is flushed again.
    db().FlushHeader();
    CKivGenerateBibliography bibliography(services);
    bibliography.AddCitation(Reference(cited), "", false);
    Specify(bibliography, 3);
    bibliography.GenerateCitationsAndList();
    // One entry means the run opened the journal list a single time, at the path taken from the
    // style.
    EXPECT_EQ(opened, std::vector<std::string>{journals.string()});
    EXPECT_EQ(ReadBytes(bibliography.GetReferenceListFilename()),
              "References\r\n\r\n1. \tLee, Min. Nat.\r\n");
}

TEST_F(CitationBibliography, DefaultLayoutsAreTheStylesSettingsWithTheListOrderedByAuthor)
{
    // Order 5 is set so that the 2 expected below cannot come from the style: GetDefaultLayouts
    // replaces the order and passes the title through.
    style.Style().referenceListSettings.order = 5;
    style.Style().referenceListSettings.title = CStyledString("Works Cited");
    CKivGenerateBibliography bibliography(services);
    const auto [listBlob, inTextBlob] = bibliography.GetDefaultLayouts("/styles/test.qos");
    ReferenceListSettings list;
    VariantToObject(listBlob, list);
    InTextCitationSettings inText;
    VariantToObject(inTextBlob, inText);
    EXPECT_EQ(list.order, 2);
    EXPECT_EQ(list.title.GetText(), "Works Cited");
    EXPECT_EQ(inText.leftDelimiter.GetText(), "(");
    EXPECT_EQ(inText.citationSeparator.GetText(), "; ");
}

// The shipped styles, opened from the build's style folder.
struct ShippedStyleBibliography : test::CitationFixture {
    // Takes a style through the calls a client makes: fetch its default layouts, put them into a
    // layout together with the style path, add citations, run, and collect the texts and the list.
    std::pair<std::vector<std::string>, std::string> Run(const std::string& name)
    {
        const int32_t a = Add("Smith, John\nJones, Kate", "On things", "1999", "Journal of Things");
        const int32_t b = Add("Brown, Ann", "Later work", "2001", "Review");
        db().FlushHeader();
        struct Shipped : DefaultCitationServices {
            CitationRunServices RunServices() override
            {
                // Keeps the default services, including the way a style file is opened, and
                // replaces just the measurer and the sort settings.
                CitationRunServices services = DefaultCitationServices::RunServices();
                services.measurer = &measurer;
                services.sortSettings = test::CitationFixture::SortSettings();
                return services;
            }
            FixedPitchTextMeasurer measurer;
        } services;
        CKivGenerateBibliography bibliography(services);
        const std::string stylePath =
            (std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (name + ".qos")).string();
        const auto [listBlob, inTextBlob] = bibliography.GetDefaultLayouts(stylePath);
        CitationLayout layout;
        layout.bibliography.outputStylePath = stylePath;
        VariantToObject(listBlob, layout.bibliography.referenceList);
        VariantToObject(inTextBlob, layout.inText);
        // Brown starts a group, Smith and Jones join it, and the same record is then cited alone.
        // Texts 0 and 2 are filled, and text 1 is empty.
        for (auto [record, grouped] : {std::pair{b, false}, {a, true}, {a, false}}) {
            CitationReference reference(record, path.string());
            bibliography.AddCitation(ObjectToVariant(reference), "", grouped);
        }
        bibliography.SpecifyReferenceListFormat(ObjectToVariant(layout), 3);
        bibliography.GenerateCitationsAndList();
        std::vector<std::string> texts;
        for (int16_t i = 0; i < 3; ++i) {
            CStyledString text;
            VariantToStyledString(bibliography.GetFormattedCitation(i), text);
            texts.push_back(text.GetText());
        }
        // The list is read while the return value is built, before the bibliography goes out of
        // scope and deletes the file.
        return {texts, ReadBytes(bibliography.GetReferenceListFilename())};
    }
    test::ScopedTempFolder temp;
};

// The list carries no numbers in this style, and two authors are written differently in the two
// places: "Smith & Jones" in the text, "Smith, J., & Jones, K." in the list.
TEST_F(ShippedStyleBibliography, AuthorDateStyle)
{
    const auto [citations, list] = Run("APA-7");
    EXPECT_EQ(citations, (std::vector<std::string>{"(Brown, 2001; Smith & Jones, 1999)", "",
                                                   "(Smith & Jones, 1999)"}));
    EXPECT_EQ(list, "References\r\n\r\nBrown, A. (2001). Later work. Review.\r\n"
                    "Smith, J., & Jones, K. (1999). On things. Journal of Things.\r\n");
}

// The citation numbers are those of the list. The second citation of the Smith and Jones record
// repeats 2 and does not get a 3.
TEST_F(ShippedStyleBibliography, NumberedStyle)
{
    const auto [citations, list] = Run("Vancouver");
    EXPECT_EQ(citations, (std::vector<std::string>{"(1,2)", "", "(2)"}));
    EXPECT_EQ(list, "References\r\n\r\n1. \tBrown A. Later work. Review. 2001.\r\n"
                    "2. \tSmith J, Jones K. On things. Journal of Things. 1999.\r\n");
}

} // namespace
} // namespace qx
