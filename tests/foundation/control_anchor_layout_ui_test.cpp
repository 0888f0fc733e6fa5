// Anchored controls on a real window: moved against the designed size however often it changes.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/views/control_anchor_layout_ui.h"

namespace qx {
namespace {

TEST(ControlAnchorLayoutUi, ControlsFollowTheEdgesTheyAreAnchoredTo)
{
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("Anchors"), wxDefaultPosition, wxSize(400, 300));
    auto* page = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    auto* edit =
        new wxTextCtrl(page, 101, wxS(""), wxPoint(10, 10), wxSize(200, 100), wxTE_MULTILINE);
    auto* note = new wxStaticText(page, 102, wxS("Note"), wxPoint(10, 150), wxSize(80, 20));
    ControlAnchorLayout unattached;
    unattached.AddControl(101, kAnchorStretchRight); // no dialog yet: nothing to register
    unattached.Resize(500, 500);

    ControlAnchorLayout layout;
    layout.Attach(page);
    int baseWidth = 0, baseHeight = 0;
    page->GetClientSize(&baseWidth, &baseHeight);
    layout.AddControl(101, kAnchorStretchRight | kAnchorStretchDown);
    layout.AddControl(102, kAnchorMoveDown);
    layout.AddControl(999, kAnchorMoveDown); // no such control: ignored
    const wxRect editAt = edit->GetRect(), noteAt = note->GetRect();

    // Many odd steps, then one size: the controls land exactly where one step puts them.
    for (int step = 1; step <= 7; ++step)
        layout.Resize(baseWidth + 13 * step, baseHeight + 7 * step);
    layout.Resize(baseWidth + 40, baseHeight + 25);
    EXPECT_EQ(edit->GetRect(), wxRect(editAt.x, editAt.y, editAt.width + 40, editAt.height + 25));
    EXPECT_EQ(note->GetRect(), wxRect(noteAt.x, noteAt.y + 25, noteAt.width, noteAt.height));

    layout.Resize(baseWidth, baseHeight);
    EXPECT_EQ(edit->GetRect(), editAt);
    EXPECT_EQ(note->GetRect(), noteAt);

    // Far below the designed size the stretched box is left empty, not of a negative size.
    layout.Resize(baseWidth - 250, baseHeight - 150);
    EXPECT_EQ(edit->GetRect(), wxRect(editAt.x, editAt.y, 0, 0));
    EXPECT_EQ(note->GetRect(), wxRect(noteAt.x, noteAt.y - 150, noteAt.width, noteAt.height));
    frame->Destroy();
}

} // namespace
} // namespace qx
