// Recent-file lists, the dialogs' starting folders, the command line and the start-up order.
#include <gtest/gtest.h>

#include <fstream>

#include "app/command_line.h"
#include "app/recent_file_list.h"
#include "app/startup_sequence.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/profile.h"
#include "tests/app/app_test_support.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// These tests check what the application remembers between runs and how it starts. The recent
// lists and folder settings go through the profile functions into a scoped configuration folder,
// so a test can plant entries, run the code and read the stored text back. The program folder is
// shared by the whole process, so tests that set it clear it again at their end. Start-up is
// tested without windows: RunStartup calls a recorder that turns the steps into one string.
TEST(RecentFileList, NewestFirstMovesToTopAndKeepsItsSize)
{
    test::ScopedConfigDir config;
    CRecentFileList list("Recent Databases", "file%d", 3);
    // The list goes /a, then /b /a, then /c /b /a. The second /b moves up instead of being added
    // twice, giving /b /c /a; /d pushes /a out of the three places, and the empty path is ignored.
    for (const char* p : {"/a", "/b", "/c", "/b", "/d", ""})
        list.Add(p);
    EXPECT_EQ(list.Entries(), (std::vector<fs::path>{"/d", "/b", "/c"}));
    list.WriteList();
    // The numbers put into the key pattern start at 1, and file1 holds the newest entry.
    EXPECT_EQ(GetProfileString("Recent Databases", "file1"), "/d");

    // A second object shares nothing with the first but the stored settings, so equal entries
    // prove the round trip.
    CRecentFileList again("Recent Databases", "file%d", 3);
    again.ReadList();
    EXPECT_EQ(again.Entries(), list.Entries());
    // A shorter list clears the entries it no longer uses.
    again.Remove(0);
    // The first removal took /d and moved /b to the front, so this one takes /b and leaves /c.
    again.Remove(0);
    again.WriteList();
    again.ReadList();
    EXPECT_EQ(again.Entries(), (std::vector<fs::path>{"/c"}));
    // The first write had put /c here. If it stayed, the next ReadList would bring it back as a
    // second entry.
    EXPECT_EQ(GetProfileString("Recent Databases", "file3"), "");
}

TEST(RecentFileList, StartUpDropsMissingFilesAndSeedsAnEmptiedList)
{
    test::ScopedConfigDir config;
    test::ScopedHome home;
    test::TempDir dir;
    SetProgramFolder(dir.Path());
    fs::create_directories(dir.File("Database"));
    std::vector<fs::path> found;
    // Five files more than the list takes when it is refilled, so the limit shows.
    for (int i = 0; i < 35; ++i) {
        const auto p = dir.File("Database/db" + std::to_string(i) + ".qdt");
        std::ofstream(p) << "x";
    }
    WriteProfileString("Recent Databases", "file1", dir.File("gone1.qdt").string());
    WriteProfileString("Recent Databases", "file2", dir.File("gone2.qdt").string());
    const auto kept = dir.File("kept.qjl");
    std::ofstream(kept) << "x";
    WriteProfileString("Recent Journal Lists", "file1", dir.File("gone.qjl").string());
    // One of the two journal lists exists, so this list is only thinned out and not refilled.
    WriteProfileString("Recent Journal Lists", "file2", kept.string());
    {
        // A plain application object, without the fixture, reads the entries planted above. Its
        // scope ends before the program folder is cleared.
        CQuillexApp app;
        app.LoadStartupSettings();
        // Every listed database is gone: refilled from the database folder, at most 30.
        EXPECT_EQ(app.GetRecentDatabases().Entries().size(), 30u);
        EXPECT_EQ(app.GetRecentJournalLists().Entries(), std::vector<fs::path>{kept});
        EXPECT_EQ(GetProfileString("Application Options", "Application Pathname"),
                  GetProgramFolder().string());
    }
    SetProgramFolder({});
    UpdateFileKindFolders();
}

TEST(InitialDirectory, DialogsStartInTheUsersFoldersAndOnlyAChoiceIsStored)
{
    test::AppFixture f;
    test::ScopedHome home;
    SetProgramFolder(f.dir.Path());
    UpdateFileKindFolders();
    // The fixture registers only the database, style and workform templates, so the import
    // template has to be added before GetTemplate can find it.
    f.app.GetDocManager().AddDocTemplate(std::make_unique<CDocTemplate>(
        kImportFileTemplateId, "\nText\n\n\n.txt\n", [] { return new CDocument; }));
    CDocTemplate* db = f.app.GetTemplate(kDatabaseTemplateId);
    CDocTemplate* import = f.app.GetTemplate(kImportFileTemplateId);
    // A new account without Documents: the home folder, never a hidden or the program's folder.
    fs::create_directories(home.Path() / ".local/share/quillex");
    // The cast gives all three elements one type; with a bare nullptr the list's type could not be
    // deduced.
    for (CDocTemplate* tmpl : {db, static_cast<CDocTemplate*>(nullptr), import})
        EXPECT_EQ(f.app.GetInitialDirectory(tmpl), home.Path());
    fs::create_directories(home.Path() / "Documents");
    fs::create_directories(home.Path() / "Downloads");
    // The same call gave the home folder a moment ago, so the folder is worked out at each call
    // and not remembered.
    EXPECT_EQ(f.app.GetInitialDirectory(db), home.Path() / "Documents");
    EXPECT_EQ(f.app.GetInitialDirectory(nullptr), home.Path() / "Documents");
    EXPECT_EQ(f.app.GetInitialDirectory(f.app.GetTemplate(kWorkformTemplateId)),
              home.Path() / "Documents");
    EXPECT_EQ(f.app.GetInitialDirectory(import), home.Path() / "Downloads");
    // The queries above must leave no trace: a default written here would look like the user's own
    // choice later.
    for (const char* setting : {"Initial Application Path", "Initial Database Path",
                                "Initial Workform Path", "Initial Text Path"})
        EXPECT_EQ(GetProfileString("Directories", setting), "") << setting;

    const fs::path refs = home.Path() / "refs";
    fs::create_directories(refs);
    f.app.SetInitialDirectory(db, refs);
    EXPECT_EQ(GetProfileString("Directories", "Initial Database Path"), refs.string());
    // Without a template the answer follows the folder chosen for databases.
    EXPECT_EQ(f.app.GetInitialDirectory(nullptr), refs);
    // A chosen folder that has gone: the user's folder again.
    fs::remove(refs);
    EXPECT_EQ(f.app.GetInitialDirectory(db), home.Path() / "Documents");
    SetProgramFolder({});
    UpdateFileKindFolders();
}

TEST(CommandLine, FilesSwitchesAndHelp)
{
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool reset;
        std::vector<std::string> files;
        std::vector<std::string> unknown;
    };
    // An option does not end the parsing: -h and --reset-settings still collect a.qdt, and --x is
    // set aside as unknown. After a bare -- everything is a file, even --help and a single dash.
    const Case cases[] = {
        {{}, false, false, {}, {}},
        {{"a.qdt", "b c.qos"}, false, false, {"a.qdt", "b c.qos"}, {}},
        {{"--help"}, true, false, {}, {}},
        {{"-h", "a.qdt"}, true, false, {"a.qdt"}, {}},
        {{"--reset-settings", "a.qdt", "--x"}, false, true, {"a.qdt"}, {"--x"}},
        {{"--", "--help", "-"}, false, false, {"--help", "-"}, {}},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.args);
        EXPECT_FALSE(info.automation);
        EXPECT_EQ(info.showHelp, c.help);
        EXPECT_EQ(info.resetSettings, c.reset);
        EXPECT_EQ(info.files, c.files);
        EXPECT_EQ(info.unknownOptions, c.unknown);
    }
    const CommandLineInfo automation = ParseCommandLine({"--automation", "a.qdt"});
    EXPECT_TRUE(automation.automation);
    EXPECT_TRUE(automation.unknownOptions.empty());
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(CommandLineUsage().rfind("Usage: quillex", 0), 0u);
    EXPECT_NE(CommandLineUsage().find("FILE..."), std::string::npos);
}

// Stands in for the real start-up services. Each logged step adds its word to steps, and the flags
// decide the answers that make RunStartup branch or stop.
class RecordingStartup : public StartupServices {
public:
    bool HandOffToRunningInstance(const CommandLineInfo&) override
    {
        return Log("handoff", running);
    }
    void InstallServices() override { Log("services"); }
    void ListenForOtherInstances() override { Log("listen"); }
    // Not logged, so the expected strings do not depend on when or how often the key is read.
    bool ShiftHeld() override { return shift; }
    void ResetSettings() override { Log("reset"); }
    bool InitSockets() override { return Log("sockets"); }
    void ShowSplash() override { Log("splash"); }
    void InitStyledTextDefaults() override { Log("styledtext"); }
    void RegisterDocTemplates() override { Log("templates"); }
    void LoadStartupSettings() override { Log("settings"); }
    bool CreateMainFrame() override { return Log("frame", frameMade); }
    void ShowMainFrame() override { Log("show"); }
    bool OpenFiles(const CommandLineInfo&) override { return Log("files"); }
    bool ReopenRestoredFiles() override { return Log("restored", restored); }
    void RunOpenCommand() override { Log("open"); }

    // Returns the answer it is given, so an override can log and reply in one statement; steps
    // that cannot fail here use the default.
    bool Log(const std::string& step, bool answer = true)
    {
        steps += (steps.empty() ? "" : " ") + step;
        return answer;
    }
    std::string steps;
    bool running = false, shift = false, frameMade = true, restored = false;
};

TEST(Startup, StepsRunInOrder)
{
    const std::string common =
        "handoff services listen sockets splash styledtext templates settings frame show";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool running, shift, frameMade, restored;
        std::string steps;
        StartupResult result;
    };
    // Named files are opened and nothing is restored. Without files, restoring is tried first and
    // the open command runs only if that gives false. A hand-off ends the start after its first
    // step, and a missing frame ends it before show. A reset, by key or by switch, falls between
    // listen and sockets, so those cases spell out the whole string instead of using common.
    const Case cases[] = {
        {"files", {"a.qdt"}, false, false, true, false, common + " files", StartupResult::Running},
        {"restored", {}, false, false, true, true, common + " restored", StartupResult::Running},
        {"nothing restored",
         {},
         false,
         false,
         true,
         false,
         common + " restored open",
         StartupResult::Running},
        {"second start", {"a.qdt"}, true, false, true, false, "handoff", StartupResult::HandedOff},
        {"shift",
         {"a.qdt"},
         false,
         true,
         true,
         false,
         "handoff services listen reset sockets splash styledtext templates settings frame show "
         "files",
         StartupResult::Running},
        {"reset switch",
         {"--reset-settings"},
         false,
         false,
         true,
         true,
         "handoff services listen reset sockets splash styledtext templates settings frame show "
         "restored",
         StartupResult::Running},
        {"no frame",
         {},
         false,
         false,
         false,
         false,
         "handoff services listen sockets splash styledtext templates settings frame",
         StartupResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStartup services;
        services.running = c.running;
        services.shift = c.shift;
        services.frameMade = c.frameMade;
        services.restored = c.restored;
        EXPECT_EQ(RunStartup(services, ParseCommandLine(c.args)), c.result);
        EXPECT_EQ(services.steps, c.steps);
    }
}

} // namespace
} // namespace qx
