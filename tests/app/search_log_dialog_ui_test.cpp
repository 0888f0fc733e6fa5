// The Status Message Log dialog's Print: offered while the shown log holds text, and the
// printout lays out the whole log a point smaller than the box shows it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/internet_search/search_dialogs_ui.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_printout_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

TEST(SearchLogDialogUi, PrintFollowsTheShownLogAndPrintsItSmaller)
{
    test::ScopedConfigDir config;
    ScriptedPrompt prompt;
    SearchLogFile status;
    SearchLogFile records;
    ASSERT_TRUE(status.Create());
    ASSERT_TRUE(records.Create());
    for (int i = 1; i <= 1000; ++i)
        status.AppendText("Searching host " + std::to_string(i) + ": 12 records found\n");
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("PubMed Search"), wxDefaultPosition, wxSize(900, 700));
    frame->Show();
    auto* dialog = new SearchLogDialog(frame, status, records);
    dialog->Show();
    const auto printable = [dialog] {
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->GetPrintButton()->IsEnabled();
    };
    ASSERT_EQ(dialog->GetShownLog(), 0);
    EXPECT_TRUE(printable());
    test::TakeScreenshot("status_message_log");

    // The pages hold every line, in a smaller print than the box's. The box's context menu
    // has no Print of its own: the button prints.
    CKxEditCtrl& box = *dialog->GetTextBox();
    EXPECT_EQ(box.MakeContextMenu()->FindItem(WxIdOfCommand(ID_FILE_PRINT)), nullptr);
    const size_t smaller = RenderEditorPages(box, 72).size();
    box.SetPrintMagnification(0);
    const size_t asShown = RenderEditorPages(box, 72).size();
    EXPECT_GE(smaller, 10u);
    EXPECT_LT(smaller, asShown);

    // The empty record log has nothing to print until text arrives.
    dialog->ShowLog(1);
    EXPECT_FALSE(printable());
    dialog->AddRecordText("PMID- 1001\n");
    EXPECT_TRUE(printable());

    dialog->Destroy();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(prompt.Shown().empty());
}

} // namespace
} // namespace qx
