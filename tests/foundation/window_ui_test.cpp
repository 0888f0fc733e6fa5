/*
 * Drives the window helpers on real wxWidgets frames. One test saves a frame's placement under a
 * name, reads it back and applies it to a second frame. The other checks the screen metrics, sends
 * Tab key events round the text fields of a panel and fills two choices. The frames own their
 * child controls, so destroying a frame ends the use of the pointers into it.
 */
#include "foundation/window/window_ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "foundation/window/screen_metrics.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(WindowUi, PlacementSavedAndRestored)
{
    test::ScopedConfigDir config;
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("Placement"), wxPoint(40, 50), wxSize(400, 300));
    frame->Show();
    ASSERT_TRUE(SaveWindowPlacement(*frame, "Test Frame"));
    WindowPlacement saved;
    ASSERT_TRUE(ReadWindowPlacement("Test Frame", saved));
    EXPECT_EQ(saved.rcNormalPosition.Width(), frame->GetSize().x);
    EXPECT_EQ(saved.rcNormalPosition.Height(), frame->GetSize().y);

    auto* other = new wxFrame(nullptr, wxID_ANY, wxS("Other"), wxDefaultPosition, wxSize(200, 150));
    EXPECT_TRUE(RestoreWindowPlacement(*other, "Test Frame"));
    EXPECT_EQ(other->GetSize(), frame->GetSize());
    EXPECT_FALSE(RestoreWindowPlacement(*other, "Nothing Saved"));
    other->Destroy();
    frame->Destroy();
}

TEST(WindowUi, TabCycleCombosAndMetrics)
{
    ReadScreenMetrics();
    EXPECT_GT(ScreenPixelsPerInchX(), 0);
    EXPECT_TRUE(IconTitleFont().IsOk());

    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Tabs"));
    auto* panel = new wxPanel(frame);
    auto* first = new wxTextCtrl(panel, wxID_ANY, wxS("one"));
    auto* hidden = new wxTextCtrl(panel, wxID_ANY, wxS("hidden"));
    hidden->Hide();
    auto* last = new wxTextCtrl(panel, wxID_ANY, wxS("three"));
    frame->Show();
    // Handles the pending show events before the focus is moved.
    wxYield();

    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    last->SetFocus();
    EXPECT_TRUE(CycleTabFocus(tab, *panel));
    EXPECT_EQ(wxWindow::FindFocus(), first); // from the last to the first, skipping the hidden one
    // Copies keep the Tab key code. The Ctrl event below copies the plain one again, so it carries
    // no Shift.
    wxKeyEvent shiftTab = tab;
    shiftTab.SetShiftDown(true);
    EXPECT_TRUE(CycleTabFocus(shiftTab, *panel));
    EXPECT_EQ(wxWindow::FindFocus(), last);
    wxKeyEvent ctrlTab = tab;
    ctrlTab.SetControlDown(true);
    EXPECT_FALSE(CycleTabFocus(ctrlTab, *panel));

    auto* sizes = new wxChoice(panel, wxID_ANY);
    // The 16 entries counted below run from "8" to "72", so this one has to be gone after the
    // filling.
    sizes->Append(wxS("old"));
    FillComboWithPointSizes(*sizes);
    ASSERT_EQ(sizes->GetCount(), 16u);
    EXPECT_EQ(sizes->GetString(0), wxS("8"));
    EXPECT_EQ(sizes->GetString(15), wxS("72"));
    auto* faces = new wxChoice(panel, wxID_ANY);
    FillComboWithScreenFonts(*faces);
    EXPECT_GT(faces->GetCount(), 0u);
    frame->Destroy();
}

} // namespace
} // namespace qx
