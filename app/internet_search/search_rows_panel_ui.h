// SearchRowsPanel: the scrolling grid of search-item controls of an internet search view, one
// row per row of a SearchItemRows: an operator list (none in row 0, where the label "Search
// for :" stands), a field list showing the kind's field choices sorted by label, and a term
// box. The rows object is the model: Push makes the controls from it, Pull writes the
// controls' values back; a control getting the focus becomes the current cell.
#pragma once

#include <functional>
#include <vector>

#include <wx/scrolwin.h>

#include "exchange/internet_search/search_item_rows.h"

class wxChoice;
class wxFlexGridSizer;
class wxTextCtrl;

namespace qx {

class SearchRowsPanel : public wxScrolledWindow {
public:
    SearchRowsPanel(wxWindow* parent, SearchItemRows& rows);

    // Enter in a term box.
    void SetEnterHandler(std::function<void()> handler) { m_onEnter = std::move(handler); }

    // Makes the controls anew from the rows (and the current field choices).
    void Push();
    // The controls' values into the rows.
    void Pull();
    void FocusCurrentCell();

    // The row controls of a row (the operator is null in row 0); null past the rows.
    wxChoice* GetOperatorChoice(int row) const;
    wxChoice* GetFieldChoice(int row) const;
    wxTextCtrl* GetTermBox(int row) const;

private:
    struct RowControls {
        wxChoice* op = nullptr;
        wxChoice* field = nullptr;
        wxTextCtrl* term = nullptr;
    };

    void OnControlFocus(wxFocusEvent& event);

    SearchItemRows& m_rows;
    wxFlexGridSizer* m_sizer = nullptr;
    std::vector<RowControls> m_controls;
    std::vector<int32_t> m_fieldOrder; // field data by position in the sorted field list
    std::function<void()> m_onEnter;
};

} // namespace qx
