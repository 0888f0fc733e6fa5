/*
 * Adds line marks, a member list and a signature tip to the base edit control. A change to the
 * marks goes to m_markers first, and ShowMarkers then redraws the widget's symbols from it. For
 * the list, the expression at the caret is parsed, its members are collected and sorted, and the
 * pop-up opens at m_anchor, where the word being completed starts; accepting an entry replaces the
 * word from there. Key, character and selection handlers keep the list in step with the typing and
 * close it when the caret leaves that word. Initialize creates the pop-up windows, so the list and
 * tip can open only after it.
 */
#include "foundation/editor/script_edit_ctrl_ui.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "foundation/editor/edit_commands.h"
#include "foundation/editor/member_popup_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/command_menu_ui.h"

namespace qx {

namespace {

// The widget's margin that shows the marks, and its marker numbers.
constexpr int kMarkMargin = 1;
// These are the widget's marker numbers, not the kx_marker flags: a bookmark is flag 0x02 but
// number 0. ShowMarkers translates between the two.
constexpr int kBookmarkSymbol = 0;
constexpr int kMarginMarkSymbol = 1;
constexpr int kIndicatorSymbol = 2;

// Characters that accept the list's entry and are then typed (Enter is accepted but not
// typed; Tab goes through the key handler).
bool ClosesList(wxChar c)
{
    return wxString(wxS(" ().,;+-*/<>=!?'")).Find(c) != wxNOT_FOUND;
}

bool IsWordKey(wxChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

CKxScriptEditCtrl::CKxScriptEditCtrl(wxWindow* parent, wxWindowID id)
    : CKxEditCtrl(parent, id), m_markers(Model())
{
    RegisterScriptCommands();
    // The list stays open when the focus goes to the list or its pop-up; otherwise a click in it
    // could close it before an item is chosen. The event is skipped so that the widget still
    // handles its own loss of focus.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        wxWindow* to = event.GetWindow();
        if (to != this && to != m_list && to != m_popup)
            HideMemberList();
    });
    Bind(wxEVT_STC_MARGINCLICK, [this](wxStyledTextEvent& event) {
        ToggleMarginMark(LineFromPosition(event.GetPosition()));
    });
    Bind(wxEVT_STC_MARGIN_RIGHT_CLICK, [this](wxStyledTextEvent& event) {
        ToggleBookmark(LineFromPosition(event.GetPosition()));
    });
}

// The pointers are null when Initialize has not run. m_list needs no call of its own, because it
// is a child of m_popup and goes with it.
CKxScriptEditCtrl::~CKxScriptEditCtrl()
{
    if (m_tip)
        m_tip->Destroy();
    if (m_popup)
        m_popup->Destroy();
}

bool CKxScriptEditCtrl::Initialize(bool loadSettings)
{
    if (!CKxEditCtrl::Initialize(loadSettings))
        return false;
    // The margin of marks: 21 pixels at the left, the same background as the margins of the
    // program's other windows.
    SetMarginType(kMarkMargin, wxSTC_MARGIN_SYMBOL);
    SetMarginWidth(kMarkMargin, FromDIP(21));
    // One bit for each marker number, here 1 + 2 + 4 = 7. A symbol left out of the mask would not
    // be drawn in this margin.
    SetMarginMask(kMarkMargin,
                  (1 << kBookmarkSymbol) | (1 << kMarginMarkSymbol) | (1 << kIndicatorSymbol));
    // Without this the widget sends no margin clicks, and the toggles bound in the constructor
    // would not run.
    SetMarginSensitive(kMarkMargin, true);
    SetMarginBackground(kMarkMargin, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    MarkerDefine(kBookmarkSymbol, wxSTC_MARK_BOOKMARK, wxColour(0, 0, 128), wxColour(0, 96, 224));
    MarkerDefine(kMarginMarkSymbol, wxSTC_MARK_CIRCLE, wxColour(128, 0, 0), wxColour(224, 0, 0));
    MarkerDefine(kIndicatorSymbol, wxSTC_MARK_SHORTARROW, wxColour(96, 96, 0),
                 wxColour(255, 220, 0));

    m_popup = new wxPopupWindow(this, wxBORDER_NONE);
    // The pop-up is the parent, while the editor is passed along so that a click can hand the
    // focus back to it.
    m_list = new CKxMemberListBox(m_popup, this);
    // Set before the list is first shown, as ShowMemberList derives the row height from this font.
    m_list->SetFont(StyleGetFont(0));
    m_list->onSelect = [this] { OnListSelChange(); };
    m_list->onAccept = [this] { AcceptListSelection(); };
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    m_popup->SetSizer(sizer);
    m_tip = new CKxTipWnd(this);
    return m_popup && m_list && m_tip;
}

// --- Line marks.

void CKxScriptEditCtrl::ShowMarkers()
{
    // The symbols are rebuilt from scratch, because the widget's markers may have moved
    // differently from the entries in m_markers. Other marker numbers are left alone.
    for (int symbol : {kBookmarkSymbol, kMarginMarkSymbol, kIndicatorSymbol})
        MarkerDeleteAll(symbol);
    for (const KxLineMarker& entry : m_markers.Markers()) {
        // The tests are independent: a line with flags 0x03 gets both the bookmark and the margin
        // mark.
        if (entry.flags & kx_marker::kBookmark)
            MarkerAdd(entry.line, kBookmarkSymbol);
        if (entry.flags & kx_marker::kMarginMark)
            MarkerAdd(entry.line, kMarginMarkSymbol);
        if (entry.flags & kx_marker::kIndicator)
            MarkerAdd(entry.line, kIndicatorSymbol);
    }
}

// This and the mark methods below change m_markers and then redraw. Setting a symbol directly in
// the widget would be lost at the next ShowMarkers.
void CKxScriptEditCtrl::SetLineMarker(int line, std::uint8_t bits, KxMarkerOp operation)
{
    m_markers.SetLineMarker(line, bits, operation);
    ShowMarkers();
}

void CKxScriptEditCtrl::ClearLineMarkers(std::uint8_t bits)
{
    m_markers.ClearLineMarkers(bits);
    ShowMarkers();
}

void CKxScriptEditCtrl::ToggleMarginMark(int line)
{
    m_markers.ToggleMarginMark(line);
    ShowMarkers();
}

void CKxScriptEditCtrl::ToggleBookmark(int line)
{
    m_markers.ToggleBookmark(line);
    ShowMarkers();
}

void CKxScriptEditCtrl::SetBookmark(int line, bool on)
{
    m_markers.SetBookmark(line, on);
    ShowMarkers();
}

void CKxScriptEditCtrl::ClearMarginMarks()
{
    m_markers.ClearMarginMarks();
    ShowMarkers();
}

void CKxScriptEditCtrl::ClearBookmarks()
{
    m_markers.ClearBookmarks();
    ShowMarkers();
}

void CKxScriptEditCtrl::GoToBookmark(bool forward)
{
    const int line = m_markers.FindBookmark(forward);
    // A result of -1 means that no other line has a bookmark, and the caret stays where it is.
    if (line >= 0)
        GoToPosition(line, 0);
}

void CKxScriptEditCtrl::OnTextChanged(bool deleted, KxPos start, KxPos end)
{
    // Marks may change lines with a one-character edit too (a line break): always shown again.
    m_markers.OnTextChanged(deleted, start, end);
    ShowMarkers();
}

void CKxScriptEditCtrl::OnTextReplaced()
{
    m_markers.OnTextReplaced();
    ShowMarkers();
}

// --- Member list and tips.

std::string CKxScriptEditCtrl::GetMemberTip(const KxMemberExpression& expression)
{
    // Only unqualified names have a tip here: for "obj.Run" the result is empty, which callers
    // take as nothing to show.
    if (!expression.qualifier.empty() || !GetFormater())
        return {};
    return GetFormater()->GetFunctionSignature(expression.word);
}

void CKxScriptEditCtrl::FillMemberList(const KxMemberExpression& expression, std::uint32_t flags)
{
    std::vector<KxMemberItem> items;
    CollectMembers(expression, items, flags);
    // Stable, so that names differing only in case keep the order in which CollectMembers gave
    // them.
    std::stable_sort(items.begin(), items.end(), [this](const auto& a, const auto& b) {
        return MemberItemLess(a, b, m_groupByKind);
    });
    m_list->SetItems(std::move(items));
}

wxPoint CKxScriptEditCtrl::ScreenPointOf(KxPos position)
{
    return ClientToScreen(PointFromPosition(position));
}

// Expects FillMemberList to have run, and opens nothing when that left the list empty. The
// position becomes the anchor, the start of the text that an accepted entry will replace.
bool CKxScriptEditCtrl::ShowMemberList(KxPos position, std::string_view preselect)
{
    if (!m_list || m_list->GetItems().empty())
        return false;
    m_anchor = position;
    const int itemHeight = std::max(m_list->GetCharHeight() + 2, FromDIP(17));
    const int count = static_cast<int>(m_list->GetItems().size());
    // With rows of 17 pixels, 3 items give 53; 12 items are cut to 10 rows and give 172.
    const int height = MemberListHeight(count, itemHeight);
    const wxPoint point = ScreenPointOf(position);
    const int screenHeight = wxDisplay(this).GetGeometry().GetBottom();
    const KxPopupPlacement placement =
        PlaceMemberList(point.x, point.y, TextHeight(0), height, screenHeight);
    m_popup->SetSize(placement.x, placement.y, FromDIP(kMemberListWidth), height);
    m_popup->Layout();
    // The tip's anchor is set even though no tip may be shown yet; OnListSelChange only supplies
    // the text and relies on this place.
    m_tip->SetAnchor(point.x, placement.tipAnchorY, placement.tipAbove);
    m_popup->Show();
    if (!preselect.empty()) {
        // No match gives -1, which is also the list's value for no selection, and OnListSelChange
        // then returns at once.
        const int entry = FindListEntry(m_list->GetItems(), preselect);
        m_list->SetSelection(entry);
        OnListSelChange();
    }
    return true;
}

// Can be called at any time, also before Initialize or with nothing shown. It drops the items, the
// anchor and the tip together, so no later edit can act on an old anchor.
void CKxScriptEditCtrl::HideMemberList()
{
    if (m_popup && m_popup->IsShown())
        m_popup->Hide();
    if (m_list)
        m_list->SetItems({});
    m_anchor = -1;
    HideTip();
}

bool CKxScriptEditCtrl::IsMemberListShown() const
{
    return m_popup && m_popup->IsShown() && m_anchor >= 0;
}

bool CKxScriptEditCtrl::IsTipShown() const
{
    return m_tip && m_tip->IsShown();
}

void CKxScriptEditCtrl::ReplaceAnchorWord(std::string_view text)
{
    if (m_anchor < 0)
        return;
    // The end comes from the word as it now stands in the text: anchor 10 and "Cou" select 10..13.
    // An empty word makes this a plain insertion.
    const KxPos end = m_anchor + static_cast<KxPos>(GetListWord().size());
    Model().SetSelection(m_anchor, end);
    Gateway().ReplaceSelection(text);
}

void CKxScriptEditCtrl::AcceptListSelection()
{
    if (const KxMemberItem* item = m_list ? m_list->GetSelectedItem() : nullptr) {
        // Copied because the item lies in the list's own vector, which HideMemberList empties; the
        // edit must not depend on it.
        const std::string text = item->text;
        ReplaceAnchorWord(text);
    }
    HideMemberList();
}

void CKxScriptEditCtrl::OnListSelChange()
{
    const KxMemberItem* item = m_list ? m_list->GetSelectedItem() : nullptr;
    if (!item)
        return;
    KxMemberExpression expression;
    KxPos lineStart = 0;
    // The result is not needed: only the qualifier matters here, and the typed word gives way to
    // the selected item's text.
    ParseMemberAtCaret(Model(), GetFormater(), false, -1, expression, lineStart);
    expression.word = item->text;
    const std::string tip = GetMemberTip(expression);
    if (tip.empty())
        HideTip();
    else
        m_tip->SetTipText(Utf8ToWx(tip));
}

bool CKxScriptEditCtrl::OpenMemberList(bool insertDot, std::uint32_t flags)
{
    // Closed first, so that an earlier anchor, selection or tip does not carry over into the new
    // list.
    HideMemberList();
    KxMemberExpression expression;
    KxPos lineStart = 0;
    if (ParseMemberAtCaret(Model(), GetFormater(), insertDot, -1, expression, lineStart)) {
        FillMemberList(expression, flags);
        // wordStart is a column, so the line's start is added: a line starting at 120 and column 4
        // give anchor 124.
        ShowMemberList(lineStart + expression.wordStart, expression.word);
        return false;
    }
    // Without an expression at the caret, an empty one is used for the collection, and the list
    // opens at the selection's start with nothing selected.
    FillMemberList(KxMemberExpression{}, flags);
    return ShowMemberList(Model().GetSelection().start, {});
}

bool CKxScriptEditCtrl::ListAllMembers(std::uint32_t flags)
{
    HideMemberList();
    KxMemberExpression expression;
    KxPos lineStart = 0;
    ParseMemberAtCaret(Model(), GetFormater(), false, -1, expression, lineStart);
    // Worked out before the expression is cleared: the list ignores what is typed, but an accepted
    // entry still replaces the word at the caret. A negative wordStart means there is no such
    // word, and the caret's position is used instead.
    const KxPos start = lineStart + std::max(0, expression.wordStart);
    expression.qualifier.clear();
    expression.word.clear();
    FillMemberList(expression, flags);
    return ShowMemberList(expression.wordStart >= 0 ? start : Model().GetSelection().start, {});
}

bool CKxScriptEditCtrl::ListMembers(std::uint32_t flags)
{
    HideMemberList();
    KxMemberExpression expression;
    KxPos lineStart = 0;
    // Unlike OpenMemberList there is no fallback: without an expression the list just stays
    // closed.
    if (!ParseMemberAtCaret(Model(), GetFormater(), false, -1, expression, lineStart))
        return false;
    FillMemberList(expression, flags);
    return ShowMemberList(lineStart + expression.wordStart, expression.word);
}

// With `immediate` only the expression at the caret is tried. Otherwise the search goes back word
// by word until one has a signature or the start of the line is near.
void CKxScriptEditCtrl::ShowSignatureTip(bool immediate)
{
    KxMemberExpression expression;
    KxPos lineStart = 0;
    std::string tip;
    KxPos tipAt = -1;
    if (ParseMemberAtCaret(Model(), GetFormater(), false, -1, expression, lineStart)) {
        tip = GetMemberTip(expression);
        tipAt = lineStart + expression.wordStart;
    }
    // Further back on the line: the call whose arguments the caret is in.
    while (!immediate && tip.empty() && expression.wordStart > 1) {
        // In "Foo(a, b" with the caret on "b" at column 7, the next parse is asked for column 6
        // and steps back to the end of "a"; from "a" at column 4 it is asked for column 3, the end
        // of "Foo".
        const KxPos before = lineStart + expression.wordStart - 1;
        if (!ParseMemberAtCaret(Model(), GetFormater(), false, before, expression, lineStart))
            break;
        tip = GetMemberTip(expression);
        tipAt = lineStart + expression.wordStart;
    }
    if (tip.empty()) {
        HideTip();
        return;
    }
    const wxPoint point = ScreenPointOf(tipAt);
    // One pixel below the line; PlaceTip moves the tip above if it would reach the bottom of the
    // screen.
    m_tip->SetAnchor(point.x, point.y + TextHeight(0) + 1, false);
    m_tip->SetTipText(Utf8ToWx(tip));
}

void CKxScriptEditCtrl::HideTip()
{
    m_tipPending = false;
    if (m_tip && m_tip->IsShown())
        m_tip->Hide();
}

void CKxScriptEditCtrl::SelectListEntryOfWord()
{
    if (!IsMemberListShown())
        return;
    // An empty word matches nothing, so deleting the whole word clears the selection.
    m_list->SetSelection(FindListEntry(m_list->GetItems(), GetListWord()));
    OnListSelChange();
}

// --- Keys and selection.

bool CKxScriptEditCtrl::HandleKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Combinations with Ctrl or Alt pass the list by and reach the base class; Shift does not
    // count.
    const bool plain = !event.ControlDown() && !event.AltDown();
    if (IsMemberListShown() && plain) {
        const int count = static_cast<int>(m_list->GetItems().size());
        const int page = std::min(count, kMemberListRows);
        int selection = m_list->GetSelection();
        // -2 stands for "no movement key", as -1 is already the list's value for no selection.
        int moved = -2;
        switch (key) {
        case WXK_UP:
            moved = selection <= 0 ? 0 : selection - 1;
            break;
        case WXK_DOWN:
            moved = selection < 0 ? 0 : std::min(count - 1, selection + 1);
            break;
        case WXK_PAGEUP:
            moved = std::max(0, selection - page);
            break;
        case WXK_PAGEDOWN:
            // With 25 items and no selection this moves to min(24, 0 + 10) = 10.
            moved = std::min(count - 1, std::max(0, selection) + page);
            break;
        // The key is used up even when no entry is selected: the list closes and the text stays as
        // it is.
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            // Accepted, and no line break.
            AcceptListSelection();
            m_tipPending = false;
            return true;
        // Leaves the switch without returning, so the base class still gets the Tab after the
        // entry is inserted.
        case WXK_TAB:
            AcceptListSelection();
            break;
        default:
            break;
        }
        if (moved != -2) {
            m_list->SetSelection(moved);
            m_list->ScrollToRow(static_cast<size_t>(std::max(0, moved)));
            OnListSelChange();
            return true;
        }
    }
    if (key == WXK_ESCAPE && plain) {
        HideMemberList();
        return true;
    }
    // The base class goes first, so that after Backspace or Delete the entry is matched against
    // the word as it then stands.
    const bool handled = CKxEditCtrl::HandleKeyDown(event);
    if (key == WXK_BACK || key == WXK_DELETE) {
        m_tipPending = false;
        SelectListEntryOfWord();
    }
    return handled;
}

bool CKxScriptEditCtrl::HandleChar(wxKeyEvent& event)
{
    const wxChar c = event.GetUnicodeKey();
    // Ctrl or Alt alone marks a shortcut, which the base class handles. Both together count as
    // typing, since AltGr characters arrive that way.
    if (c == WXK_NONE || c < 32 || event.ControlDown() != event.AltDown())
        return CKxEditCtrl::HandleChar(event);
    const KxPos caret = Model().GetSelection().start;
    // Accepted before the character is typed: with "Count" selected, "Cou" and then "(" becomes
    // "Count(".
    if (IsMemberListShown() && ClosesList(c))
        AcceptListSelection();
    // Held in a local until the end: were m_tipPending set already, the caret move made by this
    // character would hide the new tip.
    bool pending = false;
    bool openList = false;
    if (c == ' ' || c == '(') {
        // Looked up while the caret still stands right after the name, before the space or bracket
        // is typed.
        ShowSignatureTip(true);
        pending = IsTipShown();
    } else if (c == '.') {
        openList = caret != m_anchor;
    }
    const bool handled = CKxEditCtrl::HandleChar(event);
    // The dot is typed first, so the list opens for the expression it now ends and its entry
    // goes after the dot.
    if (openList)
        OpenMemberList(false, 0);
    // The typed character's own caret move is seen now, before the tip starts waiting for the
    // next one.
    OnSelectionChanged();
    // Done after the typing, so that the word includes the new character: "C" followed by "o"
    // looks for "Co".
    if (IsMemberListShown() && (c == '.' || IsWordKey(c)))
        SelectListEntryOfWord();
    m_tipPending = pending;
    return handled;
}

void CKxScriptEditCtrl::OnSelectionChanged()
{
    const KxRange selection = Model().GetSelection();
    // HandleChar also calls this directly, so the same selection can arrive twice; the second call
    // must not hide a tip that has just begun to wait.
    if (selection == m_lastSelection)
        return;
    m_lastSelection = selection;
    if (IsMemberListShown()) {
        // With anchor 10 and the word "Coun" the list stays open while the selection lies within
        // 10..14; a caret at 9 or 15 closes it.
        const KxPos wordEnd = m_anchor + static_cast<KxPos>(GetListWord().size());
        if (selection.start < m_anchor || selection.end > wordEnd)
            HideMemberList();
    }
    if (m_tipPending)
        HideTip();
}

// --- Commands.

void CKxScriptEditCtrl::RegisterScriptCommands()
{
    using namespace kx_command;
    // -1 stands for the caret's line.
    OnCommand(kToggleMarginMark, [this] { ToggleMarginMark(-1); });
    OnCommand(kClearMarginMarks, [this] { ClearMarginMarks(); });
    OnCommand(kToggleBookmark, [this] { ToggleBookmark(-1); });
    OnCommand(kPreviousBookmark, [this] { GoToBookmark(false); });
    OnCommand(kNextBookmark, [this] { GoToBookmark(true); });
    OnCommand(kClearBookmarks, [this] { ClearBookmarks(); });
    // The state is read at each update, so kinds switched off later are greyed without registering
    // the commands again.
    for (unsigned id : {kToggleMarginMark, kClearMarginMarks})
        OnUpdateCommand(
            id, [this](CCmdUI& ui) { ui.Enable(IsMarkerKindEnabled(kx_marker::kMarginMark)); });
    for (unsigned id : {kToggleBookmark, kPreviousBookmark, kNextBookmark, kClearBookmarks})
        OnUpdateCommand(
            id, [this](CCmdUI& ui) { ui.Enable(IsMarkerKindEnabled(kx_marker::kBookmark)); });
    OnCommand(kParameterInfo, [this] {
        ShowSignatureTip(false);
        // Set last, because ShowSignatureTip clears the flag when it finds no tip. The next change
        // of the selection then hides the tip.
        m_tipPending = true;
    });
    OnCommand(kListAllMembers, [this] { ListAllMembers(0); });
    OnCommand(kListMembers, [this] { ListMembers(0); });
    OnCommand(kCompleteWord, [this] { ListAllMembers(3); });
}

void CKxScriptEditCtrl::PrepareContextMenu(wxMenu& menu)
{
    // The base class goes first, so its items stand above the separator.
    CKxEditCtrl::PrepareContextMenu(menu);
    menu.AppendSeparator();
    AppendCommandItems(menu, *this,
                       {{kx_command::kToggleBookmark, "Toggle &Bookmark"},
                        {kx_command::kNextBookmark, "Ne&xt Bookmark"},
                        {kx_command::kPreviousBookmark, "Pre&vious Bookmark"},
                        {kx_command::kClearBookmarks, "C&lear Bookmarks"},
                        {0, nullptr},
                        {kx_command::kListMembers, "List &Members"},
                        {kx_command::kParameterInfo, "P&arameter Info"},
                        {kx_command::kCompleteWord, "Complete &Word"}});
}

} // namespace qx
