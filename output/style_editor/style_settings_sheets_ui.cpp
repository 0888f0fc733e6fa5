/*
 * Builds the two settings dialogs and runs them over copies of a style's settings. Rows bind
 * either straight to a member of the page data or through a callback with a save flag: false fills
 * the control from the data, true reads it back and returns an error text to refuse the input or
 * nullopt to accept it. The Run functions copy the settings in, show the sheet modally and copy
 * them out only on OK. The sheets hold references to the page data, so that data must outlive
 * them.
 */
#include "output/style_editor/style_settings_sheets_ui.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "database/index/sort_order.h"
#include "foundation/messages/messages.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "output/style_editor/form_page_ui.h"
#include "resources/strings_style_editor.h"
#include "styles/editor/style_settings_pages.h"
#include "styles/output_style.h"

namespace qx {

namespace {

constexpr int kDelimiterChars = 63;
constexpr int kTitleChars = 255;
// The edit control is created with this id and DDX_StyledNumber is given the same id to reach it,
// so both places must use the constant.
constexpr int kFirstNumberId = 2238;

// Adds a row for a length kept in twips but shown and typed as a formatted measurement. `twips` is
// captured by reference and must live as long as the page; the limits are in twips as well and are
// copied into the callback.
void AddMeasurement(FormPage& page, const char* label, std::int32_t& twips, std::int32_t minimum,
                    std::int32_t maximum)
{
    auto* edit = new wxTextCtrl(&page, wxID_ANY);
    page.AddCustom(label, edit,
                   [edit, &twips, minimum, maximum](bool save) -> std::optional<std::string> {
                       if (!save) {
                           edit->SetValue(Utf8ToWx(FormatMeasurement(twips)));
                           return std::nullopt;
                       }
                       const auto value = ParseMeasurement(WxToUtf8(edit->GetValue()));
                       // Text that can't be parsed is tested as minimum - 1, so it fails the same
                       // range check as a number that is too small: with a minimum of 0 the value
                       // tested is -1. The dereference below relies on this, since an empty
                       // `value` has been refused by then.
                       const auto refusal =
                           MeasurementRangeError(value.value_or(minimum - 1), minimum, maximum);
                       if (refusal)
                           return refusal;
                       twips = *value;
                       return std::nullopt;
                   });
}

} // namespace

std::unique_ptr<FormSheetDialog> MakeReferenceListSheet(wxWindow* parent, ReferenceListPage& data)
{
    auto sheet =
        std::make_unique<FormSheetDialog>(parent, LoadResourceString(IDS_REFERENCE_LIST_CAPTION));
    // The page and its controls belong to their wx parents and are deleted with the sheet, so the
    // callbacks can keep plain pointers to them.
    auto* page = new FormPage(sheet->GetBookCtrl());
    page->AddStyledText("Reference List &Title:", data.title, kTitleChars, true);

    // The positions in this list are what SortChoiceToComboItem and ComboItemToSortChoice convert
    // to and from. Moving or adding an entry means changing those two functions as well.
    auto* order = new wxChoice(page, 2231);
    for (const char* item :
         {"Author/Title/Date", "Author/Date/Title", "Author-Title/Title/Date", "Title/Date",
          "Date/Author/Title", "Call Number/Author/Title", "Record Number", "Custom"})
        order->Append(Utf8ToWx(item));
    page->AddCustom("R&eference List Order:", order,
                    [order, &data](bool save) -> std::optional<std::string> {
                        if (save)
                            data.order = ComboItemToSortChoice(order->GetSelection());
                        else
                            order->SetSelection(SortChoiceToComboItem(data.order));
                        return std::nullopt;
                    });
    page->AddRadio("", data.descending, {"&Ascending", "&Descending"});
    auto* numbered = new wxCheckBox(page, 2236, wxS("&Number References, Beginning With:"));
    auto* first = new CPaigeEdit(page, kFirstNumberId, wxDefaultPosition,
                                 wxSize(80, StyledTextHeight(*page, 1)), wxBORDER_SIMPLE);
    // The check box and the number share one row and one callback, so they are checked and stored
    // together.
    auto* numbering = new wxBoxSizer(wxHORIZONTAL);
    numbering->Add(numbered, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    numbering->Add(first, 0, wxALIGN_CENTER_VERTICAL);
    page->AddCustom(
        "", numbering, numbered, [page, numbered, &data](bool save) -> std::optional<std::string> {
            // Work on local copies: on saving, DDX_StyledNumber writes into these, and a refused
            // number returns before `data` has been touched.
            unsigned number = static_cast<unsigned>(data.firstNumber);
            FormatRun run = data.numberFormat;
            DDX_StyledNumber(page, save, kFirstNumberId, number, run);
            if (!save) {
                numbered->SetValue(data.numbered != 0);
                return std::nullopt;
            }
            // Checked whether or not the box is ticked, so a list without numbers still needs a
            // first number within the limits.
            if (number < kMinFirstNumber || number > kMaxFirstNumber)
                return "Please enter an integer between " + std::to_string(kMinFirstNumber) +
                       " and " + std::to_string(kMaxFirstNumber) + ".";
            data.numbered = numbered->GetValue() ? 1 : 0;
            data.firstNumber = static_cast<std::int32_t>(number);
            data.numberFormat = run;
            return std::nullopt;
        });
    page->AddStyledText("Prefi&x:", data.numberPrefix, kDelimiterChars);
    page->AddStyledText("S&uffix:", data.numberSuffix, kDelimiterChars);
    page->AddChoice("Align&ment:", data.alignment, {"Left", "Right", "None"});
    // The first line indent can't go below zero, while the hanging indent may be negative down to
    // the same distance.
    AddMeasurement(*page, "&First Line:", data.firstLineIndent, 0, kMaxIndentTwips);
    AddMeasurement(*page, "&Hanging:", data.hangingIndent, -kMaxIndentTwips, kMaxIndentTwips);
    page->AddChoice("&Line Spacing:", data.lineSpacing, {"Single", "1.5 Lines", "Double"});
    page->AddChoice("&Space After:", data.spaceAfter,
                    {"None", "Single", "1.5 Lines", "Double", "Page Break"});
    sheet->AddFormPage(page, "Reference List");
    sheet->Finish();
    return sheet;
}

// Every row here binds directly to a member of `data`, so no callbacks are needed. The page is
// added before Finish, as in the other sheet.
std::unique_ptr<FormSheetDialog> MakeInTextCitationsSheet(wxWindow* parent,
                                                          InTextCitationsPage& data)
{
    auto sheet = std::make_unique<FormSheetDialog>(parent, LoadResourceString(IDS_IN_TEXT_CAPTION));
    auto* page = new FormPage(sheet->GetBookCtrl());
    page->AddStyledText("&Left Delimiter:", data.leftDelimiter, kDelimiterChars);
    page->AddStyledText("&Right Delimiter:", data.rightDelimiter, kDelimiterChars);
    page->AddStyledText("&Citation Separator:", data.citationSeparator, kDelimiterChars);
    page->AddCheck("&Use Number Ranges", data.useNumberRanges);
    page->AddStyledText("Range &Separator:", data.rangeSeparator, kDelimiterChars);
    page->AddChoice("Sorted &By:", data.citationOrder,
                    {"Citation Order", "Author/Date", "Date (Ascending)", "Date (Descending)"});
    sheet->AddFormPage(page, "In-text Citations");
    sheet->Finish();
    return sheet;
}

// Editing happens on a local copy, so Cancel leaves the style as it was. The temporary sheet is
// destroyed at the end of the `if` condition, while `data` still exists. OK returns true even when
// nothing was edited.
bool RunReferenceListSheet(wxWindow* parent, OutputStyle& style)
{
    ReferenceListPage data;
    data.CopyIn(style.referenceListSettings);
    if (MakeReferenceListSheet(parent, data)->ShowModal() != wxID_OK)
        return false;
    data.CopyOut(style.referenceListSettings);
    return true;
}

// Works like RunReferenceListSheet, but reads and writes only the style's in-text settings.
bool RunInTextCitationsSheet(wxWindow* parent, OutputStyle& style)
{
    InTextCitationsPage data;
    data.CopyIn(style.inTextSettings);
    if (MakeInTextCitationsSheet(parent, data)->ShowModal() != wxID_OK)
        return false;
    data.CopyOut(style.inTextSettings);
    return true;
}

} // namespace qx
