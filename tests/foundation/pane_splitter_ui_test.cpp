// Splitting and unsplitting panes, and the dialog data helpers for escaped text and list boxes.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "foundation/views/dialog_data_ui.h"
#include "foundation/views/pane_splitter_ui.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// The list pane starts with kFirstPaneId and fills what the 40-pixel strip above it leaves, so a
// test can compare its rectangle before and after a split. The windows are made as children of the
// frame, which deletes whatever is still in it when it goes.
struct PaneFixture : ::testing::Test {
    PaneFixture()
    {
        frame =
            new wxFrame(nullptr, wxID_ANY, wxS("Database"), wxDefaultPosition, wxSize(600, 400));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        top = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 40));
        list = new wxPanel(frame, kFirstPaneId);
        list->SetBackgroundColour(*wxWHITE);
        sizer->Add(top, 0, wxEXPAND);
        sizer->Add(list, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Pending size events must run first, or the rectangles the tests record would not be the
        // final layout.
        wxTheApp->Yield(true);
    }
    ~PaneFixture() override { frame->Destroy(); }
    // The new pane is a child of the frame but not in its sizer. The split functions give it its
    // parent and its id.
    wxPanel* NewPane() { return new wxPanel(frame, wxID_ANY); }

    wxFrame* frame;
    wxPanel* top;
    wxPanel* list;
};

TEST_F(PaneFixture, SplitAndRemoveRestoresTheOldLayout)
{
    const wxRect before = list->GetRect();
    using Split = bool (*)(wxWindow*, wxWindow*);
    // The left or top pane gets kFirstPaneId whether it is old or new; the second pane gets 1 more
    // beside it or 16 more below it. So a new left pane pushes the list from kFirstPaneId to
    // kFirstPaneId + 1.
    const struct {
        Split split;
        bool columns;
        bool newFirst; // the new pane is the left or top one
        int existingId, newId;
    } cases[] = {
        {SplitIntoColumns, true, true, kFirstPaneId + 1, kFirstPaneId},
        {SplitIntoRowsNewAbove, false, true, kFirstPaneId + 16, kFirstPaneId},
        {SplitIntoRowsNewBelow, false, false, kFirstPaneId, kFirstPaneId + 16},
    };
    // The cases share one list pane, so each split starts from the layout the removal before it
    // restored.
    for (const auto& c : cases) {
        wxPanel* added = NewPane();
        ASSERT_TRUE(c.split(list, added));
        wxTheApp->Yield(true);
        auto* splitter = dynamic_cast<PaneSplitter*>(list->GetParent());
        ASSERT_TRUE(splitter);
        EXPECT_EQ(added->GetParent(), splitter);
        // The splitter stands in for the list in the frame's layout, with its id and its exact
        // rectangle.
        EXPECT_EQ(splitter->GetId(), kFirstPaneId);
        EXPECT_EQ(splitter->GetRect(), before);
        EXPECT_EQ(list->GetId(), c.existingId);
        EXPECT_EQ(added->GetId(), c.newId);
        // wxSPLIT_VERTICAL means an upright sash, which puts the panes side by side as columns.
        EXPECT_EQ(splitter->GetSplitMode(), c.columns ? wxSPLIT_VERTICAL : wxSPLIT_HORIZONTAL);
        EXPECT_EQ(splitter->GetWindow1(), c.newFirst ? added : static_cast<wxWindow*>(list));
        if (c.columns) {
            // The new pane on the left, about a third of the whole.
            EXPECT_LT(added->GetPosition().x, list->GetPosition().x);
            // The tolerance of 10 pixels leaves room for the sash and rounding: a width of 600
            // gives about 200.
            EXPECT_NEAR(added->GetSize().GetWidth(), before.GetWidth() / 3, 10);
            added->SetBackgroundColour(wxColour(230, 236, 245));
            test::TakeScreenshot("split_columns");
        }

        // The argument is the pane to take out, not the splitter. The other pane goes back to the
        // frame.
        ASSERT_TRUE(RemoveSplitterPane(added));
        wxTheApp->Yield(true);
        EXPECT_EQ(list->GetParent(), frame);
        EXPECT_EQ(list->GetId(), kFirstPaneId);
        EXPECT_EQ(list->GetRect(), before);
        // The removed pane gets kFirstPaneId back even where it had kFirstPaneId + 16. It is only
        // hidden, so the caller still has to destroy it.
        EXPECT_EQ(added->GetId(), kFirstPaneId);
        EXPECT_FALSE(added->IsShown());
        added->Destroy();
        // Changing the size and changing it back forces new layouts; a pane missing from the sizer
        // would not follow them.
        frame->SetSize(wxSize(620, 420)); // the restored pane still follows the frame's sizer
        frame->SetSize(wxSize(600, 400));
        wxTheApp->Yield(true);
        EXPECT_EQ(list->GetRect(), before);
    }
}

TEST_F(PaneFixture, RemoveRefusesAPaneOutsideASplitter)
{
    const wxRect before = list->GetRect();
    // The list's parent is the frame itself, so there is no splitter to undo and nothing may move.
    EXPECT_FALSE(RemoveSplitterPane(list));
    EXPECT_EQ(list->GetParent(), frame);
    EXPECT_EQ(list->GetRect(), before);
}

TEST_F(PaneFixture, EscapedTextAndListBoxExchange)
{
    auto* edit = new wxTextCtrl(frame, 2095, wxS(""));
    std::string value = "\tTab\r\n";
    // The false flag copies the value to the control and true copies it back. Tab shows as ^t,
    // carriage return as ^p and line feed as ^l.
    DDX_EscapedText(frame, false, 2095, value);
    EXPECT_EQ(edit->GetValue(), wxS("^tTab^p^l"));
    EXPECT_EQ(value, "\tTab\r\n") << "showing the text must leave the value as it was";
    edit->ChangeValue(wxString::FromUTF8("a^tb ^x caf\xC3\xA9"));
    DDX_EscapedText(frame, true, 2095, value);
    // An unknown escape such as ^x stays as typed, and the two UTF-8 bytes of the accented letter
    // become the single byte E9.
    EXPECT_EQ(value, "a\tb ^x caf\xE9");

    auto* box = new wxListBox(frame, 2305, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SORT);
    std::vector<std::string> items = {"pear", "apple", "fig"};
    DDX_ListBoxStrings(frame, false, 2305, items);
    ASSERT_EQ(box->GetCount(), 3u);
    EXPECT_EQ(box->GetString(0), wxS("apple"));
    items.clear();
    // Reading takes the strings in the box's sorted order, not in the order they were put in.
    DDX_ListBoxStrings(frame, true, 2305, items);
    EXPECT_EQ(items, (std::vector<std::string>{"apple", "fig", "pear"}));
    box->Clear();
    // The vector still holds three strings here, so this shows that reading replaces the content
    // even when the box is empty.
    DDX_ListBoxStrings(frame, true, 2305, items);
    EXPECT_TRUE(items.empty());
}

// Stored text outside Windows-1252 on either side: nothing empties the whole text.
TEST_F(PaneFixture, ExchangedTextKeepsWhatTheCodePageLacks)
{
    auto* edit = new wxTextCtrl(frame, 2095, wxS(""));
    // A byte the code page leaves undefined shows as its control and comes back as it was.
    std::string value = "a\x81z";
    DDX_EscapedText(frame, false, 2095, value);
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("a\xC2\x81z"));
    DDX_EscapedText(frame, true, 2095, value);
    EXPECT_EQ(value, "a\x81z");

    // A letter the code page lacks becomes one question mark and the rest of the text survives;
    // the euro sign has a place there, at byte 80. The empty case runs last, while value still
    // holds the text of the case before it.
    const struct {
        const char* typed; // UTF-8
        const char* stored;
    } cases[] = {
        {"\xCE\xB1 caf\xC3\xA9", "? caf\xE9"},
        {"\xE2\x82\xAC 5", "\x80 5"},
        {"", ""},
    };
    for (const auto& c : cases) {
        edit->ChangeValue(wxString::FromUTF8(c.typed));
        DDX_EscapedText(frame, true, 2095, value);
        EXPECT_EQ(value, c.stored) << c.typed;
    }
}

} // namespace
} // namespace qx
