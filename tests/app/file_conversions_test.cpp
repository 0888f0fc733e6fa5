// The conversion drivers of earlier-version files over the program's real document kinds, with
// scripted questions and file dialogs: family files saved under a new name, ".lst" text read
// into a list, ".qnc" styles through a stand-in reader, and the routing that reaches them.
#include "app/convert/file_conversions.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>

#include "app/doc_templates.h"
#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "editing/lists/list_documents.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "platform/docview/frame.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_conversion.h"
#include "styles/output_style_doc.h"
#include "tests/styles/style_fixtures.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Answers the conversions' questions from a script and records what they asked.
class ScriptedConversionUi : public ConversionUi {
public:
    // Records the question before answering, so a test can also check what was asked when the
    // answer is no.
    bool AskToConvert(const fs::path& path, unsigned messageId) override
    {
        asked.push_back({messageId, path});
        return yes;
    }
    std::optional<fs::path> ChooseNewFile(const fs::path& proposed, unsigned titleId, CDocTemplate*,
                                          bool createPrompt) override
    {
        // The proposal is recorded before the script is consulted, so a cancelled dialog still
        // leaves its entry in all three vectors.
        proposals.push_back(proposed);
        titles.push_back(titleId);
        createPrompts.push_back(createPrompt);
        // An exhausted script cancels just as a scripted nullopt does, so a conversion that keeps
        // asking for a name ends instead of looping.
        if (names.empty())
            return std::nullopt;
        auto name = names.front();
        names.pop_front();
        return name;
    }
    CDocTemplate* ChooseDocumentKind(const std::vector<CDocTemplate*>& kinds) override
    {
        ++kindQuestions;
        // An index past the offered kinds means Cancel; one test uses 9 for that.
        return kindIndex < kinds.size() ? kinds[kindIndex] : nullptr;
    }

    bool yes = true;
    std::deque<std::optional<fs::path>> names; // nothing: Cancel
    size_t kindIndex = 0;
    std::vector<std::pair<unsigned, fs::path>> asked;
    std::vector<fs::path> proposals;
    std::vector<unsigned> titles;
    std::vector<bool> createPrompts;
    int kindQuestions = 0;
};

// The reader of ".qnc" files the tests stand in: it names the style after the source's first
// line, or gives the style up.
bool g_keepStyle = true;
// The comment is set before the verdict is returned, so a style that is given up has already been
// changed in memory.
bool ReadFirstLine(ConversionContext&, CFile& source, COutputStyleDoc& style)
{
    char text[64] = {};
    const unsigned n = source.Read(text, sizeof text - 1);
    std::string line(text, n);
    // For "Older APA\nmore\n" the newline is found at 9, which leaves "Older APA"; without a
    // newline, find gives npos and the whole text is kept.
    style.SetCommentString(line.substr(0, line.find('\n')));
    return g_keepStyle;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

class FileConversionsTest : public ::testing::Test {
protected:
    // Later tests of the same process read styles with what was there before.
    const OutputStyleEnvironment previousEnvironment = COutputStyleDoc::GetEnvironment();
    // Installs the process-wide hooks that the document kinds depend on. The member initialisers
    // have already run by now, so previousEnvironment holds what was there before the new
    // environment goes in.
    FileConversionsTest()
    {
        SetFrameFactory(&frames);
        SetDocViewHost(&host);
        // The kind folders are worked out again after the program folder changes, so the two calls
        // belong together; the destructor repeats the pair with an empty folder.
        SetProgramFolder(dir.Path());
        UpdateFileKindFolders();
        RegisterDocTemplates(app.GetDocManager());
        InstallOutputStyleEnvironment(TheWorkformList());
        entries.readEarlierStyle = &ReadFirstLine;
        // The flag is global and one test turns it off, so it is set again here to keep tests
        // independent of their order.
        g_keepStyle = true;
        app.SetConversions(&conversions);
    }
    ~FileConversionsTest() override
    {
        // Documents close first, while the hosts, factory and style environment they were opened
        // with are still in place. The conversions pointer is cleared next, since that member is
        // destroyed before app.
        app.GetDocManager().CloseAllDocuments(true);
        app.SetConversions(nullptr);
        COutputStyleDoc::SetEnvironment(previousEnvironment);
        SetDocViewHost(nullptr);
        SetFrameFactory(nullptr);
        SetProgramFolder({});
        UpdateFileKindFolders();
    }

    // A workform file of that id and name at `name` (any extension), written as the program
    // writes workforms and then renamed.
    fs::path MakeWorkform(const std::string& name, int16_t id)
    {
        const auto written = dir.File("made.qwf");
        {
            CWorkformDoc doc;
            doc.m_bAutoDelete = false;
            doc.OnNewDocument();
            // Set before saving so the id lands in the file; the conversion has to carry it over
            // to the new one.
            doc.m_workformId = id;
            doc.SetTitleString("Older Form");
            EXPECT_TRUE(doc.SaveWorkform(written, false));
            doc.OnCloseDocument();
        }
        fs::rename(written, dir.File(name));
        return dir.File(name);
    }

    // A list of `kind` holding the lines of `text`, at `name`.
    fs::path MakeList(const std::string& name, uint16_t kind, const std::string& text)
    {
        // The list imports from a file, not from a string, so the text passes through a scratch
        // file that the next call overwrites.
        WriteBytes(dir.File("lines.txt"), text);
        const auto written = dir.File("made.qjl");
        {
            std::unique_ptr<CGenericListDoc> list;
            if (kind == kJournalListFileKind)
                list = std::make_unique<CJournalListDoc>();
            else
                list = std::make_unique<CTermListDoc>();
            list->m_bAutoDelete = false;
            EXPECT_TRUE(list->OpenFile(written, kOpenCreateIfMissing));
            // Answers one question the import may ask; the Clear below then drops what was shown,
            // so that a test counting prompts sees just its own.
            prompt.Answer({IDNO});
            EXPECT_TRUE(list->ImportTextFile(dir.File("lines.txt")));
            list->OnCloseDocument();
        }
        // Moving the file away frees the scratch name, so a second call in the same test starts
        // from a new list and not from the first one's entries.
        fs::rename(written, dir.File(name));
        prompt.Clear();
        return dir.File(name);
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    HeadlessFrameFactory frames;
    CQuillexApp app;
    ScriptedConversionUi ui;
    ConversionEntries entries;
    ProgramFileConversions conversions{app, ui, entries};
};

TEST(ProposedConversionName, KeepsOrDropsTheOldExtension)
{
    // An empty old extension drops nothing: the new one is appended to the full name.
    EXPECT_EQ(ProposedConversionName("/d/X.OUT", "", ".qos"), fs::path("/d/X.OUT.qos"));
    EXPECT_EQ(ProposedConversionName("/d/a.lst", ".lst", ".qjl"), fs::path("/d/a.qjl"));
    // The old extension is matched without regard to case, so ".QNC" goes although ".qnc" was
    // given.
    EXPECT_EQ(ProposedConversionName("/d/APA.QNC", ".qnc", ".qos"), fs::path("/d/APA.qos"));
    // Only a trailing extension goes, and never the whole name.
    EXPECT_EQ(ProposedConversionName("/d/a.lst.txt", ".lst", ".qjl"), fs::path("/d/a.lst.txt.qjl"));
    EXPECT_EQ(ProposedConversionName("/d/.lst", ".lst", ".qjl"), fs::path("/d/.lst.qjl"));
}

TEST_F(FileConversionsTest, EarlierWorkformIsSavedUnderTheChosenNameWithItsId)
{
    const auto source = MakeWorkform("FORM.FRM", 321);
    const std::string before = ReadBytes(source);
    const auto target = dir.File("Form.qwf");
    // The source's own name is refused and asked again.
    ui.names = {source, target};

    CDocument* doc = app.OpenDocumentFile(source.string());

    ASSERT_EQ(ui.asked.size(), 1u);
    // The question carries the source path, and it is asked once even though the name is asked for
    // twice.
    EXPECT_EQ(ui.asked[0], std::make_pair(IDS_CONVERT_EARLIER_FILE, source));
    EXPECT_EQ(ui.proposals[0], dir.File("FORM.FRM.qwf"));
    EXPECT_EQ(ui.titles[0], framework_msg::kSaveFileTitle);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    // Choosing the source as target would overwrite what is being read; it brings this one message
    // and then a second name dialog, which takes the next scripted name.
    EXPECT_EQ(prompt.Shown()[0].helpContext, IDS_CONVERT_TARGET_IS_SOURCE);
    EXPECT_NE(prompt.Shown()[0].text.find("FORM.FRM"), std::string::npos);
    auto* workform = dynamic_cast<CWorkformDoc*>(doc);
    ASSERT_TRUE(workform);
    EXPECT_EQ(workform->m_workformId, 321);
    EXPECT_TRUE(IsSameFile(workform->GetPathName(), target));
    EXPECT_EQ(ReadBytes(source), before);
    EXPECT_EQ(frames.m_created, 1); // opened in a window
}

TEST_F(FileConversionsTest, EarlierOutputStyleIsSavedInTheCurrentVersion)
{
    using namespace test;
    // A style of version 0x0300: the older citation format and one entry format.
    BibliographyEntryFormat entry;
    entry.templateText = "<\x01\x04>";
    // Assembled by hand because the program writes the current version. The 0x0300 in the header
    // is also passed to LegacyBytes and EntryBytes, so the blocks are laid out for the version the
    // header claims. The map key 3 is the entry format looked for after the conversion.
    const Bytes bytes = Concat({{0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00},
                                Word(0xFFFF),
                                Word(0xFFFF),
                                Word(kOutputStyleFileKind),
                                Word(0x0300),
                                String("Older"),
                                String(""),
                                String(""),
                                LegacyBytes(LegacyCitationFormat{}, 0x0300),
                                Map({{3, EntryBytes(entry, 0x0300)}})});
    const auto source = dir.File("APA.OUT");
    WriteBytes(source, std::string(bytes.begin(), bytes.end()));
    const auto target = dir.File("APA.qos");
    ui.names = {target};

    auto* style = dynamic_cast<COutputStyleDoc*>(app.ConvertFile(source));

    ASSERT_TRUE(style);
    EXPECT_EQ(ui.proposals[0], dir.File("APA.OUT.qos"));
    EXPECT_EQ(style->GetStoredFileVersion(), kOutputStyleFileVersion);
    EXPECT_TRUE(style->HasEntryFormat(3));
    EXPECT_EQ(ReadBytes(source), std::string(bytes.begin(), bytes.end()));
    // The converted file is a current style: it opens as it is.
    ui.asked.clear();
    // Closed first so that opening the target reads it from disk and does not just find the
    // document that is already open.
    app.GetDocManager().CloseAllDocuments(true);
    EXPECT_TRUE(app.OpenDocumentFile(target.string()));
    // No question means the file was recognised as current and never went to a conversion.
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(FileConversionsTest, NoOrCancelEndsWithoutAFile)
{
    const auto source = MakeWorkform("FORM.FRM", 322);
    ui.yes = false;
    // An optional that holds a null document means the step took the file and ended without a
    // result; an empty optional would mean the file is not this step's. The expected value is
    // spelled out so that the two cannot be confused.
    EXPECT_EQ(conversions.Convert(FileConversions::Step::EarlierFamilyFile, source),
              std::optional<CDocument*>(nullptr));
    EXPECT_TRUE(ui.proposals.empty());
    ui.yes = true;
    // This time the answer is yes, but no names are scripted, so the conversion is cancelled at
    // the name dialog, before a file is created.
    EXPECT_EQ(conversions.Convert(FileConversions::Step::EarlierFamilyFile, source),
              std::optional<CDocument*>(nullptr));
    EXPECT_FALSE(fs::exists(dir.File("FORM.FRM.qwf")));
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(FileConversionsTest, RecognisersPassOnWhatIsNotTheirs)
{
    // Three files the family step has to leave alone: a workform that is already current, one of
    // just fifteen bytes, and plain text.
    const auto current = MakeWorkform("form.qwf", 323);
    const auto shortFile = dir.File("short.frm");
    WriteBytes(shortFile, std::string(15, '\x01'));
    const auto text = dir.File("terms.lst");
    WriteBytes(text, "alpha\n");
    using Step = FileConversions::Step;
    for (const auto& path : {current, shortFile, text})
        EXPECT_FALSE(conversions.Convert(Step::EarlierFamilyFile, path)) << path;
    // Plain list text converts only as list text, ".qnc" only with a reader.
    EXPECT_FALSE(conversions.Convert(Step::PunctuationFile, text));
    EXPECT_FALSE(conversions.Convert(Step::EarlierDataFile, text));
    EXPECT_FALSE(conversions.Convert(Step::SiblingOutputStyle, text));
    // A step has to decide whether the file is its own before it asks the user anything.
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(FileConversionsTest, UnreadableFileIsReportedOnce)
{
    const auto missing = dir.File("gone.frm");
    // The missing file counts as taken, not passed on, and the failure is shown once.
    EXPECT_EQ(conversions.Convert(FileConversions::Step::EarlierFamilyFile, missing),
              std::optional<CDocument*>(nullptr));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].helpContext, framework_msg::kFailedInvalidPath);
}

TEST_F(FileConversionsTest, EarlierJournalListGoesToTheJournalDriver)
{
    // A tab parts title from abbreviation and a newline ends an entry, so this text gives two
    // entries, the second without an abbreviation. The result is a stored list under an ".LST"
    // name, so its content and not its extension has to tell it from list text.
    const auto source = MakeList("JOURNALS.LST", kJournalListFileKind, "Nature\tNat\nCell\n");
    const std::string before = ReadBytes(source);
    const auto target = dir.File("journals.qjl");
    ui.names = {target};

    auto* list = dynamic_cast<CJournalListDoc*>(app.ConvertFile(source));

    ASSERT_TRUE(list);
    EXPECT_EQ(ui.proposals[0], dir.File("JOURNALS.LST.qjl"));
    EXPECT_EQ(list->GetListFile().EntryCount(), 2u);
    EXPECT_TRUE(IsSameFile(list->GetPathName(), target));
    // The converted list is opened for editing, not just for viewing.
    EXPECT_FALSE(list->IsReadOnly());
    EXPECT_EQ(ReadBytes(source), before);
}

TEST_F(FileConversionsTest, TargetOpenInTheProgramIsRefused)
{
    const auto open = MakeList("open.qjl", kTermListFileKind, "alpha\n");
    // Opened before the conversion starts, so the chosen target is a document the program is
    // holding.
    ASSERT_TRUE(app.OpenTermList(open, 0));
    const std::string before = ReadBytes(open);
    const auto source = MakeList("terms.lst", kTermListFileKind, "beta\ngamma\n");
    // The first name is refused with a message and the dialog comes back; the scripted nullopt
    // then cancels it.
    ui.names = {open, std::nullopt};

    EXPECT_EQ(conversions.Convert(FileConversions::Step::EarlierFamilyFile, source),
              std::optional<CDocument*>(nullptr));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("open.qjl"), std::string::npos);
    // The refusal has to come before anything is written to the open list.
    EXPECT_EQ(ReadBytes(open), before);
}

TEST_F(FileConversionsTest, ListTextGoesIntoANewListOfTheChosenKindOrAnExistingOne)
{
    const auto source = dir.File("Words.LST");
    WriteBytes(source, "alpha\nbeta\n");
    using Step = FileConversions::Step;
    // Plain text is no family file: only the list text step takes it.
    EXPECT_FALSE(conversions.Convert(Step::EarlierFamilyFile, source));

    ui.names = {dir.File("Words.qjl")};
    ui.kindIndex = 1; // the term list (journal list first)
    prompt.Answer({IDNO});
    // The inner dereference takes the document out of the optional, so this step has to return an
    // engaged one; the cast then proves the kind picked by index.
    auto* created = dynamic_cast<CTermListDoc*>(*conversions.Convert(Step::ListTextFile, source));
    ASSERT_TRUE(created);
    // Here the old extension is replaced, whatever its case, while the family files above keep
    // theirs and get the new one appended.
    EXPECT_EQ(ui.proposals[0], dir.File("Words.qjl"));
    EXPECT_EQ(ui.titles[0], IDS_OPEN_CREATE_FILE);
    EXPECT_TRUE(ui.createPrompts[0]);
    EXPECT_EQ(ui.kindQuestions, 1);
    EXPECT_EQ(created->GetListFile().EntryCount(), 2u);

    // An existing list takes the entries without the kind question; a name typed without
    // its extension gets it.
    const auto existing = MakeList("more.qjl", kTermListFileKind, "gamma\n");
    // "more" becomes "more.qjl", which exists with one entry; the two from the source are added to
    // it, giving the three expected below.
    ui.names = {dir.File("more")};
    prompt.Answer({IDNO});
    auto* added = dynamic_cast<CTermListDoc*>(*conversions.Convert(Step::ListTextFile, source));
    ASSERT_TRUE(added);
    // Still 1 from the first conversion: the existing file already settles the kind.
    EXPECT_EQ(ui.kindQuestions, 1);
    EXPECT_EQ(added->GetListFile().EntryCount(), 3u);

    // Cancel of the kind question ends with no file.
    ui.names = {dir.File("none.qjl")};
    ui.kindIndex = 9;
    EXPECT_EQ(conversions.Convert(Step::ListTextFile, source), std::optional<CDocument*>(nullptr));
    // The kind is asked for before the new file is created, so cancelling leaves nothing behind.
    EXPECT_FALSE(fs::exists(dir.File("none.qjl")));
}

TEST_F(FileConversionsTest, StyleFileReadIntoANewOutputStyle)
{
    const auto source = dir.File("APA.QNC");
    WriteBytes(source, "Older APA\nmore\n");
    const auto target = dir.File("APA.qos");
    ui.names = {target};

    auto* style = dynamic_cast<COutputStyleDoc*>(
        *conversions.Convert(FileConversions::Step::PunctuationFile, source));

    ASSERT_TRUE(style);
    // The proposal swaps ".QNC" for the new extension, so it is the same path the script then
    // chooses.
    EXPECT_EQ(ui.proposals[0], target);
    EXPECT_EQ(style->GetCommentString(), "Older APA");
    EXPECT_TRUE(IsSameFile(style->GetPathName(), target));
}

TEST_F(FileConversionsTest, GivenUpStyleLeavesAnEmptyNewFileButAnExistingOneAsItWas)
{
    const auto source = dir.File("apa.qnc");
    WriteBytes(source, "Older APA\n");
    // The reader still runs and sets the comment, but its answer now says not to keep the style.
    g_keepStyle = false;
    using Step = FileConversions::Step;

    ui.names = {dir.File("new.qos")};
    EXPECT_EQ(conversions.Convert(Step::PunctuationFile, source),
              std::optional<CDocument*>(nullptr));
    // The new file is created before the reader gives its verdict and is not removed afterwards,
    // yet no document stays open on it.
    EXPECT_TRUE(fs::exists(dir.File("new.qos")));
    EXPECT_EQ(app.GetDocManager().GetOpenDocumentCount(), 0u);

    const auto existing = dir.File("kept.qos");
    // Arbitrary text is enough here, because the test compares bytes: a rewrite of the existing
    // file before the verdict would show.
    WriteBytes(existing, "the style that was there");
    ui.names = {existing};
    EXPECT_EQ(conversions.Convert(Step::PunctuationFile, source),
              std::optional<CDocument*>(nullptr));
    EXPECT_EQ(ReadBytes(existing), "the style that was there");
}

TEST_F(FileConversionsTest, StyleFilesPassOnWithoutAReader)
{
    const auto source = dir.File("apa.qnc");
    WriteBytes(source, "Older APA\n");
    ConversionEntries none;
    ProgramFileConversions bare(app, ui, none);
    // Passed on with an empty optional, before the user is asked whether to convert.
    EXPECT_FALSE(bare.Convert(FileConversions::Step::PunctuationFile, source));
    EXPECT_TRUE(ui.asked.empty());
}

} // namespace
} // namespace qx
