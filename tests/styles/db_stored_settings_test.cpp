// The settings objects a database stores for itself, on real databases and style files.
#include "styles/db_stored_settings.h"

#include <gtest/gtest.h>

#include "database/db_document.h"
#include "foundation/file_kind_folders.h"
#include "styles/output_style_doc.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Gives a test its own style folder next to the database of the base fixture and makes it the
// single folder searched for output styles. The folder list is reached through a static accessor
// and outlives a test, so it is cleared on the way in and on the way out. A folder left over from
// another test could otherwise supply a style that this one expects to be missing.
struct StoredSettingsTest : test::DocumentFixture {
    StoredSettingsTest()
    {
        // The initializer of styles has already run here, since members and the base with dir are
        // set up before the constructor body.
        fs::create_directories(styles);
        Folders().ClearFolders();
        Folders().AddFolder(styles);
    }
    ~StoredSettingsTest() override { Folders().ClearFolders(); }
    static FileKindFolders& Folders() { return GetFileKindFolders(FileKind::OutputStyle); }

    // A style file whose reference list is titled `title`.
    fs::path MakeStyle(const std::string& name, const std::string& title)
    {
        const fs::path file = styles / (name + ".qos");
        COutputStyleDoc style;
        // The document is a local variable, so it must not delete itself when it is closed.
        style.m_bAutoDelete = false;
        EXPECT_TRUE(style.OnNewDocument());
        style.Style().referenceListSettings.title = CStyledString(title);
        // The title goes into the in-text settings as well, so a test can tell from either group
        // which style was loaded: "Ansi list" gives the delimiter "[Ansi list".
        style.Style().inTextSettings.leftDelimiter = CStyledString("[" + title);
        EXPECT_TRUE(style.OnSaveDocument(file));
        return file;
    }
    // The document closed and opened again on the same file.
    void Reopen(unsigned flags = 0)
    {
        doc->OnCloseDocument();
        // Dropping the old object means that later reads have to come from the file and not from
        // settings held in memory.
        doc = std::make_unique<DBDocument>();
        doc->m_bAutoDelete = false;
        // A failed open ends this helper but not the calling test, because an ASSERT returns from
        // the function it stands in.
        ASSERT_TRUE(doc->OpenFile(path, flags));
        doc->SetPathName(path, false);
    }

    fs::path styles = dir.File("styles");
};

TEST_F(StoredSettingsTest, LayoutsRoundTripThroughTheDatabase)
{
    const fs::path style = MakeStyle("Harvard", "References");
    BibliographyLayout bibliography;
    bibliography.outputStylePath = style.string();
    bibliography.fontSize = 12;
    bibliography.referenceList.title = CStyledString("Works cited");
    // The subject and copy special objects hold the same bibliography plus a value of their own, 1
    // and 2, so a mix-up between the stored objects shows after reopening.
    SubjectBibliographyLayout subject;
    subject.bibliography = bibliography;
    subject.subject.repeatSubjectTerms = 1;
    CitationLayout copySpecial;
    copySpecial.bibliography = bibliography;
    copySpecial.inText.citationOrder = 2;
    // A setter answers 0 when the database took the settings; on a read-only database the result
    // is nonzero.
    EXPECT_EQ(SetBibliographySettings(*doc, bibliography), 0);
    EXPECT_EQ(SetSubjectBibliographySettings(*doc, subject), 0);
    EXPECT_EQ(SetCopySpecialSettings(*doc, copySpecial), 0);
    EXPECT_EQ(SetPreviewSettings(*doc, bibliography), 0);

    Reopen();
    BibliographyLayout b, p;
    SubjectBibliographyLayout s;
    CitationLayout c;
    ASSERT_TRUE(GetBibliographySettings(*doc, b));
    ASSERT_TRUE(GetSubjectBibliographySettings(*doc, s));
    ASSERT_TRUE(GetCopySpecialSettings(*doc, c));
    ASSERT_TRUE(GetPreviewSettingsChecked(*doc, p));
    EXPECT_EQ(b.fontSize, 12);
    EXPECT_EQ(b.referenceList.title.GetText(), "Works cited"); // the style is where it was
    EXPECT_EQ(s.subject.repeatSubjectTerms, 1);
    EXPECT_EQ(c.inText.citationOrder, 2);
    EXPECT_EQ(p.outputStylePath, style.string());
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(StoredSettingsTest, AMovedStyleIsFoundByNameElseAnAnsiStyleAndTheUserIsToldOnce)
{
    MakeStyle("aaa first", "First");
    // The stored name "Harvard Style" has to match this file in spite of the leading "The", the
    // double space and the letter case. Two other styles are present, so picking just any file of
    // the folder is not enough.
    MakeStyle("The  harvard STYLE", "Harvard list");
    MakeStyle("zz", "Last");
    BibliographyLayout layout;
    layout.outputStylePath = (dir.File("gone") / "Harvard Style.qos").string();
    SetBibliographySettings(*doc, layout);

    BibliographyLayout found;
    ASSERT_TRUE(GetBibliographySettings(*doc, found));
    EXPECT_EQ(fs::path(found.outputStylePath).filename(), "The  harvard STYLE.qos");
    EXPECT_EQ(found.referenceList.title.GetText(), "Harvard list");
    EXPECT_TRUE(prompt.Shown().empty()); // the same style, by name

    // No style of that name: one that begins with "ANSI" wins over the first one found.
    MakeStyle("ansi Z39", "Ansi list");
    CitationLayout copySpecial;
    copySpecial.bibliography.outputStylePath = (dir.File("gone") / "Vancouver.qos").string();
    // MakeStyle does not set this value. It must still be 7 after the repair, while the left
    // delimiter is taken from the substitute style.
    copySpecial.inText.reserved = 7;
    SetCopySpecialSettings(*doc, copySpecial);
    CitationLayout repaired;
    ASSERT_TRUE(GetCopySpecialSettings(*doc, repaired));
    EXPECT_EQ(fs::path(repaired.bibliography.outputStylePath).filename(), "ansi Z39.qos");
    EXPECT_EQ(repaired.inText.leftDelimiter.GetText(), "[Ansi list");
    EXPECT_EQ(repaired.inText.reserved, 7);
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_EQ(ShownTexts()[0], "The output style \"Vancouver\" could not be found. The output "
                               "style \"ansi Z39\" is used in its place.");
    // The repair was stored: asking again tells nothing more.
    Reopen();
    ASSERT_TRUE(GetCopySpecialSettings(*doc, repaired));
    EXPECT_EQ(ShownTexts().size(), 1u);
}

TEST_F(StoredSettingsTest, WithoutAnyStyleTheGetFailsAndKeepsThePath)
{
    BibliographyLayout layout;
    layout.outputStylePath = "/nowhere/Gone.qos";
    SetBibliographySettings(*doc, layout);
    BibliographyLayout out;
    // A failed get still writes to its output: this text is replaced by the stored path, so a
    // caller has to go by the result and not by whether the object changed.
    out.outputStylePath = "untouched";
    EXPECT_FALSE(GetBibliographySettings(*doc, out));
    EXPECT_EQ(out.outputStylePath, "/nowhere/Gone.qos");
    ASSERT_EQ(ShownTexts().size(), 1u); // the file-not-found report; no chooser installed
    BibliographyLayout preview;
    EXPECT_FALSE(GetPreviewSettingsChecked(*doc, preview));
}

TEST_F(StoredSettingsTest, ANewDatabasePreviewsWithAnAnsiStyleAndStoresIt)
{
    MakeStyle("a first", "First");
    MakeStyle("ANSI style", "Ansi");
    BibliographyLayout preview;
    ASSERT_TRUE(GetPreviewSettings(*doc, preview));
    EXPECT_EQ(fs::path(preview.outputStylePath).filename(), "ANSI style.qos");
    EXPECT_EQ(preview.referenceList.title.GetText(), "Ansi");
    EXPECT_TRUE(prompt.Shown().empty());
    Reopen();
    fs::remove(styles / "a first.qos");
    BibliographyLayout again;
    ASSERT_TRUE(GetPreviewSettings(*doc, again));
    EXPECT_EQ(again.outputStylePath, preview.outputStylePath);
}

TEST_F(StoredSettingsTest, ReadOnlyDatabaseKeepsChangesInMemoryOnly)
{
    const fs::path style = MakeStyle("Harvard", "References");
    Reopen(kOpenReadOnly);
    BibliographyLayout layout;
    layout.outputStylePath = style.string();
    layout.fontSize = 14;
    // The write is refused with a nonzero result, yet the open document keeps the new settings, so
    // the get that follows reads 14.
    EXPECT_NE(SetBibliographySettings(*doc, layout), 0);
    BibliographyLayout got;
    ASSERT_TRUE(GetBibliographySettings(*doc, got));
    EXPECT_EQ(got.fontSize, 14);
    // With the document gone the 14 is gone too. The next get fills the same variable with the
    // default size 10, which shows that nothing reached the file.
    Reopen();
    ASSERT_TRUE(GetBibliographySettings(*doc, got)); // the defaults, given the only style
    EXPECT_EQ(got.fontSize, 10);
}

} // namespace
} // namespace qx
