// Import Web Page from a database window: the address copied from a browser's address bar is
// fetched (from a server on the loopback interface), and the two-pane window shows the page
// above the new record, whose title and address fields are filled. Clicking a field's label
// copies the page's selection into the field.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/utils.h>

#include "app/web_import/url_frame_ui.h"
#include "app/web_import/url_record.h"
#include "database/db_record_template.h"
#include "database/record.h"
#include "editing/record_edit_frame_ui.h"
#include "exchange/web/browser_link.h"
#include "foundation/browser/dde_transport.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "tests/app/database_window_fixture.h"
#include "tests/exchange/local_http_server.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// The tags, the line break and the entity each leave a trace in the text expected below. The title
// repeats the heading, but only the title goes to the record's title field.
constexpr const char* kPage =
    "<html><head><title>A Study of Pages</title></head><body><h1>A Study of Pages</h1>"
    "<p>By <b>Second, B.</b> &amp; others.<br>Published 2001.</body></html>";

// Runs the import against a local server, with an in-process transport in place of a real browser,
// so the address can come only from the clipboard.
class WebPageImportUi : public test::DatabaseWindowFixture {
protected:
    WebPageImportUi()
        : DatabaseWindowFixture(2, wxSize(1000, 760)),
          server([](const std::string& target) -> test::HttpPage {
              if (target == "/study.html")
                  return {{200, kPage, 0}, "text/html; charset=utf-8", {}};
              // Any other target succeeds with an image, so the import is refused for the type of
              // the page and not for its status.
              return {{200, "GIF89a", 0}, "image/gif", {}};
          }),
          previousTransport(SetDdeTransport(noBrowser.get()))
    {
        InstallRecordEditWindows(*factory);
        InstallWebPageWindows(*factory);
        // The slot holds both ways of making record views: the usual one and the one for web
        // pages.
        RecordWindowsSlot().Install({&RecordEditView::Create, &CreateWebPageViews});
        SetWebPageRecordSource(&webPages);
        ClipboardTextSlot().Install(&ReadClipboardText);
    }
    ~WebPageImportUi() override
    {
        SetWebPageRecordSource(nullptr);
        RecordWindowsSlot().Install(RecordWindowClasses{});
        // Put back here, before noBrowser is destroyed with the other members.
        SetDdeTransport(previousTransport);
        // Emptied so that the copied address can't reach a later test.
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
    }
    void CopyToClipboard(const std::string& text)
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object, so it is not deleted here. Data can be
        // set only between Open and Close.
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
    }
    // Null when the active child is some other window or there is none.
    CURLFrame* WebFrame() { return dynamic_cast<CURLFrame*>(parent->GetActiveChild()); }

    URLRecordSource webPages;
    test::LocalHttpServer server;
    std::unique_ptr<DdeTransport> noBrowser = MakeInProcessDdeTransport();
    // Must stay declared after noBrowser: its initialiser uses noBrowser.get(), and members are
    // built in the order of declaration, not of the initialiser list.
    DdeTransport* previousTransport;
};

TEST_F(WebPageImportUi, TheCopiedAddressOpensTheTwoPaneWindow)
{
    ASSERT_TRUE(doc);
    const std::string address = server.Root() + "study.html";
    // The blanks and the line end around the address must be dropped, as the bare address is
    // expected in field 38.
    CopyToClipboard("  " + address + "\n");
    ASSERT_TRUE(Run(ID_IMPORT_WEB_PAGE));
    wxTheApp->Yield(true);
    CURLFrame* web = WebFrame();
    ASSERT_TRUE(web);
    EXPECT_TRUE(prompt.Shown().empty()) << prompt.Shown().front().text;
    ASSERT_TRUE(web->GetSplitter()->IsSplit());
    CURLTextView* page = web->GetPagePane();
    CURLRecordView* view = web->GetURLRecordView();
    ASSERT_TRUE(page && view);
    EXPECT_EQ(web->GetActiveView(), view);
    // Without a stored height the page takes a third of the window (once it is laid out).
    for (int i = 0; i < 50 && web->GetSplitter()->GetClientSize().y <= 0; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const int whole = web->GetSplitter()->GetClientSize().y;
    // Two pixels of tolerance cover rounding.
    EXPECT_NEAR(web->GetSplitter()->GetSashPosition(), whole / 3, 2) << whole;

    const std::string shown = page->GetTextRange(0, page->GetTextLength());
    // A heading at the start of the body opens with its paragraph break.
    EXPECT_EQ(shown, "\r\rA Study of Pages\r\rBy Second, B. & others.\rPublished 2001.\r");
    auto* record = dynamic_cast<CURLRecord*>(view->GetRecord());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetField(4).GetText(), "A Study of Pages");
    EXPECT_EQ(record->GetField(38).GetText(), address);
    EXPECT_TRUE(record->IsModified());
    EXPECT_FALSE(view->IsNewRecordEntry());
    ASSERT_TRUE(view->GetFieldEditor(4));
    EXPECT_EQ(view->GetFieldEditor(4)->GetTextRange(0, 16), "A Study of Pages");

    // The author already there stays; the selected name follows after "//".
    CPaigeEdit* authors = view->GetFieldEditor(1);
    ASSERT_TRUE(authors);
    authors->SetSel(0, 0);
    // With an empty selection at 0 this inserts the name, as if it had been typed before the copy.
    authors->ReplaceSel("First, A.");
    const int at = static_cast<int>(shown.find("Second, B."));
    // The name is ten characters long. Its offset fits the pane because shown was read from
    // position 0.
    page->SetSel(at, at + 10);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(view->GetFieldLabel(1));
    // Sent straight to the label, so the test needs no real pointer.
    view->GetFieldLabel(1)->ProcessWindowEvent(click);
    EXPECT_EQ(authors->GetTextRange(0, authors->GetTextLength()), "First, A.//Second, B.");
    test::TakeScreenshot("web-page-import");

    // Moves the editors' text into the record; the stored field is checked only after this.
    ASSERT_TRUE(view->UpdateData(true));
    EXPECT_EQ(record->GetField(1).GetText(), "First, A.//Second, B.");
    // A copy of the path, taken now because the record goes away with its window.
    const auto file = record->GetContentFile();
    EXPECT_TRUE(std::filesystem::exists(file));
    web->Close(true); // the save question gets the scripted default
    // wxWidgets destroys a closed frame later, from the event loop, so the page's file is looked
    // for only after this.
    wxTheApp->Yield(true);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(WebPageImportUi, NoPageOrAPageOfAnotherTypeIsReported)
{
    ASSERT_TRUE(doc);
    CopyToClipboard("not an address");
    ASSERT_TRUE(Run(ID_IMPORT_WEB_PAGE));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("unable to find and connect"), std::string::npos);

    prompt.Clear();
    CopyToClipboard(server.Root() + "picture.gif");
    ASSERT_TRUE(Run(ID_IMPORT_WEB_PAGE));
    wxTheApp->Yield(true);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("is not a valid html or text document"),
              std::string::npos);
    // A refused page leaves no web window behind.
    EXPECT_EQ(WebFrame(), nullptr);
}

} // namespace
} // namespace qx
