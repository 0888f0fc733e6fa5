// The workform editor: CWorkformFrame, the window of a workform document (.qwf), holds a bar
// with the workform's title and "Set Fields..." above a CWorkformView, which shows one row per
// field of the workform's field set: the field's number and built-in name, and an edit box with
// the name the field has in this workform.
//
// Typing marks the document modified at once; the texts reach the document when the view is
// left, before Set Fields and before a save (UpdateData(true)). A save that changed a name tells
// the other windows on the workform. Set Fields runs the Selected Fields dialog on the field set;
// a new set adds and removes rows. The edit commands act on the title or field box that has the
// focus.
//
// InstallWorkformWindows makes the windows of every workform document of this kind.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "foundation/views/extended_scroll_view_ui.h"
#include "platform/docview/mdi_frame_ui.h"

class wxMenu;

namespace qx {

class CWorkformDoc;

class CWorkformFrame : public CMDIChildFrame {
public:
    static constexpr int kTitleEditId = 2358;
    static constexpr int kSetFieldsId = 2132;

    CWorkformFrame(wxAuiMDIParentFrame* parent, const std::string& title);

    wxTextCtrl* GetTitleEdit() const { return m_title; }
    wxButton* GetSetFieldsButton() const { return m_setFields; }
    // Puts the bar above the view the frame's sizer holds (once).
    void PlaceBar();

private:
    wxPanel* m_bar = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxButton* m_setFields = nullptr;
};

class CWorkformView : public CExtendedScrollView {
public:
    static constexpr unsigned kSetFieldsCommand = 2132;

    explicit CWorkformView(wxWindow* parent);
    // The view factory of workform windows.
    static CView* Create(CFrame& frame, CDocument& doc);

    CWorkformDoc* GetWorkformDoc() const;
    // The field's row: null when the field is not in the set.
    wxStaticText* GetFieldLabel(int field) const;
    wxTextCtrl* GetFieldEditor(int field) const;
    wxTextCtrl* GetTitleEdit() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    bool UpdateData(bool saveAndValidate) override;

    // Set Fields...: saves the boxes into the document, then the Selected Fields dialog on a
    // copy of the field set; a different set reaches the document and the rows follow it.
    void SetFields();
    // The view's context menu (edit commands and Properties), each item enabled as its
    // command is now.
    std::unique_ptr<wxMenu> MakeContextMenu();

private:
    struct Row {
        wxStaticText* label = nullptr;
        wxTextCtrl* editor = nullptr;
        bool edited = false; // typed into since it was loaded or saved
    };

    void RegisterCommands();
    CCmdTarget& CommandTarget();
    // The title or field box that has the focus; while a menu is up (the focus nowhere in this
    // window, or on the view itself), the box that had it last; null when the focus is on
    // another control of this window.
    wxTextCtrl* FocusedEdit() const;
    void LoadTitle();
    void LoadRows();
    bool SaveRows();
    // Before the boxes are stored: when the changed ones hold characters their set lacks (they
    // would be stored as "?"), tells the user and answers whether to store them anyway; Cancel
    // puts the caret in the first such box.
    bool ConfirmUnstorableCharacters();
    void ArrangeRows();
    void OnEdited(wxCommandEvent& event);
    void ShowContextMenu(const wxPoint& point);

    std::array<Row, 45> m_rows;
    wxFlexGridSizer* m_grid = nullptr;
    bool m_loading = false;
    mutable wxWeakRef<wxTextCtrl> m_lastEdit;
};

// Windows of workform documents are CWorkformFrames with a CWorkformView.
void InstallWorkformWindows(WxFrameFactory& frames);

} // namespace qx
