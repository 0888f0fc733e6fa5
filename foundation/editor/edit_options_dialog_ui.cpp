/*
 * Lets the user edit a private copy of the editor settings, which reaches the caller only when the
 * dialog ends with OK. Font, colour, bold and italic changes go into that copy at once, while the
 * tab size and the three editing switches are read from their controls on OK. The class list
 * decides which colour class the colour controls show and change. The font is picked in a nested
 * dialog and shown as a sample line.
 */
#include "foundation/editor/edit_options_dialog_ui.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "foundation/editor/edit_options.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

// The order must match the settings' class array, because the list index is used directly as the
// index into it.
const char* const kClassNames[kColourClassCount] = {
    "Text",      "Keywords",  "Comments",  "Strings",      "Numbers",
    "Operators", "Constants", "Functions", "User Words 1", "User Words 2",
};

// Draws one palette entry as a grey-framed rectangle, sized in DPI-independent units so that it
// scales with the window.
wxBitmap Swatch(wxWindow* window, uint32_t colour)
{
    const wxSize size = window->FromDIP(wxSize(40, 14));
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBrush(wxBrush(wxColour(ColourRed(colour), ColourGreen(colour), ColourBlue(colour))));
    dc.SetPen(*wxGREY_PEN);
    dc.DrawRectangle(wxPoint(0, 0), size);
    // The bitmap has to be released from the drawing context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

int ScreenDpi(wxWindow* window)
{
    return window->GetDPI().y > 0 ? window->GetDPI().y : 96;
}

// The font chooser: fixed-pitch faces and a point size, no style.
class FixedFontDialog : public wxDialog {
public:
    FixedFontDialog(wxWindow* parent, const std::string& face, int points)
        : wxDialog(parent, wxID_ANY, wxS("Font"))
    {
        // The second argument limits the list to fixed-pitch faces.
        wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
        faces.Sort();
        m_faces =
            new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(220, 200)), faces);
        const int found = m_faces->FindString(Utf8ToWx(face));
        // When the current face is not in the list the first one is selected, and with no faces at
        // all nothing is.
        m_faces->SetSelection(found != wxNOT_FOUND ? found : (faces.empty() ? wxNOT_FOUND : 0));
        m_size = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 4, 72, points);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, wxS("&Size:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        row->Add(m_size);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, wxS("&Font:")), 0, wxLEFT | wxTOP | wxRIGHT,
                   FromDIP(10));
        sizer->Add(m_faces, 1, wxEXPAND | wxALL, FromDIP(10));
        sizer->Add(row, 0, wxLEFT | wxRIGHT, FromDIP(10));
        sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
        SetSizerAndFit(sizer);
    }
    // Empty when no face is selected, which SetEditorFont takes as keeping the present face.
    std::string GetFace() const { return WxToUtf8(m_faces->GetStringSelection()); }
    int GetPoints() const { return m_size->GetValue(); }

private:
    wxListBox* m_faces;
    wxSpinCtrl* m_size;
};

} // namespace

// Builds the controls from the copied settings, fills the dependent ones by calling the handlers
// directly, and only then binds the events.
CKxEditOptionsDlg::CKxEditOptionsDlg(wxWindow* parent, const KxEditorSettings& settings)
    : wxDialog(parent, wxID_ANY, wxS("Editor Options")), m_settings(settings)
{
    const int gap = FromDIP(6);
    // Font.
    auto* fontBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxS("Font"));
    m_sample = new wxStaticText(fontBox->GetStaticBox(), wxID_ANY, wxEmptyString);
    auto* fontButton = new wxButton(fontBox->GetStaticBox(), wxID_ANY, wxS("&Font..."));
    fontBox->Add(m_sample, 1, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    fontBox->Add(fontButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);

    // Editing.
    auto* editBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Editing"));
    wxWindow* editParent = editBox->GetStaticBox();
    auto* tabRow = new wxBoxSizer(wxHORIZONTAL);
    // A stored size outside the valid range is shown as the default, so the spin control starts
    // with a usable value.
    m_tabSize = new wxSpinCtrl(
        editParent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
        kMaxTabSize, IsValidTabSize(settings.tabSize) ? settings.tabSize : kDefaultTabSize);
    tabRow->Add(new wxStaticText(editParent, wxID_ANY, wxS("&Tab size:")), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    tabRow->Add(m_tabSize);
    m_autoIndent = new wxCheckBox(editParent, wxID_ANY, wxS("&Auto-indent"));
    m_colouring = new wxCheckBox(editParent, wxID_ANY, wxS("&Syntax colouring"));
    m_keywordCase = new wxCheckBox(editParent, wxID_ANY, wxS("&Keyword case correction"));
    m_autoIndent->SetValue(settings.autoIndent);
    m_colouring->SetValue(settings.colouring);
    m_keywordCase->SetValue(settings.keywordCase);
    editBox->Add(tabRow, 0, wxALL, gap);
    for (wxCheckBox* box : {m_autoIndent, m_colouring, m_keywordCase})
        editBox->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // Colours.
    auto* colourBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxS("Colours"));
    wxWindow* colourParent = colourBox->GetStaticBox();
    wxArrayString names;
    for (const char* name : kClassNames)
        names.Add(Utf8ToWx(name));
    m_classes =
        new wxListBox(colourParent, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(150, 236)), names);
    m_colour = new wxBitmapComboBox(colourParent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    FromDIP(wxSize(110, -1)), 0, nullptr, wxCB_READONLY);
    // Entries are appended in palette order, so a combo box index is also a palette index;
    // OnColourSelected and OnClassSelChange depend on this. The entries have no text, only a
    // swatch.
    for (uint32_t colour : EditorPalette())
        m_colour->Append(wxEmptyString, Swatch(this, colour));
    m_bold = new wxCheckBox(colourParent, wxID_ANY, wxS("&Bold"));
    m_italic = new wxCheckBox(colourParent, wxID_ANY, wxS("&Italic"));
    auto* attributes = new wxBoxSizer(wxVERTICAL);
    attributes->Add(new wxStaticText(colourParent, wxID_ANY, wxS("&Colour:")), 0, wxBOTTOM,
                    gap / 2);
    attributes->Add(m_colour, 0, wxBOTTOM, gap);
    attributes->Add(m_bold, 0, wxBOTTOM, gap);
    attributes->Add(m_italic);
    colourBox->Add(m_classes, 1, wxEXPAND | wxALL, gap);
    colourBox->Add(attributes, 0, wxALL, gap);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(fontBox, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(editBox, 1, wxEXPAND);
    columns->Add(left, 1, wxEXPAND | wxRIGHT, gap);
    columns->Add(colourBox, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(columns, 1, wxEXPAND | wxALL, FromDIP(10));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0,
               wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(sizer);

    // Selecting a row from code sends no event, so the handlers are called by hand to give the
    // colour controls and the keyword-case box their first state.
    m_classes->SetSelection(0);
    OnClassSelChange();
    OnColouringClicked();
    UpdateFontSample();

    m_classes->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnClassSelChange(); });
    m_colour->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnColourSelected(); });
    // Stored at once in the selected class, so moving to another class and back keeps the change.
    m_bold->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (KxColorClass* colourClass = SelectedClass())
            colourClass->bold = m_bold->GetValue();
    });
    m_italic->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (KxColorClass* colourClass = SelectedClass())
            colourClass->italic = m_italic->GetValue();
    });
    m_colouring->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnColouringClicked(); });
    fontButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(); });
}

// Points into the dialog's own settings copy, so writing through it changes what GetSettings hands
// out. Null when no row is selected, which callers must check.
KxColorClass* CKxEditOptionsDlg::SelectedClass()
{
    const int index = m_classes->GetSelection();
    if (index < 0 || index >= kColourClassCount)
        return nullptr;
    return &m_settings.classes[static_cast<size_t>(index)];
}

// Loads the selected class into the controls without changing it. A colour outside the palette
// appears as its nearest entry, but the stored value stays exact until the user picks another
// colour.
void CKxEditOptionsDlg::OnClassSelChange()
{
    const KxColorClass* colourClass = SelectedClass();
    if (!colourClass)
        return;
    m_bold->SetValue(colourClass->bold);
    m_italic->SetValue(colourClass->italic);
    m_colour->SetSelection(NearestPaletteIndex(colourClass->colour));
}

void CKxEditOptionsDlg::OnColourSelected()
{
    KxColorClass* colourClass = SelectedClass();
    const int index = m_colour->GetSelection();
    if (colourClass && index >= 0 && index < kEditorPaletteSize)
        colourClass->colour = EditorPalette()[static_cast<size_t>(index)];
}

// Keyword case can be changed only while colouring is on. Disabling the box keeps its tick, so the
// value is still saved on OK and comes back when colouring is switched on again.
void CKxEditOptionsDlg::OnColouringClicked()
{
    m_keywordCase->Enable(m_colouring->GetValue());
}

void CKxEditOptionsDlg::UpdateFontSample()
{
    m_sample->SetLabel(
        Utf8ToWx(FontSampleText(m_settings.face, m_settings.fontHeight, ScreenDpi(this))));
}

// An empty face or a zero height means keep the current one, so either can be changed alone. A
// long face name is cut to the maximum length before it is stored.
void CKxEditOptionsDlg::SetEditorFont(const std::string& face, int height)
{
    if (!face.empty())
        m_settings.face = face.substr(0, kMaxFaceLength);
    if (height != 0)
        m_settings.fontHeight = height;
    UpdateFontSample();
}

// The stored height is negative, so the minus sign gives the chooser a positive size: -13 at 96
// opens as 10. Choosing 12 stores -16. The same resolution serves both conversions.
void CKxEditOptionsDlg::ChooseFont()
{
    const int dpi = ScreenDpi(this);
    FixedFontDialog dialog(this, m_settings.face, -MulDiv(m_settings.fontHeight, 72, dpi));
    if (dialog.ShowModal() == wxID_OK)
        SetEditorFont(dialog.GetFace(), FontHeightOfPoints(dialog.GetPoints(), dpi));
    UpdateFontSample();
}

// Runs when OK is pressed; returning false keeps the dialog open. The tab size is checked before
// anything is stored, so a refused value leaves the other editing switches unwritten as well.
bool CKxEditOptionsDlg::TransferDataFromWindow()
{
    const int tabSize = m_tabSize->GetValue();
    if (!IsValidTabSize(tabSize)) {
        wxMessageBox(
            wxString::Format(wxS("Please enter an integer between 1 and %d."), kMaxTabSize),
            GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        m_tabSize->SetFocus();
        return false;
    }
    m_settings.tabSize = tabSize;
    m_settings.autoIndent = m_autoIndent->GetValue();
    m_settings.colouring = m_colouring->GetValue();
    m_settings.keywordCase = m_keywordCase->GetValue();
    return true;
}

// The caller's settings are assigned only after OK; Cancel discards the dialog's copy, including
// class and font changes already made in it.
bool RunEditOptionsDialog(wxWindow* parent, KxEditorSettings& settings)
{
    CKxEditOptionsDlg dialog(parent, settings);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    settings = dialog.GetSettings();
    return true;
}

} // namespace qx
