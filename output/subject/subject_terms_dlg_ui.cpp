/*
 * Lets the user choose rows of a subject index's key tree and hands the chosen row numbers back to
 * the caller. The list box keeps them in m_selected, repaints what changed and reports through
 * onSelectionChanged, which the dialog passes to its PickList so that the count and the OK button
 * can follow. RunSubjectTermsDialog copies the set out only on OK.
 */
#include "output/subject/subject_terms_dlg_ui.h"

#include <wx/button.h>
#include <wx/settings.h>

#include "foundation/grid/grid_body_ui.h"
#include "output/subject/subject_index.h"

namespace qx {

namespace {

// Packs the colour with red in the high byte: red 255, green 128, blue 0 gives 0xFF8000.
GridColour SystemColour(wxSystemColour which)
{
    const wxColour c = wxSystemSettings::GetColour(which);
    return (GridColour{c.Red()} << 16) | (GridColour{c.Green()} << 8) | c.Blue();
}

} // namespace

// Answers 0 while there is no grid window, so the range checks in ToggleRow and AddRow also keep
// them from using a null window.
int32_t CSubjectTermListBox::RowCount() const
{
    return GridWindow() ? GridWindow()->GetRowCount() : 0;
}

void CSubjectTermListBox::Changed()
{
    if (onSelectionChanged)
        onSelectionChanged();
}

void CSubjectTermListBox::ToggleRow(int32_t row)
{
    if (row < 0 || row >= RowCount())
        return;
    if (m_selected.Contains(row))
        m_selected.Remove(row);
    else
        m_selected.Add(row);
    GridWindow()->RepaintRow(row);
    Changed();
}

void CSubjectTermListBox::AddRow(int32_t row)
{
    if (row < 0 || row >= RowCount())
        return;
    m_selected.Add(row);
    GridWindow()->RepaintRow(row);
    Changed();
}

void CSubjectTermListBox::ClearSelection()
{
    m_selected = RecordSet();
    if (GridWindow())
        GridWindow()->RepaintAll();
    Changed();
}

// Does not call Changed, unlike ClearSelection, so the caller has to notify the pick list.
void CSubjectTermListBox::SelectAll()
{
    m_selected = RecordSet();
    for (int32_t row = 0; row < RowCount(); ++row)
        m_selected.Add(row);
    if (GridWindow())
        GridWindow()->RepaintAll();
}

void CSubjectTermListBox::SetSelectedRows(const RecordSet& rows)
{
    m_selected = rows;
    if (GridWindow())
        GridWindow()->RepaintAll();
}

void CSubjectTermListBox::OnDrawCell(int32_t column, int32_t row, GridNotification& record)
{
    const bool selected = m_selected.Contains(row);
    record.textColour =
        SystemColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
    record.backColour = SystemColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
    CIndexKeyListBox::OnDrawCell(column, row, record);
}

void CSubjectTermListBox::OnCellClick(int32_t row, GridNotification& record)
{
    if (record.button == 1)
        ToggleRow(row);
}

// The character arrives in record.flags. Space goes through AddRow, not ToggleRow, so pressing it
// on a chosen row does not clear that row.
void CSubjectTermListBox::OnGridChar(int32_t row, GridNotification& record)
{
    if (record.flags == ' ')
        AddRow(GridWindow() ? GridWindow()->GetCurrentRow() : row);
    else
        CIndexKeyListBox::OnGridChar(row, record);
}

CSubjectTermsDlg::CSubjectTermsDlg(SubjectIndex& index, const RecordSet& selected, wxWindow* parent)
    : wxDialog(parent, kDialogId, wxS("Subject Terms"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxSize listSize = ConvertDialogToPixels(wxSize(200, 130));
    GridListWindow* window =
        m_list.CreateListWindow(wxVSCROLL | wxBORDER_SUNKEN, this, 0, 0, listSize.x, listSize.y);
    window->SetId(kListId);
    m_list.Bind(window, &index.GetTree(), true);
    m_list.SetSelectedRows(selected);
    // The last callback uses m_ok, which is null until LayOutPickDialog returns, so
    // m_pick->Changed() must stay below that call. It is needed there because SetSelectedRows
    // preset the rows without notifying.
    m_pick = std::make_unique<PickList>(
        this, window, wxS("&Selected Terms:"), "%d Term(s) Selected",
        PickList::Calls{[this] { return static_cast<int>(m_list.GetSelectedCount()); },
                        [this](bool select) { PickAll(select); },
                        [this] { m_ok->Enable(m_list.GetSelectedCount() > 0); }});
    m_ok = LayOutPickDialog(*this, m_pick->ListSizer(), *m_pick);
    m_list.onSelectionChanged = [this] { m_pick->Changed(); };
    m_list.LayoutChildren();
    m_pick->Changed();
}

void CSubjectTermsDlg::PickAll(bool select)
{
    if (select)
        m_list.SelectAll();
    else
        m_list.ClearSelection();
}

// Calls m_pick->Changed() itself because selecting all rows sends no notification.
void CSubjectTermsDlg::SelectAllTerms(bool select)
{
    PickAll(select);
    m_pick->Changed();
}

bool RunSubjectTermsDialog(wxWindow* parent, SubjectIndex& index, RecordSet& selected)
{
    CSubjectTermsDlg dialog(index, selected, parent);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    selected = dialog.GetSelectedRows();
    return true;
}

} // namespace qx
