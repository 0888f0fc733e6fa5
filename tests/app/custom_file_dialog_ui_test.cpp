// The Open dialog itself, driven with the keyboard as a user does: its OK button carries the
// caller's text, its "Read only" box starts as asked, and ticking it and choosing a file
// reach the caller.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/custom_file_dialog_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// The label of the GTK dialog's accept button (wx has no call for it).
std::string AcceptLabel(wxWindow& dialog)
{
    using GetWidget = void* (*)(void*, int);
    using GetLabel = const char* (*)(void*);
    auto getWidget =
        reinterpret_cast<GetWidget>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    auto getLabel = reinterpret_cast<GetLabel>(dlsym(RTLD_DEFAULT, "gtk_button_get_label"));
    void* button = getWidget && getLabel ? getWidget(dialog.GetHandle(), -3) : nullptr;
    const char* label = button ? getLabel(button) : nullptr;
    return label ? label : "";
}

TEST(CustomFileDialogUi, OkTextReadOnlyBoxAndTheChosenFileReachTheCaller)
{
    test::TempDir dir;
    const auto file = dir.File("refs.qdt");
    std::ofstream(file) << "x";
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("owner"));
    frame->Show();
    {
        // The dialog goes before the frame that owns it.
        CCustomFileDialog dialog(frame, wxS("Delete"), FileNameToWx(dir.Path()), wxString(),
                                 wxS("Any file|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST, true, false,
                                 wxS("&Delete"));
        EXPECT_EQ(AcceptLabel(dialog), "_Delete");

        // While the dialog runs: tick Read only by its mnemonic, type the file's path, Enter.
        std::string labelShown;
        int step = 0;
        wxTimer drive;
        drive.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxUIActionSimulator keys;
            switch (step++) {
            case 0:
                labelShown = AcceptLabel(dialog);
                test::TakeScreenshot("custom_file_dialog");
                keys.Char('r', wxMOD_ALT);
                break;
            case 1:
                keys.Char('l', wxMOD_CONTROL);
                break;
            case 2:
                keys.Text(file.c_str());
                break;
            case 3:
                test::TakeScreenshot("custom_file_dialog_typed");
                keys.Char(WXK_RETURN);
                break;
            default:
                // Still open after a few seconds: give up rather than hang.
                if (step > 10) {
                    dialog.EndModal(wxID_CANCEL);
                    drive.Stop();
                }
            }
        });
        drive.Start(500);
        const int answer = dialog.ShowModal();
        drive.Stop();
        EXPECT_EQ(answer, wxID_OK);
        EXPECT_EQ(labelShown, "_Delete");
        EXPECT_TRUE(dialog.IsReadOnlyChosen());
        EXPECT_EQ(dialog.GetPath().utf8_string(), file.string());
    }
    frame->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
} // namespace qx
