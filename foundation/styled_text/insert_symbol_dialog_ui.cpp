/*
 * Lets the user pick a character code from a grid and passes it, with face and character set, to a
 * callback. A change of face refills the subset list, which picks a set and ends in
 * UpdateGridFont; that pushes face and set into the grid, so the grid follows the two choice boxes
 * and is never read for them. The selected code lives in the grid alone. The Insert button and a
 * double click both arrive at InsertSelected, which checks the code before it calls the callback.
 */
#include "foundation/styled_text/insert_symbol_dialog_ui.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/styled_text/font_scripts.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/symbol_grid.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/help_page_ui.h"
#include "foundation/window/window_ui.h"

namespace qx {

// The grid of codes 32-255: one cell per code, the selected one highlighted; arrows move,
// a double click inserts.
class SymbolGrid : public wxWindow {
public:
    // wxWANTS_CHARS brings the arrow keys to OnKey; without it the dialog would use them to move
    // the focus between controls.
    SymbolGrid(wxWindow* parent, wxWindowID id, const wxSize& size)
        : wxWindow(parent, id, wxDefaultPosition, size, wxBORDER_SUNKEN | wxWANTS_CHARS)
    {
        // wxAutoBufferedPaintDC in OnPaint requires this background style.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &SymbolGrid::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &SymbolGrid::OnClick, this);
        Bind(wxEVT_LEFT_DCLICK, &SymbolGrid::OnDoubleClick, this);
        Bind(wxEVT_KEY_DOWN, &SymbolGrid::OnKey, this);
        // The highlight colour depends on the focus, so gaining or losing it needs a repaint.
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(), e.Skip(); });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(), e.Skip(); });
    }

    bool AcceptsFocus() const override { return true; }

    // Keeps the selected code, so a change of font shows the same cell in the new face. The font
    // height is worked out here from the current client size and not again on a resize: a client
    // height of 192 over 8 rows gives 24 a cell and a font of 22 pixels, with 6 as the floor for a
    // tiny window.
    void SetCharacters(const std::string& face, std::uint8_t charSet)
    {
        m_face = face;
        m_charSet = charSet;
        // Cell height less a little, in the face, normal weight.
        const int height = std::max(GetClientSize().GetHeight() / kSymbolGridRows - 2, 6);
        m_font = wxFont(wxFontInfo(wxSize(0, height)).FaceName(Utf8ToWx(face)));
        Refresh();
    }
    int GetSelectedCode() const { return m_code; }
    void SelectCode(int code)
    {
        // Anything outside the grid's codes, such as the -1 from CodeAt, clears the selection.
        m_code = code >= kSymbolGridFirstCode && code <= 255 ? code : -1;
        Refresh();
    }
    char32_t CharacterOf(int code) const { return SymbolGridCharacter(m_face, m_charSet, code); }

private:
    wxRect CellRect(int row, int column) const
    {
        const wxSize size = GetClientSize();
        const int width = size.GetWidth() / kSymbolGridColumns;
        const int height = size.GetHeight() / kSymbolGridRows;
        return wxRect(column * width, row * height, width, height);
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
        dc.SetFont(m_font);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
        for (int row = 0; row < kSymbolGridRows; ++row) {
            for (int column = 0; column < kSymbolGridColumns; ++column) {
                const wxRect cell = CellRect(row, column);
                const int code = SymbolGridCode(row, column);
                const bool selected = code == m_code;
                dc.SetBrush(selected
                                ? wxBrush(wxSystemSettings::GetColour(
                                      HasFocus() ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNSHADOW))
                                : *wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(cell);
                const char32_t c = CharacterOf(code);
                // An undefined code still gets its frame and highlight, as it can be selected, but
                // no text.
                if (c == 0)
                    continue;
                dc.SetTextForeground(wxSystemSettings::GetColour(
                    selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
                const wxString text(wxUniChar(static_cast<wxUint32>(c)));
                const wxSize extent = dc.GetTextExtent(text);
                dc.DrawText(text, cell.x + (cell.width - extent.x) / 2,
                            cell.y + (cell.height - extent.y) / 2);
            }
        }
    }

    // The inverse of CellRect, with the same rounded-down cell size. The division leaves a strip
    // at the right and bottom that belongs to no cell: at a width of 570 a cell is 20 wide, so x =
    // 565 gives column 28, which is past the last one, and the answer is -1. The minimum of 1
    // avoids dividing by zero in a very small window.
    int CodeAt(const wxPoint& point) const
    {
        const wxSize size = GetClientSize();
        const int column = point.x / std::max(size.GetWidth() / kSymbolGridColumns, 1);
        const int row = point.y / std::max(size.GetHeight() / kSymbolGridRows, 1);
        if (column >= kSymbolGridColumns || row >= kSymbolGridRows)
            return -1;
        return SymbolGridCode(row, column);
    }

    void OnClick(wxMouseEvent& event)
    {
        SetFocus();
        SelectCode(CodeAt(event.GetPosition()));
    }

    void OnDoubleClick(wxMouseEvent& event)
    {
        SelectCode(CodeAt(event.GetPosition()));
        // Posing as the Insert button's event lets the dialog's one handler serve both ways in. A
        // command event travels up to the parent, so the grid needs no pointer to the dialog. A
        // double click outside the cells has cleared the selection by now, and InsertSelected then
        // does nothing.
        wxCommandEvent insert(wxEVT_BUTTON, CInsertSymbolDlg::kInsertId);
        insert.SetEventObject(this);
        ProcessWindowEvent(insert);
    }

    void OnKey(wxKeyEvent& event)
    {
        // With nothing selected the move starts from the first code, so Right selects 33. A move
        // that would leave the range is dropped, not wrapped or clamped: Down from 240 would be
        // 268 and changes nothing.
        int code = m_code < 0 ? kSymbolGridFirstCode : m_code;
        switch (event.GetKeyCode()) {
        case WXK_LEFT:
            code -= 1;
            break;
        case WXK_RIGHT:
            code += 1;
            break;
        case WXK_UP:
            code -= kSymbolGridColumns;
            break;
        case WXK_DOWN:
            code += kSymbolGridColumns;
            break;
        default:
            // Other keys go on to the default handling.
            event.Skip();
            return;
        }
        if (code >= kSymbolGridFirstCode && code <= 255)
            SelectCode(code);
    }

    std::string m_face;
    std::uint8_t m_charSet = 0;
    wxFont m_font;
    int m_code = -1;
};

CInsertSymbolDlg::CInsertSymbolDlg(const LogFont& initial, InsertCallback callback,
                                   wxWindow* parent)
    : wxDialog(parent, kDialogId, _("Insert Symbol")), m_callback(std::move(callback))
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, _("F&ont:")), 0, wxALIGN_CENTER_VERTICAL);
    m_face = new wxChoice(this, kFaceId, wxDefaultPosition, ConvertDialogToPixels(wxSize(120, -1)),
                          0, nullptr, wxCB_SORT);
    top->Add(m_face, 0, wxLEFT, 5);
    m_subsetLabel = new wxStaticText(this, kSubsetLabelId, _("S&ubset:"));
    top->Add(m_subsetLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 15);
    m_subset =
        new wxChoice(this, kSubsetId, wxDefaultPosition, ConvertDialogToPixels(wxSize(135, -1)));
    top->Add(m_subset, 0, wxLEFT, 5);

    m_grid = new SymbolGrid(this, kGridId, ConvertDialogToPixels(wxSize(339, 96)));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_insert = new wxButton(this, kInsertId, _("&Insert"));
    m_close = new wxButton(this, wxID_CANCEL, _("Close"));
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    help->Enable(CanShowHelpPages());
    help->Bind(wxEVT_BUTTON,
               [this](wxCommandEvent&) { ShowHelpPage(this, "recordwindow.html#symbol"); });
    buttons->Add(m_insert);
    buttons->Add(m_close, 0, wxLEFT, 5);
    buttons->Add(help, 0, wxLEFT, 5);
    m_insert->SetDefault();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxALL, 7);
    sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 7);
    sizer->Add(buttons, 0, wxALL, 7);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);

    // The presets come after the controls are made and laid out, because FillSubsets ends in the
    // grid, whose font height is taken from its client size.
    FillComboWithScreenFonts(*m_face);
    std::string face;
    GetPlainFace(face, initial.lfFaceName);
    SelectFace(face);
    FillSubsets(face, initial.lfCharSet);

    // Setting a selection in code sends no choice event, which is why the constructor calls
    // FillSubsets itself. Here 1 stands for no particular set: unless the list holds a set 1, its
    // first entry stays chosen.
    m_face->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillSubsets(GetSelectedFace(), 1); });
    m_subset->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateGridFont(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { InsertSelected(); }, kInsertId);
    m_grid->SetFocus();
}

void CInsertSymbolDlg::SelectFace(const std::string& face)
{
    const wxString name = Utf8ToWx(face);
    int index = m_face->FindString(name);
    // The list is sorted, so the new entry's place is known only from what Append returns. An
    // empty face that is not listed leaves the index at wxNOT_FOUND, which deselects.
    if (index == wxNOT_FOUND && !face.empty())
        index = m_face->Append(name); // a face the screen lacks still shows (substituted)
    m_face->SetSelection(index);
}

std::string CInsertSymbolDlg::GetSelectedFace() const
{
    const int index = m_face->GetSelection();
    return index == wxNOT_FOUND ? std::string() : WxToUtf8(m_face->GetString(index));
}

void CInsertSymbolDlg::FillSubsets(const std::string& face, std::uint8_t charSet)
{
    m_subset->Clear();
    for (const SymbolSubset& subset : SymbolSubsetsForFace(face)) {
        // The set number itself is stored in the client data pointer, so there is nothing to free
        // and the pointer must never be followed. SelectSubset and GetSelectedCharset cast it
        // back.
        m_subset->Append(Utf8ToWx(subset.name),
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(subset.charSet)));
    }
    const bool several = m_subset->GetCount() >= 2;
    m_subset->Show(several);
    m_subsetLabel->Show(several);
    // The first entry is the fallback when SelectSubset does not find the set. A hidden list keeps
    // its selection, so a face with a single subset still yields that set.
    m_subset->SetSelection(0);
    SelectSubset(charSet);
    Layout();
}

bool CInsertSymbolDlg::SelectSubset(std::uint8_t charSet)
{
    for (unsigned i = 0; i < m_subset->GetCount(); ++i) {
        if (reinterpret_cast<std::uintptr_t>(m_subset->GetClientData(i)) == charSet) {
            m_subset->SetSelection(static_cast<int>(i));
            UpdateGridFont();
            return true;
        }
    }
    // The grid is refreshed even when the set is not listed, since the face may have changed.
    UpdateGridFont();
    return false;
}

std::uint8_t CInsertSymbolDlg::GetSelectedCharset() const
{
    const int index = m_subset->GetSelection();
    if (index == wxNOT_FOUND)
        return 1;
    return static_cast<std::uint8_t>(
        reinterpret_cast<std::uintptr_t>(m_subset->GetClientData(static_cast<unsigned>(index))));
}

void CInsertSymbolDlg::UpdateGridFont()
{
    std::uint8_t charSet = GetSelectedCharset();
    // Set 1, which is also the answer when no subset is selected, is drawn as set 0.
    if (charSet == 1)
        charSet = 0;
    m_grid->SetCharacters(GetSelectedFace(), charSet);
}

bool CInsertSymbolDlg::IsSubsetShown() const
{
    return m_subset->IsShown();
}

void CInsertSymbolDlg::SelectCode(int code)
{
    m_grid->SelectCode(code);
}

int CInsertSymbolDlg::GetSelectedCode() const
{
    return m_grid->GetSelectedCode();
}

void CInsertSymbolDlg::InsertSelected()
{
    const int code = m_grid->GetSelectedCode();
    if (code < 0)
        return;
    if (m_grid->CharacterOf(code) == 0) {
        wxBell(); // undefined in this set: nothing that could be stored
        return;
    }
    // The code goes out as a single byte, which holds it because the grid admits nothing above
    // 255.
    if (m_callback)
        m_callback(std::string(1, static_cast<char>(code)), GetSelectedFace(),
                   GetSelectedCharset());
    // Enter now closes the dialog.
    m_close->SetFocus();
    m_close->SetDefault();
    SetDefaultItem(m_close);
}

void InsertSymbolCallback(const std::string& character, const std::string& face,
                          std::uint8_t charSet, CPaigeEdit* target)
{
    target->SetSelectionFont(face, charSet, true);
    target->ReplaceSel(character, true);
}

void RunInsertSymbolDialog(CPaigeEdit& target, wxWindow* parent)
{
    LogFont font;
    target.GetSelectionFont(font);
    // The callback keeps a bare pointer to the target; this is enough because ShowModal returns
    // only when the dialog is done, and the dialog ends with this function.
    CPaigeEdit* into = &target;
    CInsertSymbolDlg dialog(
        font,
        [into](const std::string& character, const std::string& face, std::uint8_t charSet) {
            InsertSymbolCallback(character, face, charSet, into);
        },
        parent);
    dialog.ShowModal();
}

} // namespace qx
