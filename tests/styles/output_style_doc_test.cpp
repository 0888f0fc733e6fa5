// The output style document: its file header, new styles, and style files of every version.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "database/fields/workform_list.h"
#include "foundation/file_header.h"
#include "platform/docview/doc_host.h"
#include "styles/output_style_doc.h"
#include "tests/styles/default_labels.h"
#include "tests/styles/style_fixtures.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using namespace test;

struct Host : DocViewHost {
    std::vector<std::string> reports;
    void ShowMessage(unsigned, const std::string&, const std::string&) override {}
    void ReportSaveLoadException(const fs::path&, std::exception* e, bool, unsigned) override
    {
        // The cast gives null for exceptions outside the CException family, and those are recorded
        // as "other".
        auto* c = dynamic_cast<const CException*>(e);
        reports.push_back(c ? c->GetErrorMessage() : "other");
    }
    int AskSaveChanges(const std::string&) override { return kIdNo; }
    void AddToRecentFileList(const fs::path&) override {}
    bool PromptFileName(fs::path&, unsigned, bool, CDocTemplate*) override { return false; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ActivateMainFrame() override {}
};

// Reads the file in binary, so line ends stay untouched. A file that cannot be opened gives an
// empty result instead of an error.
Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // can be opened by a document straight away. Existing content is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The common header of a style file of a version, with empty title and comment.
Bytes StyleHeader(std::uint16_t version)
{
    // The version follows 8 bytes and three words, so it sits at offset 8 + 3 * 2 = 14. The
    // version check on saved files further down relies on that offset.
    return Concat({{0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00},
                   Word(0xFFFF),
                   Word(0xFFFF),
                   Word(0x8005),
                   Word(version),
                   String(""),
                   String("")});
}

// Host and environment are set globally, not per document. SetUp installs them before a document
// exists, and TearDown withdraws them after the documents local to the test are gone.
class OutputStyleDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocViewHost(&host);
        OutputStyleEnvironment environment;
        environment.defaultWorkformLabel = DefaultLabel;
        // Only reference type 3 asks for the move from field 9 to 10. The 0x0300 case of the
        // version test depends on this.
        environment.needsField9To10Move = [](ReferenceType type) { return type == 3; };
        COutputStyleDoc::SetEnvironment(environment);
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so the global pointer has to be cleared before the
        // fixture is destroyed.
        SetDocViewHost(nullptr);
        COutputStyleDoc::SetEnvironment({});
    }

    Host host;
    TempDir dir;
};

TEST_F(OutputStyleDocTest, NewStyleRoundTripsByteForByte)
{
    {
        COutputStyleDoc created;
        ASSERT_TRUE(created.OnNewDocument());
        EXPECT_EQ(created.Style().EntryFormatTypes(),
                  std::vector<ReferenceType>{kDefaultReferenceType});
        ASSERT_TRUE(created.OnSaveDocument(dir.File("new.qos")));
    } // the saved file stays locked while its document is open
    const Bytes saved = ReadAll(dir.File("new.qos"));
    const Bytes header = StyleHeader(0x0500);
    // Guards the next comparison, which would step past the end of a file shorter than the header.
    ASSERT_GT(saved.size(), header.size());
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(header.size())),
              header);

    COutputStyleDoc reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.File("new.qos"), kOpenReadOnly));
    EXPECT_EQ(reopened.Style().includeBibliography, 1);
    EXPECT_TRUE(reopened.Style().FirstCitationTypes().empty());
    // Saving what was read under a second name must give the same bytes, which shows that reading
    // loses nothing and saving adds nothing.
    ASSERT_TRUE(reopened.OnSaveDocument(dir.File("again.qos")));
    EXPECT_EQ(ReadAll(dir.File("again.qos")), saved);
}

TEST_F(OutputStyleDocTest, NewStyleBeforeTheEnvironmentIsSetUsesTheBuiltInLabels)
{
    COutputStyleDoc withLabels;
    ASSERT_TRUE(withLabels.OnNewDocument());
    BibliographyEntryFormat expected;
    // The template built from the fixture's labels is fetched first, as the reference for the
    // document created after the environment is emptied.
    withLabels.LoadEntryFormat(kDefaultReferenceType, expected);

    COutputStyleDoc::SetEnvironment({});
    COutputStyleDoc unset;
    ASSERT_TRUE(unset.OnNewDocument());
    BibliographyEntryFormat format;
    unset.LoadEntryFormat(kDefaultReferenceType, format);
    EXPECT_FALSE(format.templateText.IsEmpty());
    EXPECT_EQ(format.templateText.GetText(), expected.templateText.GetText());
}

TEST_F(OutputStyleDocTest, EveryVersionReadsAndSavesAsTheCurrentOne)
{
    LegacyCitationFormat legacy;
    // In a stored template a field token is "<", the byte 1, a code byte and ">".
    legacy.templateText = "(<\x01\xFE>)";
    BibliographyEntryFormat entry;
    entry.templateText = "<\x01\x09>";
    // Packs the same entry for type 3 in the layout of the given version, so differences after
    // reading come from the version alone.
    const auto entries = [&](StyleVersion v) { return Map({{3, EntryBytes(entry, v)}}); };
    // The bodies differ by version. 0x0300 ends after the entries, and 0x0400 and 0x0401 add the
    // reference list settings. 0x0500 replaces the single legacy citation format with a number,
    // two citation maps and in-text settings. Type 3 moves field 9 to 10 just for 0x0300, so code
    // 0x09 becomes 0x0A there. The legacy format turns into a first citation format for the
    // default type, whereas the 0x0500 maps are empty.
    const struct {
        std::uint16_t version;
        Bytes body;
        const char* entryText; // template of type 3 after reading
        bool hasFirstCitation;
    } files[] = {
        {0x0300, Concat({String(""), LegacyBytes(legacy, 0x0300), entries(0x0300)}), "<\x01\x0A>",
         true},
        {0x0400,
         Concat({String(""), LegacyBytes(legacy, 0x0400), entries(0x0400),
                 RecordBytes(ReferenceListSettings{})}),
         "<\x01\x09>", true},
        {0x0401,
         Concat({String(""), LegacyBytes(legacy, 0x0401), entries(0x0401),
                 RecordBytes(ReferenceListSettings{})}),
         "<\x01\x09>", true},
        {0x0500,
         Concat({String(""), Int(1), Map({}), Map({}), RecordBytes(InTextCitationSettings{}),
                 entries(0x0500), RecordBytes(ReferenceListSettings{})}),
         "<\x01\x09>", false},
    };
    for (const auto& file : files) {
        // The version is printed in decimal, here and in the file names: 0x0300 shows up as 768
        // and gives v768.qos.
        SCOPED_TRACE(file.version);
        const fs::path path = dir.File("v" + std::to_string(file.version) + ".qos");
        WriteAll(path, Concat({StyleHeader(file.version), file.body}));
        COutputStyleDoc doc;
        ASSERT_TRUE(doc.OpenFile(path, kOpenReadOnly))
            << (host.reports.empty() ? "" : host.reports.back());
        // The older files already count as 0x0500 once loaded, before they are saved.
        EXPECT_EQ(doc.GetStoredFileVersion(), 0x0500);
        BibliographyEntryFormat read;
        doc.Style().LoadEntryFormat(3, read);
        EXPECT_EQ(read.templateText.GetText(), file.entryText);
        EXPECT_EQ(doc.Style().HasFirstCitationFormat(kDefaultReferenceType), file.hasFirstCitation);

        const fs::path saved = dir.File("saved" + std::to_string(file.version) + ".qos");
        ASSERT_TRUE(doc.OnSaveDocument(saved));
        // The document lives until the end of the loop pass, so its lock on the saved file is
        // released by hand before the file is read.
        doc.GetStorageFile().Close();
        const Bytes bytes = ReadAll(saved);
        EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.begin() + 16), Word(0x0500));
        COutputStyleDoc again;
        ASSERT_TRUE(again.OpenFile(saved, kOpenReadOnly));
        again.Style().LoadEntryFormat(3, read);
        EXPECT_EQ(read.templateText.GetText(), file.entryText);
    }
}

TEST_F(OutputStyleDocTest, ProgramEnvironmentAsksTheWorkformList)
{
    // The environment consults this list at the time of each question, so the list must outlive
    // the questions asked below.
    WorkformList workforms(1);
    COutputStyleDoc::SetEnvironment(MakeOutputStyleEnvironment(workforms, "/lists"));
    const OutputStyleEnvironment& environment = COutputStyleDoc::GetEnvironment();
    EXPECT_EQ(environment.listFolders, "/lists");
    EXPECT_EQ(environment.field10MoveTarget, 7);
    EXPECT_EQ(environment.defaultWorkformLabel(10), "Journal Title");
    // The list has no workform of type 3 yet, so there is no reason for a move. The same question
    // gets the opposite answer once one is added.
    EXPECT_FALSE(environment.needsField9To10Move(3));

    // Workforms read after start-up count.
    WorkformLabels labels;
    labels[9] = "Journal";
    workforms.Add(std::make_unique<WorkformDefinition>("Article", 3, labels, ""));
    // The labels are reused, so type 8 has both index 9 and index 6 filled, while type 3 was built
    // with index 9 alone. That difference decides which type also moves field 10.
    labels[6] = "Author";
    workforms.Add(std::make_unique<WorkformDefinition>("Magazine", 8, labels, ""));
    EXPECT_TRUE(environment.needsField9To10Move(3));
    EXPECT_TRUE(environment.needsField10Move(8));
    EXPECT_FALSE(environment.needsField10Move(3));

    // A new style gets the "<Default>" template in stored form.
    COutputStyleDoc created;
    ASSERT_TRUE(created.OnNewDocument());
    BibliographyEntryFormat entry;
    created.Style().LoadEntryFormat(kDefaultReferenceType, entry);
    // The label text writes field 1 as "<01 ...>", and the stored form has the two bytes 1 and 1
    // instead. Finding the first form would mean the template was saved unconverted.
    EXPECT_NE(entry.templateText.GetText().find("<\x01\x01>"), std::string::npos);
    EXPECT_EQ(entry.templateText.GetText().find("<01 "), std::string::npos);
}

TEST_F(OutputStyleDocTest, NewerOrDamagedFilesAreRefused)
{
    // 0x0501 is one above the current version, the smallest step that has to be refused.
    WriteAll(dir.File("newer.qos"), Concat({StyleHeader(0x0501), String(""), Int(1)}));
    COutputStyleDoc newer;
    EXPECT_FALSE(newer.OpenFile(dir.File("newer.qos"), kOpenReadOnly));

    // The first citation map announces one entry for type 4 with 90 bytes, and the file ends right
    // there.
    WriteAll(dir.File("cut.qos"),
             Concat({StyleHeader(0x0500), String(""), Int(1), Word(1), Word(4), Word(90)}));
    COutputStyleDoc cut;
    EXPECT_FALSE(cut.OpenFile(dir.File("cut.qos"), kOpenReadOnly));
    // Two failed opens, one report for each.
    EXPECT_EQ(host.reports.size(), 2u);
}

TEST_F(OutputStyleDocTest, OversizedFormatRefusesTheSaveWithAMessage)
{
    COutputStyleDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("style.qos")));
    const Bytes before = ReadAll(dir.File("style.qos"));
    BibliographyEntryFormat huge;
    // 66000 characters exceed 65535, the largest length a 16-bit word can hold. Storing the format
    // in the style is accepted, and the refusal comes at the save.
    huge.templateText = std::string(66000, 'x');
    doc.Style().StoreEntryFormat(12, huge);
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("style.qos")));
    ASSERT_FALSE(host.reports.empty());
    EXPECT_NE(host.reports.back().find("reference type 12"), std::string::npos);
    EXPECT_EQ(ReadAll(dir.File("style.qos")), before);
}

} // namespace
} // namespace qx
