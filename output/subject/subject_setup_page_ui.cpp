/*
 * Builds the page of controls for the subject part of a bibliography layout and runs the settings
 * sheet that holds it. The constructor copies the settings into m_values, creates the controls and
 * lets ShowValues fill them. SavePage goes the other way, into a copy that replaces m_values once
 * both texts pass the length check. RunConfigureSubjectBibliography adds the page after three
 * bibliography pages and, on OK, has each write its part into the caller's layout.
 */
#include "output/subject/subject_setup_page_ui.h"

#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "database/pages/database_sheets_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "output/bibliography/bibliography_setup_pages_ui.h"
#include "output/style_editor/form_page_ui.h"
#include "platform/prompt.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace {

// The limit is inclusive: a length of 63 passes and 64 is refused. The message in SavePage spells
// the number out, so both must change together.
constexpr int kMaxHeadingText = 63;
// The order follows the style bits, with values 1, 2 and 4. The id arrays use the same order, so
// reordering one side alone would swap styles in stored layouts.
const char* const kStyleTexts[3] = {"&Bold", "&Italic", "&Underline"};

} // namespace

CBibliographySetup_Subject::CBibliographySetup_Subject(wxWindow* parent,
                                                       const SubjectBibliographyLayout& layout)
    : CSettingsPage(parent, kDialogId), m_values(layout.subject)
{
    const wxSizerFlags gap = wxSizerFlags().Border(wxALL, 3);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* content = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Contents"));
    content->Add(new wxRadioButton(content->GetStaticBox(), kTermsOnlyId,
                                   wxS("&Subject Terms Only"), wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP),
                 gap);
    content->Add(new wxRadioButton(content->GetStaticBox(), kWithReferencesId,
                                   wxS("&Subject Terms and Reference List")),
                 gap);
    content->Add(
        new wxCheckBox(content->GetStaticBox(), kRepeatId, wxS("Repeating Subject Ter&ms")), gap);
    content->Add(
        new wxCheckBox(content->GetStaticBox(), kRecycleId, wxS("Re&cycling Reference Numbers")),
        gap);
    content->Add(new wxCheckBox(content->GetStaticBox(), kCountsId, wxS("&Subject Term Counts")),
                 gap);
    auto* ids = new wxBoxSizer(wxHORIZONTAL);
    ids->Add(new wxCheckBox(content->GetStaticBox(), kRecordIdsId, wxS("&List of Record IDs")),
             gap);
    // wxRB_GROUP starts a new group here: the line choice shares its static box with the two
    // contents buttons and must stay independent of them.
    ids->Add(new wxRadioButton(content->GetStaticBox(), kSameLineId, wxS("&On Same Line"),
                               wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
             gap);
    ids->Add(new wxRadioButton(content->GetStaticBox(), kNextLineId, wxS("&On Next Line")), gap);
    content->Add(ids);

    auto* order = new wxStaticBoxSizer(wxHORIZONTAL, this, wxS("Subject Order"));
    order->Add(new wxRadioButton(order->GetStaticBox(), kAscendingId, wxS("&Ascending"),
                                 wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
               gap);
    order->Add(new wxRadioButton(order->GetStaticBox(), kDescendingId, wxS("&Descending")), gap);

    auto* texts = new wxFlexGridSizer(2, 4, 6);
    texts->AddGrowableCol(1);
    const int height = StyledTextHeight(*this, 1);
    m_before = new CPaigeEdit(this, kTextBeforeId, wxDefaultPosition, wxSize(240, height),
                              wxBORDER_SIMPLE);
    m_after =
        new CPaigeEdit(this, kTextAfterId, wxDefaultPosition, wxSize(240, height), wxBORDER_SIMPLE);
    texts->Add(new wxStaticText(this, wxID_ANY, wxS("Te&xt Before:")), 0, wxALIGN_CENTER_VERTICAL);
    texts->Add(m_before, 1, wxEXPAND);
    texts->Add(new wxStaticText(this, wxID_ANY, wxS("Text &After:")), 0, wxALIGN_CENTER_VERTICAL);
    texts->Add(m_after, 1, wxEXPAND);
    // Fills the label column so that the hint lands in the second column, under the edit fields.
    texts->AddSpacer(0);
    texts->Add(new wxStaticText(this, wxID_ANY, wxS("^p paragraph mark, ^l line break, ^t tab")));

    auto* styles = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Styles"));
    auto* grid = new wxFlexGridSizer(5, 2, 8);
    // A row must fill all five columns: label, three style boxes, then UpperCase or an empty
    // spacer. Without the spacer the next row's label would slide into the fifth column.
    const auto row = [&](const char* label, const int(&rowIds)[3], bool upperCase) {
        grid->Add(new wxStaticText(styles->GetStaticBox(), wxID_ANY, Utf8ToWx(label)), 0,
                  wxALIGN_CENTER_VERTICAL);
        for (int i = 0; i < 3; ++i)
            grid->Add(new wxCheckBox(styles->GetStaticBox(), rowIds[i], Utf8ToWx(kStyleTexts[i])));
        if (upperCase)
            grid->Add(new wxCheckBox(styles->GetStaticBox(), kTermUpperCaseId, wxS("&UpperCase")));
        else
            grid->AddSpacer(0);
    };
    row("Subject Terms:", kTermStyleIds, true);
    row("Subject Term Counts:", kCountStyleIds, false);
    row("List of Record IDs:", kRecordIdStyleIds, false);
    styles->Add(grid, 0, wxALL, 4);

    top->Add(content, 0, wxEXPAND | wxALL, 6);
    top->Add(order, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    top->Add(texts, 0, wxEXPAND | wxALL, 6);
    top->Add(styles, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizerAndFit(top);
    // Comes last because ShowValues looks the controls up by id, so they must all exist by then.
    ShowValues();
}

// FindWindow searches nested windows too, so it finds controls whose parent is a static box rather
// than the page. The cast is unchecked: pass only ids that the constructor gave to check boxes.
wxCheckBox* CBibliographySetup_Subject::Box(int id) const
{
    return static_cast<wxCheckBox*>(FindWindow(id));
}

wxRadioButton* CBibliographySetup_Subject::Radio(int id) const
{
    return static_cast<wxRadioButton*>(FindWindow(id));
}

// Bit i drives box i: a style of 5 (1 + 4) ticks Bold and Underline and clears Italic.
void CBibliographySetup_Subject::ShowStyle(const int (&ids)[3], int32_t style)
{
    for (int i = 0; i < 3; ++i)
        Box(ids[i])->SetValue((style & (1 << i)) != 0);
}

// Builds the word from zero, so a stored 13 (8 + 4 + 1), shown as Bold and Underline, is read back
// as 5.
int32_t CBibliographySetup_Subject::ReadStyle(const int (&ids)[3]) const
{
    int32_t style = 0;
    for (int i = 0; i < 3; ++i)
        style |= Box(ids[i])->GetValue() ? 1 << i : 0;
    return style;
}

// Only the chosen radio button of a pair is set; its group clears the other. False makes
// DDX_StyledString move text from the settings to the edit field, true the reverse.
void CBibliographySetup_Subject::ShowValues()
{
    Radio(m_values.descending ? kDescendingId : kAscendingId)->SetValue(true);
    DDX_StyledString(this, false, kTextBeforeId, m_values.textBefore);
    DDX_StyledString(this, false, kTextAfterId, m_values.textAfter);
    Radio(m_values.withReferenceList ? kWithReferencesId : kTermsOnlyId)->SetValue(true);
    Box(kRepeatId)->SetValue(m_values.repeatSubjectTerms != 0);
    Box(kRecycleId)->SetValue(m_values.recycleReferenceNumbers != 0);
    ShowStyle(kCountStyleIds, m_values.countStyle);
    ShowStyle(kTermStyleIds, m_values.termStyle);
    Box(kTermUpperCaseId)->SetValue(m_values.termUpperCase != 0);
    ShowStyle(kRecordIdStyleIds, m_values.recordIdStyle);
    Box(kCountsId)->SetValue(m_values.termCounts != 0);
    Box(kRecordIdsId)->SetValue(m_values.recordIds != 0);
    Radio(m_values.recordIdsOnNextLine ? kNextLineId : kSameLineId)->SetValue(true);
}

// Works on a copy, so a refused page leaves m_values untouched.
bool CBibliographySetup_Subject::SavePage()
{
    SubjectBibliographySettings values = m_values;
    values.descending = Radio(kDescendingId)->GetValue() ? 1 : 0;
    DDX_StyledString(this, true, kTextBeforeId, values.textBefore);
    DDX_StyledString(this, true, kTextAfterId, values.textAfter);
    // Both texts are read before either is checked, and the loop stops at the first that is too
    // long, so one message appears even if both are. The pointer comparison picks the edit field
    // that gets the focus.
    for (CStyledString* text : {&values.textBefore, &values.textAfter}) {
        if (text->GetLength() > kMaxHeadingText) {
            wxWindow* edit = FindWindow(text == &values.textBefore ? kTextBeforeId : kTextAfterId);
            tell("Enter no more than 63 characters.", MB_ICONEXCLAMATION);
            edit->SetFocus();
            return false;
        }
    }
    values.withReferenceList = Radio(kWithReferencesId)->GetValue() ? 1 : 0;
    values.repeatSubjectTerms = Box(kRepeatId)->GetValue() ? 1 : 0;
    values.recycleReferenceNumbers = Box(kRecycleId)->GetValue() ? 1 : 0;
    values.countStyle = ReadStyle(kCountStyleIds);
    values.termStyle = ReadStyle(kTermStyleIds);
    values.termUpperCase = Box(kTermUpperCaseId)->GetValue() ? 1 : 0;
    values.recordIdStyle = ReadStyle(kRecordIdStyleIds);
    values.termCounts = Box(kCountsId)->GetValue() ? 1 : 0;
    values.recordIds = Box(kRecordIdsId)->GetValue() ? 1 : 0;
    values.recordIdsOnNextLine = Radio(kNextLineId)->GetValue() ? 1 : 0;
    m_values = values;
    return true;
}

bool RunConfigureSubjectBibliography(wxWindow* parent, SubjectBibliographyLayout& layout)
{
    CDatabaseSettingsSheet sheet(parent, IDS_CONFIGURE_SUBJECT_BIBLIOGRAPHY);
    auto* list = sheet.AddSettingsPage<CBibliographySetup_ReferenceList>(layout.bibliography,
                                                                         OutputStyleFiles());
    auto* fields = sheet.AddSettingsPage<CBibliographySetup_Fields>(layout.bibliography);
    auto* page = sheet.AddSettingsPage<CBibliographySetup_PageSetup>(layout.bibliography);
    auto* subject = sheet.AddSettingsPage<CBibliographySetup_Subject>(layout);
    sheet.FinishSheet();
    if (sheet.ShowModal() != wxID_OK)
        return false;
    // The page pointers are still valid after ShowModal because the sheet is in scope. Any result
    // but OK has returned by now, before the first WriteLayout.
    list->WriteLayout(layout.bibliography);
    fields->WriteLayout(layout.bibliography);
    page->WriteLayout(layout.bibliography);
    subject->WriteLayout(layout);
    return true;
}

} // namespace qx
