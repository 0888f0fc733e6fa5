// Print preview of a generated stream, the embedded property sheet and the panel frame.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "foundation/text/text_edge_ui.h"
#include "foundation/views/pane_splitter_ui.h"
#include "foundation/views/property_sheet_view_ui.h"
#include "foundation/views/stream_print_view_ui.h"
#include "foundation/views/sub_frame_ui.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Two entries a page; each page shows its number and a frame one inch inside the paper.
struct NumberedPageSink : PrintPageSink {
    void BeginPrinting(wxDC&) override { ++begins; }
    void SetMeasuringDC(wxDC* dc) override { measuring = dc; }
    // The view has to hand over a measuring device before it starts pagination, since a real sink
    // needs one to lay text out.
    void BeginPagination() override { EXPECT_TRUE(measuring) << "pagination without a device"; }
    int GetPageCount() const override { return (entries + 1) / 2; }
    bool IsComplete() const override { return complete; }
    void PrintPage(wxDC& dc, int page) override
    {
        // Records the pages in the order they are drawn, so the test can wait until the last one
        // drawn is the page it asked for.
        printed.push_back(page);
        wxSize mm = dc.GetSizeMM();
        const int width = 8 * CStreamPrintView::kUnitsPerInch, height = 10 * 1440;
        dc.SetPen(wxPen(*wxBLACK, 15));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The last two arguments are a size, not a corner: starting at 1440, a height of 9 * 1440
        // puts the lower edge at 10 * 1440.
        dc.DrawRectangle(1440, 1440, width - 1440, height - 1440);
        dc.SetFont(wxFontInfo(wxSize(0, 360)).Family(wxFONTFAMILY_ROMAN));
        dc.DrawText(wxString::Format(wxS("Page %d"), page), 2 * 1440, 2 * 1440);
        dc.SetFont(wxFontInfo(wxSize(0, 240)).Family(wxFONTFAMILY_ROMAN));
        // Entries are numbered through the whole output: page 30 shows 2 * 29 + 1 = 59 and then
        // 60.
        for (int line = 0; line < 2; ++line)
            dc.DrawText(wxString::Format(wxS("Entry %d"), 2 * (page - 1) + line + 1), 2 * 1440,
                        3 * 1440 + line * 480);
        (void)mm;
    }
    void EndPrinting() override { ++ends; }

    wxDC* measuring = nullptr;
    int entries = 0;
    bool complete = false;
    int begins = 0, ends = 0;
    std::vector<int> printed;
};

struct GeneratedStream : EntryStream {
    GeneratedStream(NumberedPageSink& sink, int total) : sink(sink), total(total) {}
    bool Begin() override { return true; }
    bool WriteNext() override
    {
        if (sink.entries == total)
            return false;
        // The sink is marked complete in the same call that writes the last entry, so the last
        // page is known without another call.
        if (++sink.entries == total)
            sink.complete = true;
        return true;
    }
    // Counted through a pointer because the stream is gone by the time the test reads the count.
    // The pointer has to be set before the stream ends.
    void End() override { ++*ended; }
    NumberedPageSink& sink;
    int total;
    int* ended = nullptr;
};

TEST(StreamPrintViewUi, PreviewOfAThirtyPageStreamEndsOnPageThirty)
{
    wxFrame owner(nullptr, wxID_ANY, wxS("Quillex 5"));
    owner.Show();
    auto* view = new CStreamPrintView(std::make_unique<NumberedPageSink>());
    // The view owns the sink, so this reference is valid only until the view is deleted.
    auto& sink = static_cast<NumberedPageSink&>(view->GetSink());
    int ended = 0;
    // 60 entries at two a page make the 30 pages expected below.
    auto stream = std::make_unique<GeneratedStream>(sink, 60);
    stream->ended = &ended;
    view->SetStream(std::move(stream));

    wxPreviewFrame* frame = ShowStreamPreview(view, nullptr, &owner, wxS("Print Preview"));
    wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
    ASSERT_TRUE(preview->IsOk());
    wxTheApp->Yield(true);
    EXPECT_TRUE(view->HasPage(1));
    EXPECT_EQ(preview->GetMaxPage(), 30) << "the preview offers the stream's own last page";

    // The user presses the last-page button.
    wxCommandEvent last(wxEVT_BUTTON, wxID_PREVIEW_LAST);
    frame->GetControlBar()->GetEventHandler()->ProcessEvent(last);
    // The page may be painted some time after the button event, so events are pumped until page 30
    // is drawn, for about a second at most. The test for empty comes first because back() needs an
    // element.
    for (int i = 0; i < 100 && (sink.printed.empty() || sink.printed.back() != 30); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(preview->GetCurrentPage(), 30);
    ASSERT_FALSE(sink.printed.empty());
    EXPECT_EQ(sink.printed.back(), 30);
    EXPECT_TRUE(view->HasPage(30));
    EXPECT_FALSE(view->HasPage(31));
    EXPECT_EQ(view->GetMaxPage(), 30);
    EXPECT_FALSE(view->HasFailed());
    // However many pages were painted, printing is begun once. This has to be read before the
    // frame closes and takes the sink with it.
    EXPECT_EQ(sink.begins, 1);
    test::TakeScreenshot("print_preview");

    frame->Close(true); // the frame deletes the view, which ends the stream and the sink
    // Top-level windows are deleted later, from the event loop, so events must run before ended is
    // read. The view and sink may no longer be used here.
    wxTheApp->Yield(true);
    EXPECT_EQ(ended, 1);
}

TEST(PropertySheetViewUi, TheSheetFillsItsParentAndItsPages)
{
    wxFrame frame(nullptr, wxID_ANY, wxS("Output Style"), wxDefaultPosition, wxSize(500, 400));
    auto* body = new wxPanel(&frame);
    auto* sheet = new CPropertySheetView(body);
    const char* titles[] = {"Citations", "Bibliography", "Footnotes"};
    for (const char* title : titles) {
        // A notebook page has to be a child of the notebook itself, not of the sheet.
        auto* page = new wxPanel(sheet->GetNotebook());
        new wxStaticText(page, wxID_ANY, Utf8ToWx(title), wxPoint(10, 10));
        sheet->AddPage(page, Utf8ToWx(title));
    }
    frame.Show();
    wxTheApp->Yield(true);
    EXPECT_EQ(sheet->GetSize(), body->GetClientSize());
    sheet->GetNotebook()->SetSelection(2);
    wxTheApp->Yield(true);
    // A copy of the size, kept as the measure for the larger page after the frame grows.
    const wxSize page = sheet->GetNotebook()->GetPage(2)->GetSize();
    EXPECT_GT(page.GetWidth(), 400);
    EXPECT_GT(page.GetHeight(), 250);
    frame.SetSize(wxSize(640, 480));
    // The new size may arrive through later events, so this waits until the page is wider than
    // before and gives up after 20 rounds.
    for (int i = 0;
         i < 20 && sheet->GetNotebook()->GetPage(2)->GetSize().GetWidth() <= page.GetWidth(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(sheet->GetSize(), body->GetClientSize());
    EXPECT_GT(sheet->GetNotebook()->GetPage(2)->GetSize().GetWidth(), page.GetWidth());
}

class TermsPanel : public CSubFrame {
public:
    bool CreateViews() override
    {
        bar = new wxToolBar(this, wxID_ANY);
        bar->AddTool(1, wxS("Find"), wxNullBitmap);
        // Tools added to the bar take effect only once it is realized, so this follows AddTool and
        // comes before the bar is placed.
        bar->Realize();
        AddControlBar(bar);
        list = CreateChildView([](wxWindow* parent) { return new wxPanel(parent); }, kFirstPaneId);
        // With fail set, the refusal comes after the bar and pane are built, so Create has to cope
        // with children that already exist.
        return fail ? false : list != nullptr;
    }
    bool fail = false;
    wxToolBar* bar = nullptr;
    wxWindow* list = nullptr;
};

TEST(SubFrameUi, BarsOnTopAndThePaneFillsTheRest)
{
    wxFrame frame(nullptr, wxID_ANY, wxS("Terms"), wxDefaultPosition, wxSize(300, 400));
    auto* panel = new TermsPanel;
    ASSERT_TRUE(panel->Create(&frame, wxID_ANY));
    frame.Show();
    wxTheApp->Yield(true);
    const wxSize client = panel->GetClientSize();
    EXPECT_EQ(panel->bar->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(panel->list->GetPosition().y, panel->bar->GetSize().GetHeight());
    // GetBottom is inclusive, the last row inside the rectangle, hence the - 1.
    EXPECT_EQ(panel->list->GetRect().GetBottom(), client.GetHeight() - 1);
    EXPECT_EQ(panel->list->GetSize().GetWidth(), client.GetWidth());

    frame.Iconize(true);
    wxTheApp->Yield(true);
    const int layouts = panel->LayoutCount();
    wxSizeEvent size(wxSize(10, 10));
    panel->GetEventHandler()->ProcessEvent(size);
    // Iconizing is a request that a window manager may ignore or delay, so the count is compared
    // only if the frame really is minimised.
    if (frame.IsIconized()) {
        EXPECT_EQ(panel->LayoutCount(), layouts) << "a minimised panel is not laid out";
    }

    auto* refused = new TermsPanel;
    // Has to be set before Create, whose result depends on what CreateViews returns.
    refused->fail = true;
    EXPECT_FALSE(refused->Create(&frame, wxID_ANY));
}

} // namespace
} // namespace qx
