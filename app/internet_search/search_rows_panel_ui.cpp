/*
 * Shows the search rows as child controls and carries values both ways between them and the rows
 * object. Push destroys and remakes the controls, while Pull reads them back by position, so text
 * typed since the last Push is lost unless Pull runs before the next one. Because the field list
 * is sorted by label, m_fieldOrder translates between a list position and the field number a row
 * stores. Focus events keep the model's current cell in step, and FocusCurrentCell goes the other
 * way.
 */
#include "app/internet_search/search_rows_panel_ui.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

// Keeps a reference to `rows`, which must outlive the panel. The grid stays empty until the first
// Push.
SearchRowsPanel::SearchRowsPanel(wxWindow* parent, SearchItemRows& rows)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxTAB_TRAVERSAL),
      m_rows(rows)
{
    // A horizontal rate of 0 leaves vertical scrolling only; the growable third column gives spare
    // width to the term boxes.
    SetScrollRate(0, FromDIP(12));
    m_sizer = new wxFlexGridSizer(3, FromDIP(4), FromDIP(6));
    m_sizer->AddGrowableCol(2, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_sizer, 0, wxEXPAND | wxALL, FromDIP(6));
    SetSizer(outer);
}

wxChoice* SearchRowsPanel::GetOperatorChoice(int row) const
{
    return row >= 0 && row < static_cast<int>(m_controls.size()) ? m_controls[row].op : nullptr;
}

wxChoice* SearchRowsPanel::GetFieldChoice(int row) const
{
    return row >= 0 && row < static_cast<int>(m_controls.size()) ? m_controls[row].field : nullptr;
}

wxTextCtrl* SearchRowsPanel::GetTermBox(int row) const
{
    return row >= 0 && row < static_cast<int>(m_controls.size()) ? m_controls[row].term : nullptr;
}

void SearchRowsPanel::Pull()
{
    // Both bounds are tested because the model may have gained or lost rows since the last Push;
    // only rows present on both sides are written.
    for (int i = 0; i < m_rows.GetRowCount() && i < static_cast<int>(m_controls.size()); ++i) {
        const RowControls& c = m_controls[static_cast<std::size_t>(i)];
        SearchItemRow& row = m_rows.Row(i);
        // Row 0 has no operator list and stores -1.
        row.op = c.op ? c.op->GetSelection() : -1;
        const int field = c.field->GetSelection();
        row.field = field == wxNOT_FOUND ? -1 : m_fieldOrder[static_cast<std::size_t>(field)];
        row.term = WxToUtf8(c.term->GetValue());
    }
}

void SearchRowsPanel::Push()
{
    const auto& choices = m_rows.FieldChoices();
    m_fieldOrder.clear();
    for (const auto& choice : choices)
        m_fieldOrder.push_back(choice.data);
    // Uses a choice's data as its index in `choices`, so each data value must lie within 0 to size
    // - 1.
    const auto labelOf = [&choices](int32_t data) -> const std::string& {
        return choices[static_cast<std::size_t>(data)].label;
    };
    // Labels compare byte by byte, so "Year" sorts before "author".
    std::sort(m_fieldOrder.begin(), m_fieldOrder.end(),
              [&](int32_t a, int32_t b) { return labelOf(a) < labelOf(b); });
    wxArrayString fieldLabels;
    for (int32_t data : m_fieldOrder)
        fieldLabels.Add(Utf8ToWx(labelOf(data)));
    wxArrayString operators;
    for (const auto& name : SearchItemRows::OperatorNames())
        operators.Add(Utf8ToWx(name));

    Freeze();
    // Clear(true) destroys the control windows too, which leaves the pointers in m_controls
    // dangling until the next line drops them.
    m_sizer->Clear(true);
    m_controls.clear();
    for (int i = 0; i < m_rows.GetRowCount(); ++i) {
        const SearchItemRow& row = m_rows.Row(i);
        RowControls c;
        if (i == 0) {
            m_sizer->Add(new wxStaticText(this, wxID_ANY, wxS("Search for :")), 0,
                         wxALIGN_CENTER_VERTICAL);
        } else {
            c.op = new wxChoice(this, SearchItemRows::GetControlId(i, 0), wxDefaultPosition,
                                wxDefaultSize, operators);
            c.op->SetSelection(row.op >= 0 && row.op < 3 ? row.op : wxNOT_FOUND);
            m_sizer->Add(c.op, 0, wxALIGN_CENTER_VERTICAL);
        }
        c.field = new wxChoice(this, SearchItemRows::GetControlId(i, 1), wxDefaultPosition,
                               wxDefaultSize, fieldLabels);
        // A field that is not among the current choices shows as no selection, and a later Pull
        // then stores -1 for it.
        const auto at = std::find(m_fieldOrder.begin(), m_fieldOrder.end(), row.field);
        c.field->SetSelection(
            at == m_fieldOrder.end() ? wxNOT_FOUND : static_cast<int>(at - m_fieldOrder.begin()));
        c.term = new wxTextCtrl(this, SearchItemRows::GetControlId(i, 2), Utf8ToWx(row.term),
                                wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
        m_sizer->Add(c.field, 0, wxALIGN_CENTER_VERTICAL);
        m_sizer->Add(c.term, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        for (wxWindow* control : {static_cast<wxWindow*>(c.op), static_cast<wxWindow*>(c.field),
                                  static_cast<wxWindow*>(c.term)})
            if (control)
                control->Bind(wxEVT_SET_FOCUS, &SearchRowsPanel::OnControlFocus, this);
        // m_onEnter is read when Enter is pressed, so a handler set after Push still works.
        c.term->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
            if (m_onEnter)
                m_onEnter();
        });
        m_controls.push_back(c);
    }
    // Recomputes the scrolled area, so the scroll bar matches the new number of rows.
    FitInside();
    Layout();
    Thaw();
}

void SearchRowsPanel::FocusCurrentCell()
{
    const SearchCell cell = m_rows.GetCurrentCell();
    wxWindow* control = cell.column == 0   ? static_cast<wxWindow*>(GetOperatorChoice(cell.row))
                        : cell.column == 1 ? static_cast<wxWindow*>(GetFieldChoice(cell.row))
                                           : static_cast<wxWindow*>(GetTermBox(cell.row));
    // Column 0 of row 0 has no control; the focus then stays where it is.
    if (control)
        control->SetFocus();
}

void SearchRowsPanel::OnControlFocus(wxFocusEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return;
    m_rows.SetCurrentCell(SearchItemRows::GetCellFromId(window->GetId()));
    // Selecting waits until the focus change is over, since a click would otherwise place the
    // caret and undo the selection.
    if (auto* term = dynamic_cast<wxTextCtrl*>(window))
        term->CallAfter([term] { term->SelectAll(); });
}

} // namespace qx
