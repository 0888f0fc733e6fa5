/*
 * Builds the one-page font dialog over the caller's FontSheetData. The upper half edits the font
 * of the selection, where a size may be left open, and the lower half edits the default font,
 * which needs a size. Each helper adds a control with an exchange function that loads the member
 * when passed false and saves it when passed true. The functions hold references into the data, so
 * it must live as long as the sheet.
 */
#include "output/style_editor/font_properties_sheet_ui.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>

#include <cstdlib>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/window_ui.h"
#include "output/style_editor/form_page_ui.h"

namespace qx {

namespace {

constexpr unsigned kCaption = 5188;

// The box takes typed names as well as listed ones. The name is converted to the stored encoding
// first and then cut, so the limit of 31 counts stored bytes.
wxComboBox* AddFontCombo(FormPage& page, const char* label, std::string& face)
{
    auto* combo = new wxComboBox(&page, wxID_ANY);
    FillComboWithScreenFonts(*combo);
    page.AddCustom(label, combo, [combo, &face](bool save) -> std::optional<std::string> {
        if (save)
            face = WxToStored(combo->GetValue()).substr(0, 31);
        else
            combo->SetValue(StoredToWx(face));
        return std::nullopt;
    });
    return combo;
}

// With allowEmpty, 0 stands for no size: it is shown as an empty box, and an empty box is saved as
// 0. Without it, an empty box is refused.
void AddSizeCombo(FormPage& page, const char* label, int& points, bool allowEmpty)
{
    auto* combo = new wxComboBox(&page, wxID_ANY);
    FillComboWithPointSizes(*combo);
    page.AddCustom(label, combo,
                   [combo, &points, allowEmpty](bool save) -> std::optional<std::string> {
                       if (!save) {
                           combo->SetValue(points > 0 ? wxString::Format("%d", points) : "");
                           return std::nullopt;
                       }
                       const std::string text = WxToUtf8(combo->GetValue());
                       if (text.empty() && allowEmpty) {
                           points = 0;
                           return std::nullopt;
                       }
                       char* end = nullptr;
                       const long value = std::strtol(text.c_str(), &end, 10);
                       // The whole text must be a number: "12pt" stops at the "p" and is refused.
                       // A number too large for long is clamped by strtol and fails the upper
                       // limit.
                       if (text.empty() || *end != '\0' || value < 1 || value > 1638)
                           return "Please enter an integer between 1 and 1638.";
                       points = static_cast<int>(value);
                       return std::nullopt;
                   });
}

// The values are cast straight between the two enums, so TriState must keep the numbers of
// wxCheckBoxState: 0 unchecked, 1 checked, 2 undetermined. The user can also click back to the
// third state.
void AddTriState(FormPage& page, const char* label, TriState& state)
{
    auto* box = new wxCheckBox(&page, wxID_ANY, StringTableToWx(label), wxDefaultPosition,
                               wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    page.AddCustom("", box, [box, &state](bool save) -> std::optional<std::string> {
        if (save)
            state = static_cast<TriState>(static_cast<int>(box->Get3StateValue()));
        else
            box->Set3StateValue(static_cast<wxCheckBoxState>(static_cast<int>(state)));
        return std::nullopt;
    });
}

} // namespace

std::unique_ptr<FormSheetDialog> MakeFontPropertiesSheet(wxWindow* parent, FontSheetData& data)
{
    auto sheet = std::make_unique<FormSheetDialog>(parent, LoadResourceString(kCaption));
    auto* page = new FormPage(sheet->GetBookCtrl());
    page->AddHeading("Current Selection");
    AddFontCombo(*page, "&Font:", data.face);
    AddSizeCombo(*page, "&Size:", data.pointSize, true);
    AddTriState(*page, "&Bold", data.choices.bold);
    AddTriState(*page, "&Italic", data.choices.italic);
    AddTriState(*page, "&Underline", data.choices.underline);
    page->AddRadio("Position:", data.position, {"&Normal", "Su&perscript", "Subs&cript"});
    page->AddHeading("Default for View");
    AddFontCombo(*page, "F&ont:", data.defaultFace);
    AddSizeCombo(*page, "Si&ze:", data.defaultPointSize, false);
    sheet->AddFormPage(page, "Font && Size");
    sheet->Finish();
    return sheet;
}

} // namespace qx
