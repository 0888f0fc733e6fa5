// The Rename dialog and the File Properties sheet on a real display.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include <fstream>

#include "foundation/document_dialogs.h"
#include "foundation/file_properties_ui.h"
#include "foundation/foundation_services.h"
#include "foundation/rename_file_dialog_ui.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Answers the rename dialog in place of a user: wxTEST_DIALOG has OnInvoked called when the dialog
// would go modal, and the returned id becomes the result of ShowModal.
class AnswerRename : public wxExpectModalBase<CRenameFileDlg> {
public:
    AnswerRename(std::string name, int answer) : m_name(std::move(name)), m_answer(answer) {}

protected:
    int OnInvoked(CRenameFileDlg* dialog) const override
    {
        dialog->SetNewName(m_name);
        return m_answer;
    }

private:
    std::string m_name;
    int m_answer;
};

// Drives a dialog object directly first, without running it modally, then goes through the
// installed runner.
TEST(RenameFileDialogUi, OkFollowsTheNameAndBadNamesAreRefused)
{
    test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // dialog looks for it.
    std::ofstream(dir.File("taken.qwf")) << "x";
    ScriptedPrompt prompt;
    CRenameFileDlg dialog(dir.File("old.qwf"), nullptr);
    EXPECT_EQ(dialog.GetNewName(), "old.qwf");
    EXPECT_FALSE(dialog.IsOkEnabled()); // unchanged
    dialog.SetNewName("");
    EXPECT_FALSE(dialog.IsOkEnabled());
    dialog.SetNewName("OLD.qwf");
    EXPECT_TRUE(dialog.IsOkEnabled()); // letter case counts

    struct Case {
        const char* name;
        unsigned message; // 0: accepted
    } cases[] = {{"a:b", 4110}, {"x?", 4110}, {"pipe|", 4110}, {"taken", 4111}, {"fresh", 0}};
    // "taken" is refused although the file on disk is taken.qwf: a name typed without an extension
    // is checked with the old file's extension added.
    for (const Case& c : cases) {
        // Cleared for each case, so that Shown()[0] is the message for this name.
        prompt.Clear();
        dialog.SetNewName(c.name);
        EXPECT_EQ(dialog.TryAccept(), c.message == 0) << c.name;
        if (c.message == 0) {
            EXPECT_TRUE(prompt.Shown().empty());
            continue;
        }
        ASSERT_EQ(prompt.Shown().size(), 1u) << c.name;
        EXPECT_EQ(prompt.Shown()[0].helpContext, c.message);
        EXPECT_EQ(prompt.Shown()[0].Icon(), MB_ICONERROR);
    }
    EXPECT_EQ(prompt.Shown().size(), 0u);
    dialog.SetNewName("taken");
    dialog.TryAccept();
    // The message repeats the name as typed, without the extension used in the check.
    EXPECT_EQ(prompt.Shown()[0].text,
              "Cannot rename " + dir.File("old.qwf").string() +
                  " to taken: A file with the name you specified already exists. Specify a "
                  "different filename.");
    dialog.SetNewName("a/b");
    dialog.TryAccept();
    // Index 1, because the box for "taken" is still recorded.
    EXPECT_EQ(prompt.Shown()[1].text,
              "A filename cannot contain any of the following characters:\n\t\\/:*?\"<>|");

    // Installed as the document bases' Rename dialog: OK gives the typed name, Cancel nothing.
    RenameFileSlot().Install(CRenameFileDlg::Runner());
    std::optional<std::string> chosen;
    wxTEST_DIALOG(chosen = RunRenameFileDialog(dir.File("old.qwf")),
                  AnswerRename("other", wxID_CANCEL));
    EXPECT_FALSE(chosen);
    wxTEST_DIALOG(chosen = RunRenameFileDialog(dir.File("old.qwf")),
                  AnswerRename("other", wxID_OK));
    EXPECT_EQ(chosen, "other");
    // The slot outlives this test, so the headless runner goes back in; otherwise a later test
    // that renames would open a real dialog.
    RenameFileSlot().Install(FoundationHeadlessServices().renameFile);
}

// Checks the sheet as it opens, then sets a comment and closes with the given answer. Both runs
// expect the stored comment on opening, so the second run also shows that the cancelled edit did
// not reach the properties.
class AnswerSheet : public wxExpectModalBase<CFilePropertiesSheet> {
public:
    AnswerSheet(std::string comment, int answer) : m_comment(std::move(comment)), m_answer(answer)
    {
    }

protected:
    int OnInvoked(CFilePropertiesSheet* sheet) const override
    {
        EXPECT_EQ(sheet->GetTitle(), wxS("File Properties"));
        EXPECT_EQ(sheet->GetBookCtrl()->GetPageCount(), 1u);
        EXPECT_EQ(sheet->GetBookCtrl()->GetPageText(0), wxS("General"));
        EXPECT_FALSE(sheet->FindWindow(wxID_APPLY));
        auto* page = sheet->GetGeneralPage();
        // The cast gives null for a missing window or another control type, and the check below
        // then fails instead of crashing.
        auto* name =
            dynamic_cast<wxStaticText*>(page->FindWindow(CFilePropertiesGeneralPage::kFileNameId));
        EXPECT_TRUE(name && name->GetLabel() == wxS("notes.qwf"));
        EXPECT_EQ(page->GetComment(), "caf\xE9"); // stored text is Windows-1252
        EXPECT_TRUE(page->IsCommentEditable());
        page->SetComment(m_comment);
        return m_answer;
    }

private:
    std::string m_comment;
    int m_answer;
};

TEST(FilePropertiesUi, TheSheetEditsTheCommentAndCancelKeepsIt)
{
    FilePropertiesSlot().Install(CFilePropertiesSheet::Runner());
    FileProperties properties{"notes.qwf", "/data", "caf\xE9", false};
    // Starts true, so the false after Cancel has to come from the sheet.
    bool ok = true;
    wxTEST_DIALOG(ok = RunFilePropertiesSheet(properties), AnswerSheet("changed", wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(properties.comment, "caf\xE9");
    wxTEST_DIALOG(ok = RunFilePropertiesSheet(properties), AnswerSheet("new \xE9t\xE9", wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(properties.comment, "new \xE9t\xE9");

    properties.readOnly = true;
    // Built directly and not run modally. Read-only stops the user's typing, while SetComment
    // still fills the field, cut to 255 characters: 300 go in and 255 come back.
    CFilePropertiesSheet sheet(nullptr, properties);
    EXPECT_FALSE(sheet.GetGeneralPage()->IsCommentEditable());
    sheet.GetGeneralPage()->SetComment(std::string(300, 'c'));
    EXPECT_EQ(sheet.GetGeneralPage()->GetComment(), std::string(255, 'c'));
    // Puts the headless runner back for the tests that follow.
    FilePropertiesSlot().Install(FoundationHeadlessServices().fileProperties);
}

} // namespace
} // namespace qx
