// CPropertySheetView: a tabbed sheet living as a child window that fills its parent (the body of
// the output style editor windows). The notebook and its pages follow the parent's client size;
// the page a tab change shows is sized at once, and the whole sheet is laid out again after
// the change (and after Apply Now) has been handled.
#pragma once

#include <wx/notebook.h>
#include <wx/panel.h>

namespace qx {

class CPropertySheetView : public wxPanel {
public:
    // The Apply Now command of a sheet.
    static constexpr int kApplyNowId = 12321;

    explicit CPropertySheetView(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CPropertySheetView() override;

    wxNotebook* GetNotebook() const { return m_notebook; }
    // Adds a page (a child of GetNotebook()).
    bool AddPage(wxWindow* page, const wxString& title, bool select = false);
    // Moves the sheet to (0, 0) with its parent's client size and sizes the notebook and every
    // page to it.
    void RecalcLayout();

private:
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnApplyNow(wxCommandEvent& event);
    void OnParentSize(wxSizeEvent& event);

    wxNotebook* m_notebook;
};

} // namespace qx
