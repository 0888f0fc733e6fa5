// The editor control driven as a user drives it: keys typed, commands from its context menu,
// its settings applied, its text printed.
#include "foundation/editor/edit_ctrl_ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <fstream>

#include "foundation/editor/edit_commands.h"
#include "foundation/editor/edit_printout_ui.h"
#include "foundation/editor/generic_formater.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/command_ids.h"
#include "tests/foundation/editor_keys.h"

namespace qx {
namespace {

// A shown frame with one editor control, new for each test. The frame owns the control as its
// child window, while the formater is a member that the control only points to.
struct EditCtrlTest : ::testing::Test {
    EditCtrlTest()
    {
        // These two settings drive the tests below: the apostrophe is what the Comment command
        // inserts, and DIM is what gets coloured as a keyword.
        language.SetCommentPrefix("'");
        language.AddKeywords("DIM SUB", kx_token::kKeyword);
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Editor"), wxDefaultPosition, wxSize(600, 400));
        ctrl = new CKxEditCtrl(frame);
        ctrl->SetFormater(&language);
        ctrl->Initialize(false);
        frame->Show();
        ctrl->SetFocus();
    }
    // Destroy only schedules a top-level window for deletion; the idle pass carries it out. It has
    // to happen here, while language still exists, because members go after this body.
    ~EditCtrlTest() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    void Key(int code, int modifiers = 0) { test::SendKey(ctrl, code, modifiers); }
    void Type(std::string_view text) { test::TypeText(ctrl, text); }
    bool Enabled(unsigned id) { return ctrl->IsCommandEnabled(id); }

    CKxGenericFormater language;
    wxFrame* frame = nullptr;
    CKxEditCtrl* ctrl = nullptr;
};

TEST_F(EditCtrlTest, TypingIndentsNewLinesAndUndoesInSteps)
{
    // The new line copies the four spaces of the line above, so only "y" is typed on it.
    Type("    dim x\ny");
    EXPECT_EQ(ctrl->GetText(), "    dim x\n    y");
    EXPECT_TRUE(ctrl->IsModified());

    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetText(), "    dim x\n    ");
    // Alt+Backspace undoes one more step and Ctrl+Y redoes it, so the text is back where the first
    // undo left it. Alt+Shift+Backspace then redoes the "y".
    Key(WXK_BACK, wxMOD_ALT);
    Key('Y', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetText(), "    dim x\n    ");
    Key(WXK_BACK, wxMOD_ALT | wxMOD_SHIFT);
    EXPECT_EQ(ctrl->GetText(), "    dim x\n    y");
}

TEST_F(EditCtrlTest, TabShiftsSelectedLinesAndCommentsFollowTheLanguage)
{
    ctrl->SetText("a\nb\nc\n");
    ctrl->SetSelection(0, 6); // ends at the start of the last line: that line stays
    Key(WXK_TAB);
    EXPECT_EQ(ctrl->GetText(), "\ta\n\tb\n\tc\n");
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(ctrl->GetText(), "a\nb\nc\n");
    // Characters 0 to 3 cover "a", the line break and "b", so two lines get the prefix and "c"
    // stays as it is.
    ctrl->SetSelection(0, 3);
    ctrl->OnCmdMsg(kx_command::kComment, nullptr);
    EXPECT_EQ(ctrl->GetText(), "'a\n'b\nc\n");
    ctrl->OnCmdMsg(kx_command::kUncomment, nullptr);
    EXPECT_EQ(ctrl->GetText(), "a\nb\nc\n");

    // Without a selection Tab types a tab; Ctrl+Delete deletes one character, not a word.
    ctrl->SetEmptySelection(0);
    Key(WXK_TAB);
    EXPECT_EQ(ctrl->GetText(), "\ta\nb\nc\n");
    ctrl->SetText("word next");
    ctrl->SetEmptySelection(0);
    Key(WXK_DELETE, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetText(), "ord next");
    // Position 4 is just after the space. Ctrl+Backspace takes that space alone and leaves "ord"
    // standing.
    ctrl->SetEmptySelection(4);
    Key(WXK_BACK, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetText(), "ordnext");
}

TEST_F(EditCtrlTest, ContextMenuEnablesWhatApplies)
{
    using namespace kx_command;
    // Text set by the program leaves nothing to undo, and with no selection there is nothing to
    // cut, copy, indent or comment.
    ctrl->SetText("one\ntwo");
    for (unsigned id : {kUndo, kRedo, kCut, kCopy, kIndent, kComment})
        EXPECT_FALSE(Enabled(id)) << id;
    for (unsigned id : {kOptions})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(0xE000)) << "an id nobody handles is greyed";

    ctrl->SetSelection(0, 5);
    for (unsigned id : {kCut, kCopy, kIndent, kOutdent, kComment, kUncomment})
        EXPECT_TRUE(Enabled(id)) << id;
    // Typing replaces the five selected characters. That gives Undo something to do and leaves no
    // selection, which is why Cut is greyed in the menu built next.
    Type("x");
    EXPECT_TRUE(Enabled(kUndo));

    std::unique_ptr<wxMenu> menu = ctrl->MakeContextMenu();
    wxMenuItem* cut = menu->FindItem(WxIdOfCommand(kCut));
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(cut->IsEnabled());
    EXPECT_TRUE(menu->FindItem(WxIdOfCommand(kUndo))->IsEnabled());
}

TEST_F(EditCtrlTest, PasteTakesPlainTextWithOneCharacterLineBreaks)
{
    // Another program empties the clipboard, then copies text; the program is in front again
    // each time before Paste is looked at.
    const auto backInFront = [] {
        // The activation event is sent by hand, since the test itself plays the other program and
        // its window never really changes place.
        wxActivateEvent back(wxEVT_ACTIVATE_APP, true);
        wxTheApp->ProcessEvent(back);
    };
    ctrl->SetText("");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    backInFront();
    EXPECT_FALSE(Enabled(kx_command::kPaste));
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(wxS("first\r\nsecond")));
    wxTheClipboard->Close();
    backInFront();
    EXPECT_TRUE(Enabled(kx_command::kPaste));
    Key('V', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetText(), "first\nsecond");
    EXPECT_TRUE(ctrl->IsModified());
}

// Text crosses the toolkit as UTF-8 both ways: a character the process locale cannot hold
// must neither vanish nor turn into '?'.
TEST_F(EditCtrlTest, TextInAnyScriptIsPastedAndTypedUnchanged)
{
    // Czech, Greek and Chinese: no single-byte code page holds them together, so a detour through
    // one would lose characters in at least one round.
    for (const std::string text : {"Příliš žluťoučký kůň", "Ελληνικά κείμενα", "中国古代史研究"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(Utf8ToWx(text)));
        wxTheClipboard->Close();
        ctrl->SetText("");
        Key('V', wxMOD_CONTROL);
        EXPECT_EQ(ctrl->GetText(), text);

        ctrl->SetText("");
        // Sends one character event per code point, as the toolkit does for typed text, so typing
        // is checked apart from the paste above.
        for (const wxUniChar c : Utf8ToWx(text)) {
            wxKeyEvent event(wxEVT_CHAR);
            event.m_uniChar = static_cast<wxChar>(c.GetValue());
            event.SetEventObject(ctrl);
            ctrl->ProcessWindowEvent(event);
        }
        EXPECT_EQ(ctrl->GetText(), text);
    }
}

TEST_F(EditCtrlTest, StatusTextCountsTabsAsTabSizeColumns)
{
    // Position 4 lies between "a" and "b" on the second line. With a tab size of 8 the tab fills
    // columns 1 to 8, "a" is column 9, and the caret stands at column 10.
    ctrl->SetText("x\n\tab");
    ASSERT_TRUE(ctrl->SetTabSize(8));
    // Sizes 0 and 21 are out of range. They are refused and leave the 8 in place.
    EXPECT_FALSE(ctrl->SetTabSize(0));
    EXPECT_FALSE(ctrl->SetTabSize(21));
    EXPECT_EQ(ctrl->GetTabWidth(), 8);
    ctrl->SetEmptySelection(4);
    ctrl->Gateway().SelectionChanged();
    ctrl->SetFocus();
    ctrl->UpdateStatusText();
    // Whether the window really gets the focus depends on the display, so the control's own text
    // is checked only when it does. The gateway's text is checked either way.
    if (ctrl->HasFocus()) {
        EXPECT_EQ(ctrl->GetStatusText(), "Ln 2, Col 10");
    }
    EXPECT_EQ(ctrl->Gateway().StatusText(), "Ln 2, Col 10");
}

TEST_F(EditCtrlTest, SettingsColourTheTextAndTheFontIsKept)
{
    KxEditorSettings settings = ctrl->GetSettings();
    // The class index is also the style number in the control: class 1 colours keywords, so the
    // red, bold and italic set here are read back from style 1.
    settings.classes[1] = {MakeColour(255, 0, 0), true, true};
    ctrl->ApplySettings(settings);
    ctrl->SetText("dim x");
    // "dim" matches the registered DIM whatever its case; "x" at position 4 is plain text, style
    // 0.
    EXPECT_EQ(ctrl->GetStyleAt(0), 1);
    EXPECT_EQ(ctrl->GetStyleAt(4), 0);
    EXPECT_EQ(ctrl->StyleGetForeground(1), wxColour(255, 0, 0));
    EXPECT_TRUE(ctrl->StyleGetBold(1));
    EXPECT_TRUE(ctrl->StyleGetItalic(1));

    // The face name is kept even if no such font is installed. Height 0 gives -13, about 10 points
    // at 96 dots per inch, and an empty face below gives Courier New.
    ctrl->SetTextFont("No Such Face Here", 0);
    EXPECT_EQ(ctrl->GetSettings().face, "No Such Face Here");
    EXPECT_EQ(ctrl->GetSettings().fontHeight, -13);
    ctrl->SetTextFont("", -16);
    EXPECT_EQ(ctrl->GetSettings().face, "Courier New");
}

TEST_F(EditCtrlTest, ReadOnlyRefusesTheUserButTakesTheProgramsText)
{
    ctrl->SetText("log");
    ctrl->SetReadOnly(true);
    ctrl->SetEmptySelection(3);
    Type("x");
    Key(WXK_BACK);
    EXPECT_EQ(ctrl->GetText(), "log");
    // The program's own insert goes through while the control is read-only, and it does not mark
    // the text as modified.
    ctrl->InsertTextAt(" more\n", 3);
    EXPECT_EQ(ctrl->GetText(), "log more\n");
    EXPECT_FALSE(ctrl->IsModified());
    EXPECT_FALSE(Enabled(kx_command::kCut));
}

TEST_F(EditCtrlTest, LongTextIsNeverCut)
{
    std::string text;
    // Stops just past 200000 characters, well above 65535, so a 16-bit length limit would show up
    // as cut text.
    for (int i = 0; text.size() < 200000; ++i)
        text += "line " + std::to_string(i) + "\n";
    ctrl->SetText(text);
    EXPECT_EQ(ctrl->GetText(), text);
}

// Whether any pixel of the rectangle is not white.
bool HasInk(const wxImage& image, const wxRect& rect)
{
    // A pixel counts as ink once one of its channels is below 200, so very light grey still passes
    // as white.
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
            if (image.GetRed(x, y) < 200 || image.GetGreen(x, y) < 200 || image.GetBlue(x, y) < 200)
                return true;
    return false;
}

TEST_F(EditCtrlTest, PrintsPagesInsideTheMargins)
{
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "Line " + std::to_string(i) + "\n";
    ctrl->SetText(text);
    // At 96 dots per inch the half-inch margins are 48 pixels.
    std::vector<wxBitmap> pages = RenderEditorPages(*ctrl, 96);
    ASSERT_GE(pages.size(), 2u);
    const wxImage first = pages[0].ConvertToImage();
    // Text has to start inside the 48-pixel margins. The three strips below are 44 pixels wide,
    // which leaves 4 pixels of slack for glyph edges at the top, left and bottom.
    EXPECT_TRUE(HasInk(first, wxRect(48, 48, 200, 100)));
    EXPECT_FALSE(HasInk(first, wxRect(0, 0, first.GetWidth(), 44)));
    EXPECT_FALSE(HasInk(first, wxRect(0, 0, 44, first.GetHeight())));
    EXPECT_FALSE(HasInk(first, wxRect(0, first.GetHeight() - 44, first.GetWidth(), 44)));

    // Margins are in twips, 1440 to the inch: three of half an inch and one of five inches. Less
    // room per page must give more pages than before.
    ctrl->SetPageMargins({720, 720, 720, 5 * 1440});
    EXPECT_GT(RenderEditorPages(*ctrl, 96).size(), pages.size());
    ctrl->SetText("one line");
    EXPECT_EQ(RenderEditorPages(*ctrl, 96).size(), 1u);
}

} // namespace
} // namespace qx
