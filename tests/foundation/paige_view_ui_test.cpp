// The styled-text view's Find, Replace and Replace All, and its one shared find dialog.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/print.h>

#include "foundation/styled_text/paige_view_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "resources/command_ids.h"

namespace qx {
namespace {

class PaigeViewUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("view"), wxDefaultPosition, wxSize(400, 300));
        m_view = new CPaigeView(m_frame);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    void Load(const std::string& text)
    {
        CStyledString s;
        s.AppendRun(text.data(), static_cast<int>(text.size()),
                    FormatRun(FormatRun::kItalic, 0, "", 0));
        SetControlStyledText(*m_view, s);
    }
    std::string Text() const { return m_view->ReadStyled().GetText(); }
    std::pair<int, int> Sel() const
    {
        int start = 0;
        int end = 0;
        m_view->GetSel(start, end);
        return {start, end};
    }

    wxFrame* m_frame = nullptr;
    CPaigeView* m_view = nullptr;
};

TEST_F(PaigeViewUi, ReplaceAllWithEscapesAndWithTheFindTextInTheReplacement)
{
    Load("a\rb\rc");
    m_view->SetSel(1, 2);
    EXPECT_EQ(m_view->ReplaceAllText(wxS("^p"), wxS("^l"), false), 2);
    EXPECT_EQ(Text(), "a\nb\nc");
    EXPECT_EQ(Sel(), std::make_pair(1, 2)); // the old selection again
    // The inserted text keeps the format of what it replaced.
    EXPECT_EQ(m_view->ReadStyled().GetRuns().GetSize(), 1);

    Load("aXa");
    m_view->SetSel(0, 3);
    EXPECT_EQ(m_view->ReplaceAllText(wxS("a"), wxS("aa"), true), 2);
    EXPECT_EQ(Text(), "aaXaa");
    EXPECT_EQ(m_view->ReplaceAllText(wxS(""), wxS("x"), true), 0);
    EXPECT_EQ(Text(), "aaXaa");

    // The old selection is cut to the shorter text; undo takes the whole pass back.
    m_view->SetSel(3, 5);
    EXPECT_EQ(m_view->ReplaceAllText(wxS("a"), wxS(""), true), 4);
    EXPECT_EQ(Text(), "X");
    EXPECT_EQ(Sel(), std::make_pair(1, 1));
    m_view->Undo();
    EXPECT_EQ(Text(), "aaXaa");
}

TEST_F(PaigeViewUi, FindAndReplaceMoveThroughMatches)
{
    Load("one\ttwo one two");
    EXPECT_TRUE(m_view->FindText(wxS("^t"), true, false));
    EXPECT_EQ(Sel(), std::make_pair(3, 4));
    EXPECT_TRUE(m_view->FindText(wxS("ONE"), true, false));
    EXPECT_EQ(Sel(), std::make_pair(8, 11));
    EXPECT_FALSE(m_view->FindText(wxS("ONE"), true, true)); // no match: the selection stays
    EXPECT_EQ(Sel(), std::make_pair(8, 11));
    EXPECT_TRUE(m_view->FindText(wxS("one"), false, false)); // upwards
    EXPECT_EQ(Sel(), std::make_pair(0, 3));

    // Replace changes only a selected match; otherwise it finds the next one.
    m_view->SetSel(4, 7); // "two"
    m_view->ReplaceText(wxS("one"), wxS("1"), true, false);
    EXPECT_EQ(Text(), "one\ttwo one two");
    EXPECT_EQ(Sel(), std::make_pair(8, 11));
    m_view->ReplaceText(wxS("one"), wxS("1"), true, false);
    EXPECT_EQ(Text(), "one\ttwo 1 two");
}

TEST_F(PaigeViewUi, OneFindDialogForAllViews)
{
    Load("text");
    m_view->OpenFindDialog(true);
    wxFindReplaceDialog* find = CPaigeView::GetFindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_FALSE(find->HasFlag(wxFR_REPLACEDIALOG));
    m_view->OpenFindDialog(true);
    EXPECT_EQ(CPaigeView::GetFindDialog(), find);
    m_view->OpenFindDialog(false);
    wxFindReplaceDialog* replace = CPaigeView::GetFindDialog();
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->HasFlag(wxFR_REPLACEDIALOG));
    EXPECT_TRUE(replace->GetData()->GetFindString().empty());
    EXPECT_TRUE(replace->GetData()->GetFlags() & wxFR_DOWN);

    // The dialog's requests reach the view.
    wxFindDialogEvent request(wxEVT_FIND_REPLACE_ALL, replace->GetId());
    request.SetFindString(wxS("t"));
    request.SetReplaceString(wxS("T"));
    request.SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
    request.SetEventObject(replace);
    m_view->ProcessWindowEvent(request);
    EXPECT_EQ(Text(), "TexT");
    wxFindDialogEvent close(wxEVT_FIND_CLOSE, replace->GetId());
    close.SetEventObject(replace);
    m_view->ProcessWindowEvent(close);
    EXPECT_EQ(CPaigeView::GetFindDialog(), nullptr);
}

TEST_F(PaigeViewUi, PrintPreviewShowsTheTextsPagesAndOutlivesTheView)
{
    EXPECT_EQ(m_view->PreviewText(), nullptr); // nothing to print
    std::string text;
    for (int line = 1; line <= 150; ++line)
        text += "Line " + std::to_string(line) + " of a long formatted reference list\r";
    Load(text);
    CCmdUI print(ID_FILE_PRINT_PREVIEW);
    print.DoUpdate(*m_view);
    EXPECT_TRUE(print.m_bEnabled);
    auto* preview = dynamic_cast<wxPreviewFrame*>(m_view->PreviewText());
    ASSERT_TRUE(preview);
    wxTheApp->Yield(true);
    ASSERT_TRUE(preview->GetControlBar()->GetPrintPreview());
    EXPECT_GE(preview->GetControlBar()->GetPrintPreview()->GetMaxPage(), 2); // 150 lines take pages
    // The view goes (its window stays, as the main window does); the preview keeps its own
    // copy of the text and still draws.
    m_view->Destroy();
    wxTheApp->Yield(true);
    preview->GetControlBar()->GetPrintPreview()->SetCurrentPage(2);
    preview->Refresh();
    preview->Update();
    preview->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
} // namespace qx
