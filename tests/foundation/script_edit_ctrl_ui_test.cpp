// The script editor's aids driven from the keyboard: the member list of a host that knows one
// object, the signature tip of the VBScript functions, and line marks that follow the text.
#include "foundation/editor/script_edit_ctrl_ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/popupwin.h>

#include "foundation/editor/edit_commands.h"
#include "foundation/editor/member_popup_ui.h"
#include "foundation/editor/script_formaters.h"
#include "tests/foundation/editor_keys.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// A host whose object "obj" has four members.
class HostEditCtrl : public CKxScriptEditCtrl {
public:
    using CKxScriptEditCtrl::CKxScriptEditCtrl;
    void CollectMembers(const KxMemberExpression& expression, std::vector<KxMemberItem>& items,
                        std::uint32_t) override
    {
        if (expression.qualifier == "obj")
            items = {{"Item", 0x4000}, {"Count", 0x4001}, {"Add", 0x8002}, {"CountAll", 0x4001}};
    }
};

struct ScriptEditCtrlTest : ::testing::Test {
    ScriptEditCtrlTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Script"), wxDefaultPosition, wxSize(640, 420));
        other = new wxTextCtrl(frame, wxID_ANY, wxS(""), wxPoint(0, 380), wxSize(200, 30));
        ctrl = new HostEditCtrl(frame);
        ctrl->SetSize(0, 0, 640, 370);
        ctrl->SetFormater(&vbscript);
        EXPECT_TRUE(ctrl->Initialize(false));
        frame->Show();
        ctrl->SetFocus();
        // The pop-ups are placed in screen coordinates: let the window manager place the frame.
        for (int i = 0; i < 4; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
    }
    ~ScriptEditCtrlTest() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    void Key(int code, int modifiers = 0) { test::SendKey(ctrl, code, modifiers); }
    void Type(std::string_view text) { test::TypeText(ctrl, text); }
    std::string Selected() const
    {
        const KxMemberItem* item = ctrl->GetMemberListBox()->GetSelectedItem();
        return item ? item->text : "";
    }

    CKxVBScriptFormater vbscript;
    wxFrame* frame = nullptr;
    wxTextCtrl* other = nullptr;
    HostEditCtrl* ctrl = nullptr;
};

TEST_F(ScriptEditCtrlTest, DotOpensTheListAndTypingSelectsWithin)
{
    Type("x = obj.");
    ASSERT_TRUE(ctrl->IsMemberListShown());
    EXPECT_EQ(ctrl->GetText(), "x = obj.");
    EXPECT_EQ(ctrl->GetAnchor(), 8);
    EXPECT_EQ(ctrl->GetMemberListBox()->GetItems().front().text, "Count") << "kinds, then names";
    EXPECT_EQ(Selected(), "");
    Type("co");
    EXPECT_EQ(Selected(), "Count");
    Type("unta");
    EXPECT_EQ(Selected(), "CountAll");
    Key(WXK_BACK);
    EXPECT_EQ(Selected(), "Count");
    test::TakeScreenshot("editor-member-list");
    // Enter accepts and types no line break.
    Key(WXK_RETURN);
    EXPECT_FALSE(ctrl->IsMemberListShown());
    EXPECT_EQ(ctrl->GetText(), "x = obj.Count");
}

TEST_F(ScriptEditCtrlTest, PunctuationAcceptsAndIsTypedEscapeCloses)
{
    Type("obj.it,");
    EXPECT_EQ(ctrl->GetText(), "obj.Item,");
    EXPECT_FALSE(ctrl->IsMemberListShown());

    Type(" obj.");
    ASSERT_TRUE(ctrl->IsMemberListShown());
    Key(WXK_DOWN);
    Key(WXK_DOWN);
    EXPECT_EQ(Selected(), "CountAll");
    Key(WXK_UP);
    EXPECT_EQ(Selected(), "Count");
    Key(WXK_ESCAPE);
    EXPECT_FALSE(ctrl->IsMemberListShown());
    EXPECT_EQ(ctrl->GetText(), "obj.Item, obj.");
    // Without the list Up moves the caret.
    Key(WXK_UP);
    EXPECT_EQ(ctrl->GetText(), "obj.Item, obj.");
}

TEST_F(ScriptEditCtrlTest, NoMembersNoListAndFocusElsewhereHidesIt)
{
    Type("y = other.");
    EXPECT_FALSE(ctrl->IsMemberListShown());
    Type("\nobj.");
    ASSERT_TRUE(ctrl->IsMemberListShown());
    // Focus into the list itself keeps it.
    wxFocusEvent toList(wxEVT_KILL_FOCUS, ctrl->GetId());
    toList.SetWindow(ctrl->GetMemberListBox());
    ctrl->ProcessWindowEvent(toList);
    EXPECT_TRUE(ctrl->IsMemberListShown());
    // A click in the list selects without taking the focus.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(30, 3));
    ctrl->GetMemberListBox()->ProcessWindowEvent(click);
    EXPECT_EQ(Selected(), "Count");
    EXPECT_TRUE(ctrl->IsMemberListShown());
    // Focus into another window hides it.
    wxFocusEvent away(wxEVT_KILL_FOCUS, ctrl->GetId());
    away.SetWindow(other);
    ctrl->ProcessWindowEvent(away);
    EXPECT_FALSE(ctrl->IsMemberListShown());
}

TEST_F(ScriptEditCtrlTest, SignatureTipOfBuiltInFunctions)
{
    Type("x = Abs(");
    ASSERT_TRUE(ctrl->IsTipShown());
    EXPECT_EQ(ctrl->GetTipWindow()->GetTipText(), wxS("Function Abs(Number)"));
    test::TakeScreenshot("editor-tip");
    // The next caret move ends a tip the typed character asked for.
    Key(WXK_LEFT);
    ctrl->SetEmptySelection(3);
    wxStyledTextEvent update(wxEVT_STC_UPDATEUI, ctrl->GetId());
    ctrl->ProcessWindowEvent(update);
    EXPECT_FALSE(ctrl->IsTipShown());

    // Parameter Info further back: the caret inside the arguments.
    ctrl->SetText("y = Abs(a + b");
    ctrl->SetEmptySelection(12);
    ctrl->OnCmdMsg(kx_command::kParameterInfo, nullptr);
    EXPECT_TRUE(ctrl->IsTipShown());
    ctrl->HideTip();
    // A qualified name has no tip.
    ctrl->SetText("");
    Type("z = obj.Abs(");
    EXPECT_FALSE(ctrl->IsTipShown());
}

TEST_F(ScriptEditCtrlTest, MarksFollowTypedLinesAndBookmarksCycle)
{
    ctrl->SetText("a\nb\nc\nd\n");
    ctrl->SetEmptySelection(2); // line 1
    ctrl->OnCmdMsg(kx_command::kToggleBookmark, nullptr);
    ctrl->ToggleMarginMark(3);
    EXPECT_EQ(ctrl->GetLineMarkers(1), kx_marker::kBookmark);
    EXPECT_EQ(ctrl->MarkerGet(1), 1 << 0);
    EXPECT_EQ(ctrl->MarkerGet(3), 1 << 1);
    // A line typed above moves both marks down.
    ctrl->SetEmptySelection(0);
    Type("new\n");
    EXPECT_EQ(ctrl->GetLineMarkers(2), kx_marker::kBookmark);
    EXPECT_EQ(ctrl->GetLineMarkers(4), kx_marker::kMarginMark);
    EXPECT_EQ(ctrl->MarkerGet(2), 1 << 0);
    // Undo (the line break, then the word) puts the text back; the marks stay on lines of it.
    Key('Z', wxMOD_CONTROL);
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetText(), "a\nb\nc\nd\n");
    ASSERT_EQ(ctrl->GetMarkers().Markers().size(), 2u);
    for (const KxLineMarker& entry : ctrl->GetMarkers().Markers())
        EXPECT_LT(entry.line, ctrl->GetLineCount());
    ctrl->ClearBookmarks();
    ctrl->ClearMarginMarks();

    ctrl->SetBookmark(0, true);
    ctrl->SetBookmark(3, true);
    ctrl->SetEmptySelection(0);
    ctrl->OnCmdMsg(kx_command::kNextBookmark, nullptr);
    EXPECT_EQ(ctrl->GetCurrentLine(), 3);
    ctrl->OnCmdMsg(kx_command::kNextBookmark, nullptr);
    EXPECT_EQ(ctrl->GetCurrentLine(), 0);
    ctrl->OnCmdMsg(kx_command::kPreviousBookmark, nullptr);
    EXPECT_EQ(ctrl->GetCurrentLine(), 3);

    ctrl->SetDisabledMarkerKinds(kx_marker::kBookmark);
    EXPECT_FALSE(ctrl->IsCommandEnabled(kx_command::kToggleBookmark));
    EXPECT_TRUE(ctrl->IsCommandEnabled(kx_command::kToggleMarginMark));
}

} // namespace
} // namespace qx
