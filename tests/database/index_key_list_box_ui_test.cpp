/*
 * Runs the key list boxes in a real frame over a small key file and checks their layout, their
 * current record set and their handling of Escape. A list first creates its window, then is bound
 * to the tree, and its rows are read through the grid. The frame collects the button events that
 * reach it, which shows what a list asks of the dialog around it.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "database/lists/index_key_list_box_ui.h"
#include "database/lists/insert_term_list_box_ui.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"
#include "tests/database/btree_test_support.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Groups "Alpha" (12 members), "Beta" (3) and "Gamma" (0) in a key file of their own.
class KeyListWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto path = dir.File("groups.qdx");
        file.SetPath(path);
        file.Create();
        ASSERT_TRUE(file.Open(path, false));
        const std::pair<const char*, int> groups[] = {{"Alpha", 12}, {"Beta", 3}, {"Gamma", 0}};
        for (const auto& [name, members] : groups) {
            RecordSet set(name);
            for (int m = 0; m < members; ++m)
                set.Add(m);
            std::string key = name;
            // The tree is keyed by the upper-case name, while the set keeps its own spelling. The
            // cast to unsigned char is needed because toupper is undefined for negative values.
            for (char& c : key)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ASSERT_TRUE(file.tree.AddObject(set, key));
        }
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Groups"), wxDefaultPosition, wxSize(400, 300));
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { buttons.push_back(e.GetId()); });
        frame->Show();
    }
    void TearDown() override
    {
        delete frame; // now: idle-time deletion never comes in tests
        file.Abort();
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    test::BasicTreeFile<TextKeyTree> file;
    wxFrame* frame = nullptr;
    std::vector<int> buttons;
};

TEST_F(KeyListWindows, CountColumnIsFiveDigitsWideAndRightAligned)
{
    CIndexKeyListBox list;
    GridListWindow* window = list.CreateListWindow(wxVSCROLL, frame, 0, 0, 380, 260);
    list.Bind(window, &file.tree, true);
    GridBody& grid = *list.GridWindow();
    const int count = grid.GetTextWidth("00000");
    EXPECT_EQ(grid.GetColumnWidth(1), count);
    // The name column takes what the count column leaves, less 2 pixels.
    EXPECT_EQ(grid.GetColumnWidth(0), grid.GetClientWidth() - count - 2);
    EXPECT_EQ(list.KeyRows().ColumnAlignment(1), TA_RIGHT);
    EXPECT_EQ(list.KeyRows().GetRow(0).texts[1].GetText(), "12");
    // Row 0 is "Alpha" with its 12 members, so row 1 must give "Beta" and its 3.
    grid.SetCurrentRow(1);
    RecordSet set;
    ASSERT_TRUE(list.GetCurrentRecordSet(set));
    EXPECT_EQ(set.GetName().GetText(), "Beta");
    EXPECT_EQ(set.Count(), 3);
}

TEST_F(KeyListWindows, EscapeInTheInsertTermListClosesTheDialog)
{
    {
        CInsertTermListBox list;
        GridListWindow* window =
            list.CreateListWindow(kListTopHeading | wxVSCROLL, frame, 0, 0, 380, 260);
        list.Bind(window, &file.tree);
        list.ShowTermIndex(&file.tree);
        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        list.GridWindow()->GetEventHandler()->ProcessEvent(escape);
        // The cancel event is queued, not sent from within the key handler, so nothing has arrived
        // until the pending events are processed.
        EXPECT_TRUE(buttons.empty());
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(buttons, std::vector<int>{wxID_CANCEL});
        window->Destroy(); // saves the widths while the list lives
    }
    // The widths are read after the list itself is gone, so they must have been stored outside it.
    EXPECT_FALSE(TermListColumnWidths.Get().empty());
}

} // namespace
} // namespace qx
