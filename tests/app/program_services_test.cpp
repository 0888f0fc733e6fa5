// The program's services as one set: a set with a member missing installs nothing and names
// what it lacks; a complete set reaches the parts of the core that use it until it is taken
// back; the members the application object answers read open documents as edited.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/doc_templates.h"
#include "app/program_services.h"
#include "app/quillex_app.h"
#include "database/record_set.h"
#include "editing/lists/list_documents.h"
#include "exchange/tagged/import_targets.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_opener.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Every operation refuses, so nothing could be copied through it. The tests use it for its
// identity: they compare its address with what GetClipboardBackend returns.
struct NoClipboard : ClipboardBackend {
    bool Open(void*) override { return false; }
    bool Empty() override { return false; }
    bool SetData(const std::string&, std::vector<std::uint8_t>) override { return false; }
    bool Close() override { return false; }
    std::string LastErrorText() const override { return "none"; }
};

// Accepts Start and Stop without running anything, so this backend never produces an idle tick
// during a test.
struct StillTimer : IdleTimerBackend {
    void Start(unsigned) override {}
    void Stop() override {}
};

// Both rebuild calls do nothing. The set needs a non-null rebuilder to count as complete, and the
// tests here ask no more of it.
struct NoRebuilder : DatabaseRebuilder {
    void RebuildDatabase(const fs::path&, unsigned, bool) override {}
    void RebuildKeyFile(DBDatabase&, unsigned) override {}
};

// Offers no record and refuses each address, so a caller gets null from the first method and false
// from the second.
struct NoWebPages : WebPageRecordSource {
    DBRecord* CreateWebPageRecord() override { return nullptr; }
    bool InitFromUrl(DBRecord&, const std::string&) override { return false; }
};

// A complete set of fakes that count what reaches them.
class FakeServices {
public:
    // Fills the set with pointers to this object's own members and with lambdas that capture this.
    // A copy of the set therefore still reports to the original object's counters, and neither the
    // set nor a copy may be used after this object is gone.
    FakeServices()
    {
        ProgramServices& s = set;
        s.prompts = &prompt;
        s.documents = &host;
        s.frames = &frames;
        // Counts the request before handing out a progress object with the asked range. The third
        // argument is ignored, so the value 5250 passed by the tests has no effect here.
        s.foundation.progress = [this](int32_t low, int32_t high, unsigned) {
            ++progressMade;
            return std::make_unique<SilentProgress>(low, high);
        };
        // The comma operator counts the call and then yields false, so the lambda returns bool and
        // the sheet counts as not accepted.
        s.foundation.fileProperties = [this](FileProperties&) { return ++propertiesShown, false; };
        s.foundation.renameFile = [this](const fs::path&) -> std::optional<std::string> {
            ++renamesAsked;
            return "new";
        };
        s.foundation.clipboard = &clipboard;
        s.foundation.idleTimer = &timer;
        s.foundation.printerFonts = [] { return std::vector<std::pair<std::string, int>>(); };
        s.foundation.fontCharsets = &charsets;
        s.database.openDatabase = [](const fs::path&, unsigned) { return nullptr; };
        // These callbacks are matched to the members by position, so their order must follow the
        // declaration of the struct they initialise.
        s.database.databaseDialogs = {[](fs::path&) { return false; },
                                      [](DuplicateSettings&) { return false; },
                                      [](SortSettings&) { return false; },
                                      [](RenumberSettings&) { return false; },
                                      [](const fs::path&, const RecordSet&) {},
                                      [](const DocumentGroups&, std::string&) { return false; },
                                      [](const fs::path&) {}};
        s.database.globalEditDialogs = {[](DBDocument&, GlobalEditSettings&) { return false; },
                                        [](DBDocument&, FindReplaceSettings&) { return false; },
                                        [](DBDocument&, MoveFieldSettings&) { return false; },
                                        [](DBDocument&, ChangeWorkformSettings&) { return false; }};
        // Both callbacks have the same signature, so the compiler would accept them swapped; only
        // their position tells them apart. The same holds for the two recordWindows entries below.
        s.groupDialogs = {[](DBDocument&, std::string&) { return false; },
                          [](DBDocument&, std::string&) { return false; }};
        s.database.rebuilder = &rebuilder;
        s.chooseWorkformRemap = [](WorkformRemapMap&) { return false; };
        s.database.sortIndexBuild = [](DBDatabase&, const RecordSet&, unsigned) { return false; };
        s.database.findReplaceTerms = [](wxWindow&, DBDocument&,
                                         const std::function<void(const std::string&)>&) {};
        s.database.recordWindows = {[](CFrame&, CDocument&) -> CView* { return nullptr; },
                                    [](CFrame&, CDocument&) -> CView* { return nullptr; }};
        s.editing.goToRecord = [](wxWindow&, DBDocument&, std::string&, unsigned&) {
            return false;
        };
        s.editing.recordTerms = [](wxWindow&, DBDocument&, const std::string&, const std::string&,
                                   const std::function<void(const CStyledString&)>&) {};
        s.editing.copyRecords = [](DBDocument&, const RecordSet&, bool) {};
        s.database.webPages = &webPages;
        s.exchange.readClipboardText = [] { return std::nullopt; };
        s.database.openWorkform = [](const fs::path&) { return nullptr; };
        s.database.workformSaved = [](CWorkformDoc&) {};
        s.styles.outputStyles = {[](const fs::path&, OutputStyle&) { return false; },
                                 [this](fs::path& path) {
                                     // The choice comes back through the reference parameter: a
                                     // caller passing old.qos finds chosen.qos in the same
                                     // variable, and the true result tells it a choice was made.
                                     path = "chosen.qos";
                                     return ++stylesChosen, true;
                                 }};
        s.styles.openJournalList = [](const std::string&) { return JournalTitleLookup(); };
        s.styles.openOutputStyle = [](const std::string&) { return DocumentRef(); };
        s.editing.addRecentJournalList = [](const fs::path&) {};
        s.exchange.recentDatabases = {[] { return std::vector<fs::path>(); },
                                      [](const fs::path&) {}};
        s.output.textMeasurer = &measurer;
        s.output.rtfFonts = &fonts;
        s.searchDialogs = {[] { return IDCANCEL; }, [](fs::path&) { return false; }};
    }

    // Declared ahead of the objects it points to, which is fine because the constructor body fills
    // it only after all the members exist.
    ProgramServices set;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    HeadlessFrameFactory frames;
    NoClipboard clipboard;
    StillTimer timer;
    NoRebuilder rebuilder;
    NoWebPages webPages;
    FixedPitchTextMeasurer measurer;
    FixedRtfFontProvider fonts{{}};
    FixedFontCharsetResolver charsets;
    // Each counter rises by one per call that reaches its fake, which lets a test tell a call that
    // arrived from one that was stopped earlier.
    int progressMade = 0, propertiesShown = 0, renamesAsked = 0, stylesChosen = 0;
};

TEST(ProgramServices, ASetWithAMemberMissingIsRefusedAndNamesIt)
{
    FakeServices fakes;
    // The baseline: the full set lacks nothing, so a name reported in the loop below can only come
    // from the member that case cleared.
    EXPECT_TRUE(MissingProgramServices(fakes.set).empty());
    // Each case pairs the dotted path expected in the report with the action that empties that one
    // member. Callbacks are emptied with {}, pointers with nullptr.
    const struct {
        const char* name;
        std::function<void(ProgramServices&)> clear;
    } cases[] = {
        {"foundation.progress", [](ProgramServices& s) { s.foundation.progress = {}; }},
        {"foundation.fileProperties", [](ProgramServices& s) { s.foundation.fileProperties = {}; }},
        {"foundation.renameFile", [](ProgramServices& s) { s.foundation.renameFile = {}; }},
        {"styles.outputStyles.chooseStyle",
         [](ProgramServices& s) { s.styles.outputStyles.chooseStyle = {}; }},
        {"frames", [](ProgramServices& s) { s.frames = nullptr; }},
        {"database.databaseDialogs.configureDuplicates",
         [](ProgramServices& s) { s.database.databaseDialogs.configureDuplicates = {}; }},
        {"output.rtfFonts", [](ProgramServices& s) { s.output.rtfFonts = nullptr; }},
        {"searchDialogs.askSaveResults",
         [](ProgramServices& s) { s.searchDialogs.askSaveResults = {}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the clearings from piling up; with a shared set the
        // second case would report two names instead of one.
        ProgramServices lacking = fakes.set;
        c.clear(lacking);
        EXPECT_EQ(MissingProgramServices(lacking), std::vector<std::string>{c.name});
        try {
            InstallProgramServices(lacking);
            // Reached only when the install did not throw. It records a failure without leaving
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "installed";
        } catch (const std::invalid_argument& error) {
            // Only the name has to appear somewhere in the message; the wording around it is left
            // free.
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos);
        }
        // Nothing of the set reached the core.
        std::filesystem::path style = "old.qos";
        ChooseOutputStyle(style);
        // The copied chooser still counts into fakes, so zero shows that not even the lacking
        // set's valid members were installed.
        EXPECT_EQ(fakes.stylesChosen, 0);
        EXPECT_NE(&GetClipboardBackend(), &fakes.clipboard);
    }
}

TEST(ProgramServices, ACompleteSetReachesTheCoreUntilTakenBack)
{
    FakeServices fakes;
    InstallProgramServices(fakes.set);
    // Comparing addresses proves that the core hands out this very object and not another of the
    // same type.
    EXPECT_EQ(&GetPromptService(), &fakes.prompt);
    EXPECT_EQ(&GetDocViewHost(), &fakes.host);
    EXPECT_EQ(GetFrameFactory(), &fakes.frames);
    EXPECT_EQ(&GetClipboardBackend(), &fakes.clipboard);
    EXPECT_EQ(&DefaultTextMeasurer(), &fakes.measurer);
    EXPECT_EQ(DefaultRtfFontProvider(), &fakes.fonts);
    // The returned progress object is dropped at once; the counter checked below is the evidence
    // that the factory ran.
    MakeProgress(0, 10, 5250);
    FileProperties properties;
    RunFilePropertiesSheet(properties);
    EXPECT_EQ(RunRenameFileDialog("a.qdt"), "new");
    fs::path style = "old.qos";
    EXPECT_TRUE(ChooseOutputStyle(style));
    EXPECT_EQ(style, "chosen.qos");
    EXPECT_EQ(fakes.progressMade, 1);
    EXPECT_EQ(fakes.propertiesShown, 1);

    // Must come before fakes goes out of scope, because the installed services point into it.
    RemoveProgramServices();
    EXPECT_THROW(MakeProgress(0, 10, 5250), std::logic_error);
    EXPECT_THROW(RunFilePropertiesSheet(properties), std::logic_error);
    EXPECT_THROW(RunRenameFileDialog("a.qdt"), std::logic_error);
    EXPECT_THROW(ChooseOutputStyle(style), std::logic_error);
    // The counters still stand at one from the calls before the removal, so the calls that threw
    // never reached the fakes.
    EXPECT_EQ(fakes.progressMade, 1);
    EXPECT_EQ(fakes.propertiesShown, 1);
    EXPECT_EQ(fakes.renamesAsked, 1);
    EXPECT_EQ(fakes.stylesChosen, 1);
    // The prompt is treated differently from the services above: after the removal the getter
    // still returns an object, which merely must not be the fake.
    EXPECT_NE(&GetPromptService(), &fakes.prompt);
}

// With nothing installed, each entry point of the core that asks for a service fails loudly,
// naming the service, instead of quietly doing nothing.
TEST(ProgramServices, ACoreEntryPointWithItsServiceMissingThrowsNamingIt)
{
    // Starts from an empty state whatever an earlier test or the start-up left installed;
    // otherwise some entry points might succeed.
    RemoveProgramServices();
    test::TempDir dir;
    // The service is named here without its group, as in progress, where the report on an
    // incomplete set says foundation.progress.
    const struct {
        const char* service;
        std::function<void()> use;
    } cases[] = {
        {"progress", [] { MakeProgress(0, 10, 5250); }},
        {"fileProperties",
         [] {
             FileProperties properties;
             RunFilePropertiesSheet(properties);
         }},
        {"renameFile", [] { RunRenameFileDialog("a.qdt"); }},
        {"printerFonts",
         [] {
             int charset = 0;
             GetPrinterFontCharset("Arial", charset);
         }},
        {"fontCharsets", [] { GetFontCharsetResolver(); }},
        {"openDatabase", [&dir] { OpenDatabaseDocument(dir.File("a.qdt"), kOpenNoWindow); }},
        {"databaseDialogs", [] { GetDatabaseCommandDialogs(); }},
        {"globalEditDialogs", [] { GetGlobalEditDialogs(); }},
        {"recordWindows", [] { GetRecordWindowClasses(); }},
        {"sortIndexBuild",
         [] {
             DBDatabase database;
             BuildSortIndexes(database, RecordSet(), 0);
         }},
        {"outputStyles",
         [] {
             fs::path style = "old.qos";
             ChooseOutputStyle(style);
         }},
        {"openJournalList", [] { OpenJournalListLookup("journals.qjl"); }},
        {"openOutputStyle",
         [] {
             COutputStyleDoc* style = nullptr;
             OpenOutputStyleToFormat("style.qos", style);
         }},
        {"textMeasurer", [] { DefaultTextMeasurer(); }},
        {"rtfFonts", [] { DefaultRtfFontProvider(); }},
        {"addRecentJournalList",
         [&dir] {
             CJournalListDoc list;
             // The document lives on the stack, so it must not be deleted by the framework when it
             // closes.
             list.m_bAutoDelete = false;
             // Naming the path with true as the second argument is what leads to the recent list,
             // and so to the missing service.
             list.SetPathName(dir.File("journals.qjl"), true);
         }},
        {"recentDatabases", [] { OfferedImportDatabases(nullptr); }},
        {"recentDatabases", [] { AddToRecentDatabases("a.qdt"); }},
        {"groupDialogs", [] { GetGroupDialogs(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        try {
            c.use();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            // The whole message is compared, so the first case must read exactly "progress is not
            // installed". An exception of an unrelated type would escape this handler and fail the
            // test.
            EXPECT_EQ(error.what(), std::string(c.service) + " is not installed");
        }
    }
}

TEST(ProgramServices, AStyleOpenInAWindowIsReadAsEdited)
{
    test::ScopedConfigDir config;
    test::TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    HeadlessFrameFactory frames;
    SetDocViewHost(&host);
    SetFrameFactory(&frames);
    CQuillexApp app;
    DocViewFactories views;
    // A plain view stands in for the style's window, so the document can be opened without the
    // real user interface.
    views.outputStyle = [](CFrame&, CDocument&) { return new CView; }; // the style's window
    RegisterDocTemplates(app.GetDocManager(), views);
    const fs::path path = dir.File("edited.qos");
    {
        COutputStyleDoc saved;
        saved.m_bAutoDelete = false;
        ASSERT_TRUE(saved.OnNewDocument());
        // The file on disk holds 1, and the open document later gets 7, so the number read back
        // tells which of the two was the source.
        saved.Style().referenceListSettings.firstNumber = 1;
        ASSERT_TRUE(saved.OnSaveDocument(path));
    }
    ProgramServices services;
    // The services are added to a local set and called from it directly; this test never installs
    // them in the core.
    AddApplicationServices(services, app);

    OutputStyle read;
    // No document is open for this path yet, so the 1 has to come from the file.
    ASSERT_TRUE(services.styles.outputStyles.readStyle(path, read));
    EXPECT_EQ(read.referenceListSettings.firstNumber, 1);
    auto* open = dynamic_cast<COutputStyleDoc*>(app.OpenOutputStyle(path, 0));
    ASSERT_TRUE(open);
    open->Style().referenceListSettings.firstNumber = 7; // edited, not saved
    // The same call with the same path now gives 7 although the file still holds 1: an open
    // document takes precedence over its file.
    ASSERT_TRUE(services.styles.outputStyles.readStyle(path, read));
    EXPECT_EQ(read.referenceListSettings.firstNumber, 7);
    EXPECT_EQ(app.FindOpenDocument(path), open) << "the window's document stays open";
    EXPECT_FALSE(services.styles.outputStyles.readStyle(dir.File("missing.qos"), read));

    // The documents are closed while the host and the frame factory they were opened with are
    // still set; the two resets then drop the pointers to these locals.
    app.GetDocManager().CloseAllDocuments(true);
    SetFrameFactory(nullptr);
    SetDocViewHost(nullptr);
}

} // namespace
} // namespace qx
