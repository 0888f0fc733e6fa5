// Tools > Rebuild Database in the running program: the command is enabled, asks for the
// database with the Open dialog and for the new name with the Save As dialog (proposing
// "Copy of <name>"), and shows the copy in its own window.
#include <gtest/gtest.h>

#include "app/convert/earlier_database_command.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "database/db_document.h"
#include "database/record.h"
#include "foundation/files/paths.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "tests/app/shell_fixture.h"
#include "tests/database/file_bytes.h"
#include "tests/exchange/earlier_database_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

using test::Pump;

// The program's host, with its file dialogs answered from a script: GTK's chooser takes a path
// set before it is shown only once it runs, so the dialogs themselves are looked at by hand.
class ScriptedFileDialogs : public DocViewHost {
public:
    explicit ScriptedFileDialogs(DocViewHost& program) : m_program(program) {}
    void ShowMessage(unsigned id, const std::string& a, const std::string& b) override
    {
        m_program.ShowMessage(id, a, b);
    }
    void ReportSaveLoadException(const fs::path& path, std::exception* error, bool saving,
                                 unsigned defaultId) override
    {
        m_program.ReportSaveLoadException(path, error, saving, defaultId);
    }
    int AskSaveChanges(const std::string& name) override { return m_program.AskSaveChanges(name); }
    void AddToRecentFileList(const fs::path& path) override { m_program.AddToRecentFileList(path); }
    bool PromptFileName(fs::path& name, unsigned titleId, bool open, CDocTemplate*) override
    {
        asked.push_back({name, titleId, open});
        if (answers.empty() || answers.front().empty()) {
            answers.clear();
            return false;
        }
        name = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    void BeginWaitCursor() override { m_program.BeginWaitCursor(); }
    void EndWaitCursor() override { m_program.EndWaitCursor(); }
    void ActivateMainFrame() override { m_program.ActivateMainFrame(); }

    struct Asked {
        fs::path proposed;
        unsigned titleId;
        bool open;
    };
    std::vector<Asked> asked;
    std::vector<fs::path> answers; // an empty path: Cancel

private:
    DocViewHost& m_program;
};

class RebuildDatabaseUiTest : public test::ShellFixture {
protected:
    ~RebuildDatabaseUiTest() override
    {
        if (dialogs)
            SetDocViewHost(&dialogs->program);
    }
    CMainFrame& Start()
    {
        CMainFrame& frame = ShellFixture::Start();
        dialogs = std::make_unique<Dialogs>(GetDocViewHost());
        SetDocViewHost(&dialogs->scripted);
        return frame;
    }

    struct Dialogs {
        explicit Dialogs(DocViewHost& host) : program(host), scripted(host) {}
        DocViewHost& program;
        ScriptedFileDialogs scripted;
    };
    std::unique_ptr<Dialogs> dialogs;
};

TEST_F(RebuildDatabaseUiTest, CopiesTheChosenDatabaseIntoANewWindow)
{
    const fs::path source = MakeDatabase("refs.qdt", 12);
    const fs::path copy = dir.File("Copy of refs.qdt");
    CMainFrame& frame = Start();

    // The routing reads the command number from the event.
    wxUpdateUIEvent state(static_cast<int>(ID_REBUILD_DATABASE));
    RouteUpdateUI(&frame, shell.get(), state);
    EXPECT_TRUE(state.GetEnabled());

    dialogs->scripted.answers = {source, copy};
    EXPECT_TRUE(RouteCommand(&frame, shell.get(), ID_REBUILD_DATABASE));
    Pump();
    const auto& asked = dialogs->scripted.asked;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].open);
    EXPECT_EQ(asked[0].titleId, framework_msg::kOpenFileTitle);
    EXPECT_FALSE(asked[1].open);
    EXPECT_EQ(asked[1].titleId, framework_msg::kSaveFileTitle);
    EXPECT_EQ(asked[1].proposed, dir.File("Copy of refs.qdt"));
    for (const auto& shown : prompt.Shown())
        ADD_FAILURE() << shown.text;
    ASSERT_TRUE(frame.GetActiveChild());
    EXPECT_EQ(frame.GetActiveChild()->GetTitle(), wxS("Copy of refs"));
    auto* doc = dynamic_cast<DBDocument*>(shell->FindOpenDocument(copy));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), 12);
    test::TakeScreenshot("rebuild_database_result");
}

TEST_F(RebuildDatabaseUiTest, CancelInTheSaveDialogCreatesNothing)
{
    const fs::path source = MakeDatabase("refs.qdt", 2);
    CMainFrame& frame = Start();
    dialogs->scripted.answers = {source, {}};
    RouteCommand(&frame, shell.get(), ID_REBUILD_DATABASE);
    Pump();
    EXPECT_EQ(dialogs->scripted.asked.size(), 2u);
    EXPECT_FALSE(fs::exists(dir.File("Copy of refs.qdt")));
    EXPECT_FALSE(frame.GetActiveChild());
}

// An earlier-version block database takes the same dialogs: the question, the Save As dialog
// proposing "<name>.qdt" beside it, and the converted database in its window.
TEST_F(RebuildDatabaseUiTest, EarlierBlockDatabaseConvertsIntoANewWindow)
{
    test::DosFile dat(13, false, '_');
    dat.Add(test::DosFile::Stream(
        0, 1,
        test::TaggedFields({{1, "M\x81ller, Hans"}, {4, "The _\xE1_ particle"}, {20, "1990"}})));
    dat.Add(test::DosFile::Stream(
        1, 2, test::TaggedFields({{7, "Nature"}, {9, "Notes on \x9B prices"}, {20, "1991"}})));
    const fs::path source = dir.File("OLDREFS.DAT");
    test::WriteBytes(source, dat.Finished());
    test::WriteBytes(dir.File("OLDREFS.QMT"), test::SettingsFile().bytes);
    const fs::path converted = dir.File("OLDREFS.qdt");
    CMainFrame& frame = Start();

    prompt.Answer({IDYES});
    dialogs->scripted.answers = {converted};
    const auto made = ConvertEarlierDatabaseFile(*shell, source);
    Pump();
    ASSERT_TRUE(made.has_value());
    EXPECT_NE(*made, nullptr);
    ASSERT_EQ(dialogs->scripted.asked.size(), 1u);
    EXPECT_EQ(dialogs->scripted.asked[0].proposed, converted);
    EXPECT_EQ(dialogs->scripted.asked[0].titleId, framework_msg::kSaveFileTitle);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("The database OLDREFS was created"), std::string::npos);
    ASSERT_TRUE(frame.GetActiveChild());
    EXPECT_EQ(frame.GetActiveChild()->GetTitle(), wxS("OLDREFS"));
    auto* doc = dynamic_cast<DBDocument*>(shell->FindOpenDocument(converted));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), 2);
    test::TakeScreenshot("earlier_database_converted");

    // Not a block database: passed on to the next step of the routing.
    test::WriteBytes(dir.File("notes.dat"), std::vector<uint8_t>(800, 'n'));
    EXPECT_FALSE(ConvertEarlierDatabaseFile(*shell, dir.File("notes.dat")).has_value());
}

} // namespace
} // namespace qx
