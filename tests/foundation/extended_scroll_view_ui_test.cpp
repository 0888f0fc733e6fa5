// The scroll view of fields: Tab scrolling, focus memory and data exchange on deactivation.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <vector>

#include "foundation/views/extended_scroll_view_ui.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::PressTab;

class FieldsView : public CExtendedScrollView {
public:
    explicit FieldsView(wxWindow* parent) : CExtendedScrollView(parent)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (int i = 0; i < 40; ++i) {
            auto* field = new wxTextCtrl(this, wxID_ANY, wxString::Format(wxS("Field %d"), i + 1));
            sizer->Add(field, 0, wxEXPAND | wxALL, 4);
            fields.push_back(field);
        }
        SetSizer(sizer);
        FitInside();
    }
    bool TransferDataFromWindow() override { return ++saves, true; }
    bool TransferDataToWindow() override { return ++loads, true; }

    std::vector<wxTextCtrl*> fields;
    int saves = 0;
    int loads = 0;
};

// The control's vertical extent in the view's client coordinates.
std::pair<int, int> Extent(FieldsView& view, wxWindow* control)
{
    const int top = view.ScreenToClient(control->GetScreenPosition()).y;
    return {top, top + control->GetSize().GetHeight()};
}

struct ScrollViewFixture : ::testing::Test {
    ScrollViewFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Record"), wxDefaultPosition, wxSize(400, 300));
        view = new FieldsView(frame);
        frame->Show();
        // Under a window manager the frame gets its size only once it is mapped.
        for (int i = 0; i < 200 && view->GetClientSize().GetHeight() < 200; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        // The focus tests need the frame active, which can lag behind Show.
        for (int i = 0; i < 200 && !frame->IsActive(); ++i) {
            if (i % 20 == 0)
                frame->Raise();
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
    ~ScrollViewFixture() override { frame->Destroy(); }
    wxFrame* frame;
    FieldsView* view;
};

TEST_F(ScrollViewFixture, TabScrollsEachFocusedFieldWhollyIntoView)
{
    // The frame may not be active yet: focus arrives once the display says so.
    for (int i = 0; i < 200 && wxWindow::FindFocus() != view->fields[0]; ++i) {
        if (i % 20 == 0) {
            frame->Raise();
            view->fields[0]->SetFocus();
        }
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    ASSERT_EQ(wxWindow::FindFocus(), view->fields[0]);
    const int clientHeight = view->GetClientSize().GetHeight();
    bool scrolled = false;
    for (size_t i = 1; i < view->fields.size(); ++i) {
        int before = 0, x = 0;
        view->GetViewStart(&x, &before);
        const bool wasVisible = Extent(*view, view->fields[i]).second <= clientHeight;
        PressTab();
        ASSERT_EQ(wxWindow::FindFocus(), view->fields[i]) << i;
        const auto [top, bottom] = Extent(*view, view->fields[i]);
        EXPECT_GE(top, 0) << i;
        EXPECT_LE(bottom, clientHeight) << i;
        int after = 0;
        view->GetViewStart(&x, &after);
        EXPECT_EQ(x, 0);
        if (wasVisible) {
            EXPECT_EQ(after, before) << "a visible field moved the view, field " << i;
        } else {
            // 4 pixels below the top, unless the view is already scrolled to its end.
            const bool atEnd = after == view->GetVirtualSize().y - clientHeight;
            if (!atEnd) {
                EXPECT_EQ(top, CExtendedScrollView::kTabScrollMargin) << i;
            }
            scrolled = true;
        }
        if (i == 20)
            test::TakeScreenshot("scroll_view");
    }
    EXPECT_TRUE(scrolled);
    // Tab from the last field wraps to the first, which scrolls back to the top.
    PressTab();
    EXPECT_EQ(wxWindow::FindFocus(), view->fields[0]);
    EXPECT_EQ(Extent(*view, view->fields[0]).first, CExtendedScrollView::kTabScrollMargin);
    PressTab(true);
    EXPECT_EQ(wxWindow::FindFocus(), view->fields[39]);
}

TEST_F(ScrollViewFixture, FocusComesBackAfterDeactivationAndTheDataIsSaved)
{
    view->fields[25]->SetFocus();
    wxTheApp->Yield(true);
    auto* other = new wxTextCtrl(frame, wxID_ANY, wxS("elsewhere"));
    view->OnActivateView(false, nullptr, view);
    EXPECT_EQ(view->saves, 1);
    other->SetFocus();
    wxTheApp->Yield(true);
    EXPECT_EQ(view->GetRememberedFocus(), view->fields[25]);

    view->SetFocus();
    wxTheApp->Yield(true);
    EXPECT_EQ(wxWindow::FindFocus(), view->fields[25]);

    view->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(view->loads, 1);

    // A remembered field that is gone leaves the focus to the default handling.
    view->fields[25]->Destroy();
    view->fields[25] = nullptr;
    EXPECT_EQ(view->GetRememberedFocus(), nullptr);
}

} // namespace
} // namespace qx
