// CKxScriptEditCtrl: the editor control with the aids of a script editor: line marks shown in
// a margin at its left (a left click toggles the margin mark, a right click the bookmark;
// commands move between bookmarks), a pop-up member list that offers the names that may follow
// the expression before the caret, and a tip with the signature of the built-in function being
// called.
//
// The names come from CollectMembers, which offers none here: a host that knows its objects
// overrides it. Signatures come from the language formater.
//
// Typing with the list shown: letters and digits select the first entry that begins with the
// word typed so far; Enter accepts the entry (and is not typed); Tab, space, "." and the
// operator and punctuation characters accept it and are typed after it; Escape closes the list;
// Up, Down, Page Up and Page Down move in the list. A "." opens the list for the expression it
// ends; a space or "(" asks for the signature of the function before it, shown until the next
// move of the caret.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/line_markers.h"
#include "foundation/editor/member_list.h"

class wxPopupWindow;

namespace qx {

class CKxMemberListBox;
class CKxTipWnd;

class CKxScriptEditCtrl : public CKxEditCtrl {
public:
    CKxScriptEditCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CKxScriptEditCtrl() override;

    bool Initialize(bool loadSettings) override;

    // --- Line marks (line -1: the caret's line; a line outside the text changes nothing).
    virtual std::uint8_t GetLineMarkers(int line) const { return m_markers.GetLineMarkers(line); }
    virtual void SetLineMarker(int line, std::uint8_t bits, KxMarkerOp operation);
    virtual void ClearLineMarkers(std::uint8_t bits);
    const KxLineMarkers& GetMarkers() const { return m_markers; }
    // A set bit of the mask disables that kind's commands and toggles.
    void SetDisabledMarkerKinds(std::uint32_t mask) { m_markers.SetDisabledKinds(mask); }
    bool IsMarkerKindEnabled(std::uint8_t kind) const
    {
        return m_markers.IsMarkerKindEnabled(kind);
    }
    void ToggleMarginMark(int line);
    void ToggleBookmark(int line);
    void SetBookmark(int line, bool on);
    void ClearMarginMarks();
    void ClearBookmarks();
    // The caret to the next (previous) bookmarked line, wrapping round; nothing without one.
    void GoToBookmark(bool forward);
    void MarkLine(int line) override { SetBookmark(line, true); }

    // --- Member list and tips.
    // Adds the names offered for the expression; none here.
    virtual void CollectMembers(const KxMemberExpression& /*expression*/,
                                std::vector<KxMemberItem>& /*items*/, std::uint32_t /*flags*/)
    {
    }
    // The signature of the expression's word when it has no qualifier; else empty.
    virtual std::string GetMemberTip(const KxMemberExpression& expression);
    // Fills the list (sorted) from CollectMembers.
    void FillMemberList(const KxMemberExpression& expression, std::uint32_t flags);
    // Shows the filled list for the word at `position`, selecting the entry that begins with
    // `preselect`; false (nothing shown) when the list is empty.
    bool ShowMemberList(KxPos position, std::string_view preselect);
    void HideMemberList();
    bool IsMemberListShown() const;
    KxPos GetAnchor() const { return m_anchor; }
    // The identifier that starts at the anchor; empty without a list.
    std::string GetListWord() const { return ListWordAt(Model(), m_anchor); }
    // Replaces the anchor's word by the text (no undo step of its own kind: a program edit).
    void ReplaceAnchorWord(std::string_view text);
    // The selected entry replaces the word; the list closes.
    void AcceptListSelection();
    // The tip of the selected entry.
    void OnListSelChange();
    // Opens the list for the expression at the caret (with a "." taken as typed there when
    // `insertDot`); true when shown for an empty expression.
    bool OpenMemberList(bool insertDot, std::uint32_t flags);
    bool ListAllMembers(std::uint32_t flags);
    bool ListMembers(std::uint32_t flags);
    // The signature of the function before the caret; not immediate: also of calls further back
    // on the line.
    void ShowSignatureTip(bool immediate);
    void HideTip();
    bool IsTipShown() const;

    CKxMemberListBox* GetMemberListBox() const { return m_list; }
    CKxTipWnd* GetTipWindow() const { return m_tip; }
    wxPopupWindow* GetListPopup() const { return m_popup; }

    // KxEditHost.
    void OnTextChanged(bool deleted, KxPos start, KxPos end) override;
    void OnTextReplaced() override;

    void PrepareContextMenu(wxMenu& menu) override;

protected:
    bool HandleKeyDown(wxKeyEvent& event) override;
    bool HandleChar(wxKeyEvent& event) override;
    void OnSelectionChanged() override;

private:
    void RegisterScriptCommands();
    void ShowMarkers();
    void SelectListEntryOfWord();
    // Screen point of a position's character and the line height.
    wxPoint ScreenPointOf(KxPos position);

    KxLineMarkers m_markers;
    wxPopupWindow* m_popup = nullptr;
    CKxMemberListBox* m_list = nullptr;
    CKxTipWnd* m_tip = nullptr;
    KxPos m_anchor = -1;
    bool m_groupByKind = true;
    bool m_tipPending = false;
    KxRange m_lastSelection{-1, -1};
};

} // namespace qx
