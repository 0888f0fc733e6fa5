/*
 * Carries font settings from an editor's selection through a modal page and back.
 * ReadSelectionFont fills a FontSheetData, RunFontPage shows the page over it and writes to it
 * only after OK, and ApplySelectionFont turns the result into changes to the selection. Meanwhile
 * the controls hold the edits: SavePage checks the two sizes and Read takes the values out. The
 * position is kept both as a number and in the choices, and the number is the one that is applied.
 */
#include "styles/editor/font_page_ui.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <optional>

#include "database/pages/database_sheets_ui.h"
#include "foundation/format_run.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/window_ui.h"
#include "platform/prompt.h"
#include "resources/strings_style_editor.h"

namespace qx {

namespace {

// The message below spells out this limit, and the length test in ParsePointSize counts on its
// four digits; change them together.
constexpr int kMaxPointSize = 1638;
constexpr char kSizeRangeMessage[] = "Please enter an integer between 1 and 1638.";

// The size typed: 0 for an empty text when that is allowed, none when it is no size.
std::optional<int> ParsePointSize(const wxString& typed, bool allowEmpty)
{
    wxString text = typed;
    text.Trim(true).Trim(false);
    if (text.empty())
        return allowEmpty ? std::optional<int>(0) : std::nullopt;
    long value = 0;
    // " 12 " gives 12, while "0", "1639" and "12.5" are refused, the last because ToLong wants the
    // whole text to be a number. The length test also refuses "00012".
    if (text.length() > 4 || !text.ToLong(&value) || value < 1 || value > kMaxPointSize)
        return std::nullopt;
    return static_cast<int>(value);
}

wxSizer* FontRow(wxWindow* page, const char* faceLabel, wxComboBox* face, const char* sizeLabel,
                 wxComboBox* size)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, Utf8ToWx(faceLabel)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // Only the face takes up spare width (proportion 1); the size keeps its own.
    row->Add(face, 1, wxRIGHT, 12);
    row->Add(new wxStaticText(page, wxID_ANY, Utf8ToWx(sizeLabel)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(size, 0);
    return row;
}

wxComboBox* MakeFaceCombo(wxWindow* page, int id, const std::string& face)
{
    auto* combo = new wxComboBox(page, id, wxS(""), wxDefaultPosition, wxSize(200, -1));
    FillComboWithScreenFonts(*combo);
    // The combo is editable, so a face that is not in its list is still shown.
    combo->SetValue(StoredToWx(face));
    return combo;
}

wxComboBox* MakeSizeCombo(wxWindow* page, int id, int points)
{
    auto* combo = new wxComboBox(page, id, wxS(""), wxDefaultPosition, wxSize(70, -1));
    FillComboWithPointSizes(*combo);
    // 0 shows as an empty box, which ParsePointSize turns back into 0 for the selection's size.
    combo->SetValue(points > 0 ? wxString::Format(wxS("%d"), points) : wxString());
    return combo;
}

} // namespace

CFontDlg::CFontDlg(wxWindow* parent, const FontSheetData& values) : CSettingsPage(parent, kDialogId)
{
    auto* selection = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Current Selection"));
    // The controls are children of the static box, not of the page, as wxWidgets advises for a
    // static box sizer.
    wxWindow* box = selection->GetStaticBox();
    m_face = MakeFaceCombo(box, kFaceId, values.face);
    m_size = MakeSizeCombo(box, kSizeId, values.pointSize);
    selection->Add(FontRow(box, "&Font:", m_face, "&Size:", m_size), 0, wxEXPAND | wxALL, 6);

    // The order bold, italic, underline is shared with `states`, the getters and Read; change them
    // together.
    const std::array<std::pair<int, const char*>, 3> styles = {
        {{kBoldId, "&Bold"}, {kItalicId, "&Italic"}, {kUnderlineId, "&Underline"}}};
    const std::array<TriState, 3> states = {values.choices.bold, values.choices.italic,
                                            values.choices.underline};
    auto* checks = new wxBoxSizer(wxVERTICAL);
    for (size_t i = 0; i < styles.size(); ++i) {
        // The user may set the third state too, so a mixed box that was clicked can be returned to
        // mixed.
        m_styles[i] =
            new wxCheckBox(box, styles[i].first, Utf8ToWx(styles[i].second), wxDefaultPosition,
                           wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
        // The number is passed straight through, so TriState must count as wxWidgets does: 0
        // unchecked, 1 checked, 2 undetermined. Read casts back the same way.
        m_styles[i]->Set3StateValue(static_cast<wxCheckBoxState>(static_cast<int>(states[i])));
        checks->Add(m_styles[i], 0, wxBOTTOM, 4);
    }
    // The index is the position's number, so the order matters. wxRB_GROUP on the first button
    // alone joins the three into one group.
    const std::array<std::pair<int, const char*>, 3> positions = {
        {{kNormalId, "Nor&mal"}, {kSuperscriptId, "Su&perscript"}, {kSubscriptId, "Subsc&ript"}}};
    auto* radios = new wxBoxSizer(wxVERTICAL);
    for (size_t i = 0; i < positions.size(); ++i) {
        m_positions[i] =
            new wxRadioButton(box, positions[i].first, Utf8ToWx(positions[i].second),
                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radios->Add(m_positions[i], 0, wxBOTTOM, 4);
    }
    // A position outside 0 to 2 selects no button here instead of indexing past the array.
    if (const int at = values.position; at >= 0 && at < static_cast<int>(m_positions.size()))
        m_positions[static_cast<size_t>(at)]->SetValue(true);
    auto* formats = new wxBoxSizer(wxHORIZONTAL);
    formats->Add(checks, 1, wxRIGHT, 12);
    formats->Add(radios, 1);
    selection->Add(formats, 0, wxEXPAND | wxALL, 6);

    auto* view = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Default for View"));
    box = view->GetStaticBox();
    m_defaultFace = MakeFaceCombo(box, kDefaultFaceId, values.defaultFace);
    m_defaultSize = MakeSizeCombo(box, kDefaultSizeId, values.defaultPointSize);
    view->Add(FontRow(box, "Fo&nt:", m_defaultFace, "Si&ze:", m_defaultSize), 0, wxEXPAND | wxALL,
              6);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(selection, 0, wxEXPAND | wxALL, 12);
    top->Add(view, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
}

wxRadioButton* CFontDlg::GetPositionButton(int position) const
{
    // A position outside 0 to 2 throws std::out_of_range; a negative one becomes a huge index and
    // throws as well.
    return m_positions.at(static_cast<size_t>(position));
}

bool CFontDlg::SavePage()
{
    // Stops at the first bad size, the selection's before the default, so the user sees one
    // message and finds that text selected for retyping. The default size has no "leave as is"
    // value, so it may not be empty.
    for (auto [combo, allowEmpty] : {std::pair{m_size, true}, std::pair{m_defaultSize, false}}) {
        if (!ParsePointSize(combo->GetValue(), allowEmpty)) {
            tell(kSizeRangeMessage, MB_ICONEXCLAMATION);
            combo->SetFocus();
            combo->SelectAll();
            return false;
        }
    }
    return true;
}

void CFontDlg::Read(FontSheetData& values) const
{
    // Face names are at most 31 characters, as fonts are named in stored text.
    values.face = WxToStored(m_face->GetValue()).substr(0, 31);
    // Once SavePage has accepted the page, only an empty box gives 0.
    values.pointSize = ParsePointSize(m_size->GetValue(), true).value_or(0);
    TriState* const states[] = {&values.choices.bold, &values.choices.italic,
                                &values.choices.underline};
    for (size_t i = 0; i < m_styles.size(); ++i)
        *states[i] = static_cast<TriState>(static_cast<int>(m_styles[i]->Get3StateValue()));
    // If no button is on, the position passed in stays.
    for (size_t i = 0; i < m_positions.size(); ++i)
        if (m_positions[i]->GetValue())
            values.position = static_cast<std::int32_t>(i);
    // Keeps the two forms of the position in step; TextPosition must number its values as the
    // buttons are ordered.
    values.choices.position = static_cast<TextPosition>(values.position);
    values.defaultFace = WxToStored(m_defaultFace->GetValue()).substr(0, 31);
    values.defaultPointSize =
        ParsePointSize(m_defaultSize->GetValue(), false).value_or(values.defaultPointSize);
}

bool RunFontPage(wxWindow* parent, FontSheetData& values)
{
    CDatabaseSettingsSheet sheet(parent, IDS_FONT_PROPERTIES);
    sheet.AddSettingsPage<CFontDlg>(values);
    sheet.FinishSheet();
    // Cancel leaves before Read, so `values` is untouched. After OK the page can still be read
    // because the sheet lives until this function returns.
    if (sheet.ShowModal() != wxID_OK)
        return false;
    sheet.FindPage<CFontDlg>()->Read(values);
    return true;
}

void ReadSelectionFont(CPaigeEdit& editor, FontSheetData& values)
{
    PaigeGetFaceName(&editor, values.face);
    // Set to 0 so that a number left in `values` from before is not applied to the selection.
    if (!PaigeGetPointSize(&editor, values.pointSize))
        values.pointSize = 0;
    std::uint32_t bits = 0;
    std::uint32_t uniform = 0;
    PaigeGetStyleBits(&editor, bits, uniform);
    values.choices.bold = StyleBitState(EngineStyle::kBold, bits, uniform);
    values.choices.italic = StyleBitState(EngineStyle::kItalic, bits, uniform);
    values.choices.underline = StyleBitState(EngineStyle::kUnderline, bits, uniform);
    // Only the number is set here, not choices.position; ApplySelectionFont takes the position
    // from the number.
    values.position = static_cast<std::int32_t>(TextPositionOf(bits, uniform));
}

void ApplySelectionFont(CPaigeEdit& editor, const FontSheetData& values)
{
    if (!values.face.empty())
        editor.SetSelectionFont(values.face, FormatRun::kDefaultCharset, false);
    if (values.pointSize > 0)
        editor.SetSelectionPointSize(values.pointSize, false);
    std::uint32_t bits = 0;
    std::uint32_t uniform = 0;
    // Asked after the face and size are applied, so the request is worked out from the selection
    // as it is now, not as it was when the page opened.
    PaigeGetStyleBits(&editor, bits, uniform);
    FontSheetChoices choices = values.choices;
    // Overrides whatever choices.position holds, in a copy because `values` is const.
    choices.position = static_cast<TextPosition>(values.position);
    const StyleChange request = FontSheetStyleRequest(choices, bits, uniform);
    // An empty mask means no format is to change, so the control is not called.
    if (request.mask != 0)
        PaigeSetStyleBits(&editor, request.values, request.mask, nullptr, true);
}

} // namespace qx
