#include "output/subject/subject_terms_dlg_ui.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/grid/grid_body_ui.h"
#include "output/subject/subject_index.h"

namespace qx {

namespace {

constexpr const char* kCountFormat = "%ld Term(s) Selected";

GridColour SystemColour(wxSystemColour which)
{
    const wxColour c = wxSystemSettings::GetColour(which);
    return (GridColour{c.Red()} << 16) | (GridColour{c.Green()} << 8) | c.Blue();
}

} // namespace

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

void CSubjectTermListBox::OnGridChar(int32_t row, GridNotification& record)
{
    if (record.flags == ' ')
        AddRow(GridWindow() ? GridWindow()->GetCurrentRow() : row);
    else
        CIndexKeyListBox::OnGridChar(row, record);
}

CSubjectTermsDlg::CSubjectTermsDlg(SubjectIndex& index, const RecordSet& selected, wxWindow* parent)
    : wxDialog(parent, kDialogId, "Subject Terms", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxSize listSize = ConvertDialogToPixels(wxSize(200, 130));
    GridListWindow* window =
        m_list.CreateListWindow(wxVSCROLL | wxBORDER_SUNKEN, this, 0, 0, listSize.x, listSize.y);
    window->SetId(kListId);
    m_list.Bind(window, &index.GetTree(), true);
    m_list.SetSelectedRows(selected);
    m_list.onSelectionChanged = [this] { ShowCount(); };
    m_count = new wxStaticText(this, kCountId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "&Selected Terms:"), 0, wxBOTTOM, 4);
    left->Add(window, 1, wxEXPAND);
    left->Add(m_count, 0, wxEXPAND | wxTOP, 4);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_ok = new wxButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    buttons->Add(m_ok, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_HELP, "&Help"), 0, wxEXPAND | wxBOTTOM, 12);
    auto* all = new wxButton(this, kSelectAllId, "Select &All");
    auto* none = new wxButton(this, kSelectNoneId, "Select &None");
    buttons->Add(all, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(none, 0, wxEXPAND);
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAllTerms(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAllTerms(false); });

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    m_list.LayoutChildren();
    ShowCount();
    CentreOnParent();
}

wxString CSubjectTermsDlg::GetCountText() const
{
    return m_count->GetLabel();
}

void CSubjectTermsDlg::ShowCount()
{
    const long count = m_list.GetSelectedCount();
    m_count->SetLabel(wxString::Format(kCountFormat, count));
    m_ok->Enable(count > 0);
}

void CSubjectTermsDlg::SelectAllTerms(bool select)
{
    if (select)
        m_list.SelectAll();
    else
        m_list.ClearSelection();
    ShowCount();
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
