// The editor view with a file's bytes: what it shows, what a save writes back, and printing of
// a coloured script.
#include "foundation/editor/edit_view_ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "foundation/editor/edit_commands.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_printout_ui.h"
#include "foundation/editor/script_edit_ctrl_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/foundation/editor_keys.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using namespace std::string_literals;

// Opens a view of the given type in a shown frame. The frame owns the view, so tearing down the
// frame is enough.
template <class View> struct ViewFixture {
    ViewFixture()
    {
        frame =
            new wxFrame(nullptr, wxID_ANY, wxS("Script.vbs"), wxDefaultPosition, wxSize(700, 460));
        view = new View(frame);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(view->CreateEditorWindow());
        frame->Show();
    }
    ~ViewFixture()
    {
        frame->Destroy();
        // Runs the deletion that Destroy only scheduled, so no window is left over for the next
        // test.
        wxTheApp->ProcessIdle();
    }
    CKxEditCtrl* Ctrl() { return view->GetEditorControl(); }
    wxFrame* frame = nullptr;
    View* view = nullptr;
};

TEST(EditView, FilesComeBackAsTheyWereWithTheirLineBreaksAndCodePage)
{
    ViewFixture<CKxEditView> f;
    ASSERT_NE(dynamic_cast<CKxScriptEditCtrl*>(f.Ctrl()), nullptr);
    const std::string files[] = {
        "Sub Main\r\n\tx = 1\r\nEnd Sub\r\n",
        "unix\nlines\n",
        "caf\xe9 na\xefve\r\n", // Windows-1252
        "caf\xc3\xa9\n",        // UTF-8
        "",
    };
    // Storing straight after loading must give the same bytes. The third text is not valid UTF-8
    // and the fourth is, which is how the two can be told apart.
    for (const std::string& bytes : files) {
        f.view->LoadText(bytes);
        EXPECT_FALSE(f.Ctrl()->IsModified());
        EXPECT_EQ(f.view->StoreText(), bytes);
    }
    // An edit keeps the file's line breaks and code page.
    f.view->LoadText("caf\xe9\r\nend\r\n");
    // Inside the control the text is UTF-8 with one-character line breaks, whatever the file used.
    EXPECT_EQ(f.Ctrl()->GetText(), "caf\xc3\xa9\nend\n");
    f.Ctrl()->SetEmptySelection(f.Ctrl()->GetLength());
    test::TypeText(f.Ctrl(), "more\n\xe9");
    EXPECT_TRUE(f.Ctrl()->IsModified());
    // The typed line break is stored as two characters and the typed letter as the single byte E9,
    // matching the rest of the file.
    EXPECT_EQ(f.view->StoreText(), "caf\xe9\r\nend\r\nmore\r\n\xe9");
}

TEST(EditView, AZeroByteShowsTheTextBeforeItReadOnlyAndIsNeverSavedShort)
{
    ScriptedPrompt prompt;
    ViewFixture<CKxEditView> f;
    // The s suffix keeps the whole length. A plain literal would end at the zero byte, and the
    // view would get an ordinary short text.
    f.view->LoadText("first\r\nsec\0ond"s);
    EXPECT_EQ(f.Ctrl()->GetText(), "first\nsec");
    EXPECT_TRUE(f.Ctrl()->GetReadOnly());
    test::TypeText(f.Ctrl(), "x");
    EXPECT_EQ(f.Ctrl()->GetText(), "first\nsec");
    // No value rather than the visible part: writing "first" and "sec" back would lose what
    // follows the zero byte.
    EXPECT_EQ(f.view->StoreText(), std::nullopt);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("zero byte"), std::string::npos);
    // The next file opens writable again.
    f.view->LoadText("plain");
    EXPECT_FALSE(f.Ctrl()->GetReadOnly());
}

TEST(EditView, VBScriptViewColoursAndPrints)
{
    ViewFixture<CKxVBScriptEditView> f;
    f.view->LoadText("' Greets the user\r\n"
                     "Option Explicit\r\n"
                     "Dim name, count\r\n"
                     "name = \"World\"\r\n"
                     "count = &H1F + 12\r\n"
                     "Sub Greet(who)\r\n"
                     "\tIf Len(who) > 0 Then\r\n"
                     "\t\tMsgBox \"Hello, \" & who, vbInformation\r\n"
                     "\tEnd If\r\n"
                     "End Sub\r\n"
                     "Greet name\r\n");
    CKxEditCtrl* ctrl = f.Ctrl();
    EXPECT_EQ(ctrl->GetStyleAt(0), 2) << "comment";
    // The comment line has 17 characters and its line break is one character in the control, so 18
    // is the "O" of Option. Counted in the file's bytes it would be 19.
    EXPECT_EQ(ctrl->GetStyleAt(18), 1) << "keyword";
    auto* script = dynamic_cast<CKxScriptEditCtrl*>(ctrl);
    ASSERT_NE(script, nullptr);
    // The bookmark and the margin mark are there for the screenshot; no check reads them.
    script->SetBookmark(5, true);
    script->ToggleMarginMark(7);
    ctrl->SetFocus();
    test::TakeScreenshot("editor-vbscript");

    // The view prints the text: the control's context menu offers it.
    const std::unique_ptr<wxMenu> menu = ctrl->MakeContextMenu();
    for (unsigned id : {kx_command::kPageSetup, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT})
        EXPECT_NE(menu->FindItem(WxIdOfCommand(id)), nullptr) << id;

    // Printed on letter paper: one page, in colour.
    const std::vector<wxBitmap> pages = RenderEditorPages(*ctrl, 100);
    ASSERT_EQ(pages.size(), 1u);
    const wxImage page = pages[0].ConvertToImage();
    bool blue = false;
    // At 100 dots per inch the half-inch margins are 50 pixels, so the search starts where the
    // text does. It stops at the first clearly blue pixel.
    for (int y = 50; y < 300 && !blue; ++y)
        for (int x = 50; x < 400 && !blue; ++x)
            blue = page.GetBlue(x, y) > 150 && page.GetRed(x, y) < 80 && page.GetGreen(x, y) < 80;
    EXPECT_TRUE(blue) << "keywords print blue";
    // The printed page is saved only when this variable names a folder; a normal run writes no
    // picture here.
    if (const char* shots = std::getenv("QX_SHOT_DIR")) {
        // Saving as PNG needs a registered handler. It is added only if absent, and wxImage then
        // owns it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        page.SaveFile(FileNameToWx(std::string(shots) + "/editor-print.png"), wxBITMAP_TYPE_PNG);
    }
}

} // namespace
} // namespace qx
