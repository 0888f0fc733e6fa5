/*
 * Builds the pages that edit a bibliography layout and runs them as one modal sheet. Each page
 * copies its part of the layout into members when constructed, shows that copy in its controls and
 * reads the controls back in SavePage. WriteLayout then moves the copy into the layout, which
 * RunSetupSheet does only after the sheet has ended with wxID_OK, so Cancel leaves the layout
 * untouched. Typed input is converted by the Exchange helpers, which report a bad value through
 * Refuse and return false. The page layout and reference list pages convert into local copies
 * first, so a refusal halfway leaves their members as they were.
 */
#include "output/bibliography/bibliography_setup_pages_ui.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/fields/workform_definition.h"
#include "database/pages/database_sheets_ui.h"
#include "foundation/file_kind_folders.h"
#include "foundation/messages/error_reports.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/measurement.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_database_document.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_opener.h"

namespace qx {

namespace {

constexpr int kGap = 6;

// The message comes before SetFocus so that the focus ends on the refused control. Only a
// wxTextCtrl also has its text selected; the combo boxes passed here are no wxTextCtrl and get the
// focus alone.
void Refuse(wxWindow* control, const std::string& message)
{
    tell(message, MB_ICONWARNING);
    control->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        edit->SelectAll();
}

// A whole number typed into `edit` within a range; false after the message.
bool ExchangeNumber(wxTextCtrl& edit, long minimum, long maximum, std::int32_t& value)
{
    // GetValue returns a copy, so trimming changes what is parsed and not what the field shows: "
    // 12 " is read as 12.
    wxString text = edit.GetValue();
    text.Trim(true).Trim(false);
    long number = 0;
    // ToLong fails on an empty string and on trailing characters, so a blank field or "12a" gets
    // this message and never counts as 0.
    if (!text.ToLong(&number)) {
        Refuse(&edit, "Enter a whole number.");
        return false;
    }
    if (number < minimum || number > maximum) {
        Refuse(&edit, "Enter a whole number from " + std::to_string(minimum) + " to " +
                          std::to_string(maximum) + ".");
        return false;
    }
    // Written only after both checks, so a refusal leaves the caller's value alone. The cast keeps
    // the number only while the caller's range fits in 32 bits.
    value = static_cast<std::int32_t>(number);
    return true;
}

// A text of at most `limit` characters (stored bytes); false after the message.
bool ExchangeText(wxTextCtrl& edit, std::size_t limit, std::string& text)
{
    // Measured after conversion, because the limit applies to the stored form and not to the
    // characters on screen.
    const std::string stored = WxToStored(edit.GetValue());
    if (stored.size() > limit) {
        Refuse(&edit, "Enter no more than " + std::to_string(limit) + " characters.");
        return false;
    }
    text = stored;
    return true;
}

// A styled value edited as plain text keeps its runs while its text is unchanged.
CStyledString TakeStyled(const CStyledString& old, const std::string& text)
{
    // One changed character is enough to rebuild the whole value from plain text; nothing of the
    // old runs is carried over to the parts that stayed the same.
    return old.GetText() == text ? old : CStyledString(text);
}

// The label keeps its natural width and the control takes the rest. `parent` must be the window
// the control itself was created in, which inside a group is the static box and not the page.
wxSizer* Row(wxWindow* parent, const wxString& label, wxWindow* control)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

// The items stand in the order of the stored values, since the pages save the selected index
// itself; reordering them would change what existing layouts mean.
wxChoice* MakeChoice(wxWindow* parent, int id, std::initializer_list<const char*> items,
                     int selection)
{
    auto* choice = new wxChoice(parent, id);
    for (const char* item : items)
        choice->Append(Utf8ToWx(item));
    // An out-of-range stored value shows the nearest item: with three items, 7 selects index 2 and
    // -1 selects index 0. The list must not be empty, or the upper bound would fall below the
    // lower one, which std::clamp does not allow.
    choice->SetSelection(std::clamp(selection, 0, static_cast<int>(items.size()) - 1));
    return choice;
}

// Fields 1-45 by their built-in names, checked when in the set; OK takes the checks back.
bool ChooseFieldsFromList(wxWindow* parent, FieldSet& fields)
{
    wxDialog dialog(parent, wxID_ANY, wxS("Selected Fields"));
    auto* list = new wxCheckListBox(&dialog, wxID_ANY, wxDefaultPosition, wxSize(-1, 320));
    for (int field = 1; field <= kWorkformFieldCount; ++field) {
        // Fields count from 1 but list rows and the name table from 0, so field 1 is row 0 and
        // field 45 is row 44. The same shift is used when the checks are read back.
        list->Append(
            wxString::Format(wxS("%02d %s"), field, Utf8ToWx(BuiltInFieldNames[field - 1])));
        list->Check(static_cast<unsigned>(field - 1), fields.Contains(field));
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(list, 1, wxEXPAND | wxALL, 12);
    top->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 12);
    dialog.SetSizerAndFit(top);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Each field is set or cleared from its row, so unchecking a field removes it from the set.
    // Cancel has returned before this, with the set as it came in.
    for (int field = 1; field <= kWorkformFieldCount; ++field)
        fields.Set(field, list->IsChecked(static_cast<unsigned>(field - 1)));
    return true;
}

} // namespace

// CheckMeasurement gives either a length or the message to show. The test asks whether a length is
// present and not whether it is nonzero, so a length of 0 still passes, and `twips` is written
// only on success.
bool ExchangeMeasurement(wxTextCtrl& edit, std::int32_t minimum, std::int32_t maximum,
                         std::int32_t& twips)
{
    const MeasurementCheck check = CheckMeasurement(WxToUtf8(edit.GetValue()), minimum, maximum);
    if (!check.twips) {
        Refuse(&edit, check.message);
        return false;
    }
    twips = *check.twips;
    return true;
}

// --- Fields ---

CBibliographySetup_Fields::CBibliographySetup_Fields(wxWindow* parent,
                                                     const BibliographyLayout& layout)
    : CSettingsPage(parent, kDialogId), chooseFields(ChooseFieldsFromList)
{
    // Must be read before ShowValues at the end of the constructor, which fills the boxes from
    // m_values.
    m_values.Read(layout.fieldOptions);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Ties each check box to the flag it edits through a pointer to member. ShowValues and Take
    // simply walk these pairs, so a new option needs a flag and one more call here, with no change
    // to either loop.
    const auto box = [&](int id, const char* text, bool FieldsPageValues::*member) {
        auto* check = new wxCheckBox(this, id, Utf8ToWx(text));
        column->Add(check, 0, wxBOTTOM, kGap);
        m_boxes.emplace_back(check, member);
    };
    box(kRecordIdsId, "Show Recor&d IDs", &FieldsPageValues::showRecordIds);
    box(kReprintId, "Show &Reprint Status", &FieldsPageValues::showReprintStatus);
    box(kNotesId, "Show &Notes", &FieldsPageValues::showNotes);
    box(kAbstractId, "Show &Abstract", &FieldsPageValues::showAbstract);
    box(kCallNumberId, "Show &Call Number", &FieldsPageValues::showCallNumber);
    box(kKeywordsId, "Show &Keywords", &FieldsPageValues::showKeywords);
    column->AddSpacer(kGap);
    box(kShortFormId, "&Use Short Form", &FieldsPageValues::useShortForm);
    auto* select = new wxButton(this, kSelectFieldsId, wxS("&Select Fields..."));
    column->Add(select, 0, wxBOTTOM, kGap * 2);
    box(kAlternateTextId, "&Enable Alternate Text Substitution", &FieldsPageValues::alternateText);
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectFields(); });
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxALL, 12);
    SetSizer(top);
    ShowValues();
}

void CBibliographySetup_Fields::ShowValues()
{
    for (auto& [check, member] : m_boxes)
        check->SetValue(m_values.*member);
}

void CBibliographySetup_Fields::Take()
{
    for (auto& [check, member] : m_boxes)
        m_values.*member = check->GetValue();
    // Runs after the loop so that it sees the flags as the boxes now stand, not as they were at
    // the last read.
    m_values.SyncFieldSet();
}

// Check boxes hold nothing that could be refused, so this page never keeps the sheet open.
bool CBibliographySetup_Fields::SavePage()
{
    Take();
    return true;
}

void CBibliographySetup_Fields::SelectFields()
{
    // Boxes changed since the last read are taken first; otherwise ShowValues below would put them
    // back to their old state after the chooser returns.
    Take();
    // The chooser works on a copy, so Cancel leaves the field set in m_values as Take left it. An
    // empty chooseFields is treated like Cancel.
    FieldSet fields = m_values.fieldSet;
    if (!chooseFields || !chooseFields(this, fields))
        return;
    m_values.TakeSelectedFields(fields);
    ShowValues();
}

// --- Page Layout ---

CBibliographySetup_PageSetup::CBibliographySetup_PageSetup(wxWindow* parent,
                                                           const BibliographyLayout& layout,
                                                           bool copySpecial)
    : CSettingsPage(parent, kDialogId), m_fontFace(layout.fontFace), m_fontSize(layout.fontSize),
      m_setup(layout.pageSetup)
{
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    // The combo box is editable, so the layout's font is shown even when it is not among the
    // installed faces. The size box works the same way: 13 can be shown and typed though the list
    // goes from 12 to 14.
    m_font = new wxComboBox(this, kFontId, StoredToWx(m_fontFace), wxDefaultPosition,
                            wxSize(220, -1), faces);
    wxArrayString sizes;
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizes.Add(wxString::Format(wxS("%d"), size));
    m_size = new wxComboBox(this, kSizeId, wxString::Format(wxS("%d"), m_fontSize),
                            wxDefaultPosition, wxSize(80, -1), sizes);
    auto* font = new wxBoxSizer(wxHORIZONTAL);
    font->Add(Row(this, wxS("&Font:"), m_font), 1, wxRIGHT, kGap * 2);
    font->Add(Row(this, wxS("&Size:"), m_size), 0);

    // The ids, values and labels are matched by index in the order left, right, top, bottom.
    // SavePage lists its targets in the same order, so a change to one array has to be made in all
    // of them.
    const int ids[] = {kLeftId, kRightId, kTopId, kBottomId};
    const std::int32_t values[] = {m_setup.leftMargin, m_setup.rightMargin, m_setup.topMargin,
                                   m_setup.bottomMargin};
    const char* labels[] = {"&Left:", "R&ight:", "T&op:", "&Bottom:"};
    auto* margins = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Margins"));
    auto* grid = new wxFlexGridSizer(4, kGap, kGap * 2);
    for (int i = 0; i < 4; ++i) {
        m_margins[i] =
            new wxTextCtrl(margins->GetStaticBox(), ids[i], Utf8ToWx(FormatMeasurement(values[i])));
        grid->Add(new wxStaticText(margins->GetStaticBox(), wxID_ANY, Utf8ToWx(labels[i])), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(m_margins[i], 0, wxEXPAND);
    }
    margins->Add(grid, 0, wxALL, kGap);

    auto* numbers = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Page Numbers"));
    wxWindow* box = numbers->GetStaticBox();
    m_numberPages = new wxCheckBox(box, kNumberPagesId, wxS("&Number Pages, Beginning With:"));
    m_numberPages->SetValue(m_setup.numberPages != 0);
    m_firstPage =
        new wxTextCtrl(box, kFirstPageId, wxString::Format(wxS("%d"), m_setup.firstPageNumber),
                       wxDefaultPosition, wxSize(70, -1));
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(m_numberPages, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    first->Add(m_firstPage, 0);
    m_suppressFirst = new wxCheckBox(box, kSuppressFirstId, wxS("&Suppress First Page Number"));
    m_suppressFirst->SetValue(m_setup.suppressFirstPageNumber != 0);
    m_alignment =
        MakeChoice(box, kAlignmentId, {"Left", "Center", "Right"}, m_setup.numberAlignment);
    m_location = MakeChoice(box, kLocationId, {"Header", "Footer"}, m_setup.numberLocation);
    auto* placing = new wxBoxSizer(wxHORIZONTAL);
    placing->Add(Row(box, wxS("&Alignment:"), m_alignment), 0, wxRIGHT, kGap * 2);
    placing->Add(Row(box, wxS("&Location:"), m_location), 0);
    numbers->Add(first, 0, wxALL, kGap);
    numbers->Add(m_suppressFirst, 0, wxALL, kGap);
    numbers->Add(placing, 0, wxALL, kGap);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(font, 0, wxEXPAND | wxALL, 12);
    top->Add(margins, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    top->Add(numbers, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(top);
    // These controls are disabled together because SavePage asks only m_margins[0] whether the
    // whole group is to be read.
    if (copySpecial) {
        for (wxWindow* control : std::initializer_list<wxWindow*>{
                 m_margins[0], m_margins[1], m_margins[2], m_margins[3], m_numberPages, m_firstPage,
                 m_suppressFirst, m_alignment, m_location})
            control->Disable();
    }
}

bool CBibliographySetup_PageSetup::SavePage()
{
    // Everything is checked into locals, and the members are set only at the end. A refused field
    // therefore leaves the page's last accepted values in place.
    const std::string face = WxToStored(m_font->GetValue());
    if (face.size() > kMaxFontFaceLength) {
        Refuse(m_font, "Enter no more than 31 characters.");
        return false;
    }
    std::int32_t size = 0;
    wxString sizeText = m_size->GetValue();
    long typed = 0;
    // Trim works in place and returns the same string, so the chain trims both ends and then
    // converts. The range tests run only if the conversion succeeded; "10.5" is refused because it
    // is not a whole number.
    if (!sizeText.Trim(true).Trim(false).ToLong(&typed) || typed < kMinFontSize ||
        typed > kMaxFontSize) {
        // The limits are spelled out in this text, so it has to change along with kMinFontSize and
        // kMaxFontSize; the font name message above depends on kMaxFontFaceLength in the same way.
        Refuse(m_size, "Enter a whole number from 2 to 72.");
        return false;
    }
    size = static_cast<std::int32_t>(typed);
    // Starting from the current setup lets every value without an enabled control pass through,
    // which in the Copy Special sheet is the whole setup.
    BibliographyPageSetup setup = m_setup;
    if (m_margins[0]->IsEnabled()) {
        std::int32_t* targets[] = {&setup.leftMargin, &setup.rightMargin, &setup.topMargin,
                                   &setup.bottomMargin};
        for (int i = 0; i < 4; ++i) {
            // Stops at the first refusal, so the user sees one message at a time. Margins already
            // converted are lost with the local copy.
            if (!ExchangeMeasurement(*m_margins[i], 0, kMaxMargin, *targets[i]))
                return false;
        }
        setup.numberPages = m_numberPages->GetValue();
        if (!ExchangeNumber(*m_firstPage, 0, kMaxFirstPageNumber, setup.firstPageNumber))
            return false;
        setup.suppressFirstPageNumber = m_suppressFirst->GetValue();
        setup.numberAlignment = m_alignment->GetSelection();
        setup.numberLocation = m_location->GetSelection();
        // Runs last because it judges the setup as a whole and needs all the new values in it. An
        // empty string means no objection; any other text is shown with the focus on the left
        // margin.
        if (const std::string problem = CheckPageSetup(setup); !problem.empty()) {
            Refuse(m_margins[0], problem);
            return false;
        }
    }
    m_fontFace = face;
    m_fontSize = size;
    m_setup = setup;
    return true;
}

// Writes the values accepted by the last successful SavePage, or those from construction if there
// was none; it does not read the controls.
void CBibliographySetup_PageSetup::WriteLayout(BibliographyLayout& layout) const
{
    layout.fontFace = m_fontFace;
    layout.fontSize = m_fontSize;
    layout.pageSetup = m_setup;
}

// --- Reference List ---

CBibliographySetup_ReferenceList::CBibliographySetup_ReferenceList(
    wxWindow* parent, const BibliographyLayout& layout,
    std::vector<std::filesystem::path> styleFiles)
    : CSettingsPage(parent, kDialogId), m_stylePath(layout.outputStylePath),
      m_list(layout.referenceList)
{
    wxArrayString paths;
    for (const std::filesystem::path& file : styleFiles)
        paths.Add(FileNameToWx(file));
    // An empty path is skipped so that the list gets no blank entry.
    if (!m_stylePath.empty() && paths.Index(FileNameToWx(m_stylePath)) == wxNOT_FOUND)
        paths.Add(FileNameToWx(m_stylePath));
    m_style = new wxComboBox(this, kStyleId, FileNameToWx(m_stylePath), wxDefaultPosition,
                             wxSize(320, -1), paths);
    auto* browse = new wxButton(this, kBrowseId, wxS("..."), wxDefaultPosition, wxSize(40, -1));
    auto* reset = new wxButton(this, kResetId, wxS("&Reset"));
    auto* style = new wxBoxSizer(wxHORIZONTAL);
    style->Add(Row(this, wxS("&Output Style:"), m_style), 1, wxRIGHT, kGap);
    style->Add(browse, 0, wxRIGHT, kGap);
    style->Add(reset, 0);

    m_title = new wxTextCtrl(this, kTitleId);
    m_order = new wxChoice(this, kOrderId);
    for (const char* item : kOrderItems)
        m_order->Append(Utf8ToWx(item));
    // wxRB_GROUP starts a new group and the next radio button joins it, which makes the two
    // exclude each other. The descending button must therefore be created right after this one,
    // without the flag.
    m_ascending = new wxRadioButton(this, kAscendingId, wxS("&Ascending"), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    m_descending = new wxRadioButton(this, kDescendingId, wxS("&Descending"));
    auto* order = new wxBoxSizer(wxHORIZONTAL);
    order->Add(Row(this, wxS("R&eference List Order:"), m_order), 1, wxRIGHT, kGap * 2);
    order->Add(m_ascending, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    order->Add(m_descending, 0, wxALIGN_CENTER_VERTICAL);

    auto* numbering = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Numbering"));
    wxWindow* box = numbering->GetStaticBox();
    m_numbered = new wxCheckBox(box, kNumberId, wxS("&Number References, Beginning With:"));
    m_firstNumber = new wxTextCtrl(box, kFirstNumberId, wxS(""), wxDefaultPosition, wxSize(70, -1));
    m_prefix = new wxTextCtrl(box, kPrefixId, wxS(""), wxDefaultPosition, wxSize(70, -1));
    m_suffix = new wxTextCtrl(box, kSuffixId, wxS(""), wxDefaultPosition, wxSize(70, -1));
    m_numberAlignment = MakeChoice(box, kNumberAlignmentId, {"Left", "Right", "None"}, 0);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(m_numbered, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    first->Add(m_firstNumber, 0);
    auto* affixes = new wxBoxSizer(wxHORIZONTAL);
    affixes->Add(Row(box, wxS("Prefi&x:"), m_prefix), 0, wxRIGHT, kGap * 2);
    affixes->Add(Row(box, wxS("S&uffix:"), m_suffix), 0, wxRIGHT, kGap * 2);
    affixes->Add(Row(box, wxS("Align&ment:"), m_numberAlignment), 0);
    numbering->Add(first, 0, wxALL, kGap);
    numbering->Add(affixes, 0, wxALL, kGap);

    auto* spacing = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Indents and Spacing"));
    // From here on `box` is the spacing group, so the controls below belong to it and not to the
    // numbering group.
    box = spacing->GetStaticBox();
    m_firstLine = new wxTextCtrl(box, kFirstLineId);
    m_hanging = new wxTextCtrl(box, kHangingId);
    // The 0 given here and to the other choices of this page is only a start value; ShowValues
    // replaces it before the page is seen.
    m_lineSpacing = MakeChoice(box, kLineSpacingId, {"Single", "1.5 Lines", "Double"}, 0);
    m_spaceAfter =
        MakeChoice(box, kSpaceAfterId, {"None", "Single", "1.5 Lines", "Double", "Page Break"}, 0);
    auto* grid = new wxFlexGridSizer(4, kGap, kGap * 2);
    for (auto [label, control] : std::initializer_list<std::pair<const char*, wxWindow*>>{
             {"&First Line:", m_firstLine},
             {"&Hanging:", m_hanging},
             {"&Line Spacing:", m_lineSpacing},
             {"&Space After:", m_spaceAfter}}) {
        grid->Add(new wxStaticText(box, wxID_ANY, Utf8ToWx(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
    }
    spacing->Add(grid, 0, wxALL, kGap);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(style, 0, wxEXPAND | wxALL, 12);
    top->Add(Row(this, wxS("Reference List &Title:"), m_title), 0,
             wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    top->Add(order, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    top->Add(numbering, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    top->Add(spacing, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(top);

    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetFromStyle(); });
    // This event comes from picking a list entry, not from typing. A typed path loads its style's
    // settings only when Reset is pressed; on OK it is checked and stored while the settings on
    // the page stay as they are.
    m_style->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ResetFromStyle(); });
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The dialog starts from the folder of the path now in the box, so text that has been
        // typed but not yet accepted counts too.
        const std::filesystem::path folder = StartFolderOfKind(
            FileKind::OutputStyle, WxToFileName(m_style->GetValue()).parent_path());
        wxFileDialog dialog(this, wxS("Output Style"), FileNameToWx(folder), wxS(""),
                            wxS("Output Styles (*.qos)|*.qos;*.QOS"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return;
        m_style->SetValue(dialog.GetPath());
        // Called directly because SetValue does not raise the selection event bound above.
        ResetFromStyle();
    });
    // Has to stay last: it writes to controls created throughout the constructor.
    ShowValues();
}

void CBibliographySetup_ReferenceList::ShowValues()
{
    m_title->SetValue(StoredToWx(m_list.title.GetText()));
    // The order is stored as a code and not as a list position, so it is converted here and turned
    // back through kOrderCodes in SavePage.
    m_order->SetSelection(OrderItemOfCode(m_list.order));
    m_ascending->SetValue(m_list.ascending != 0);
    m_descending->SetValue(m_list.ascending == 0);
    m_numbered->SetValue(m_list.numbered != 0);
    m_firstNumber->SetValue(wxString::Format(wxS("%d"), m_list.firstNumber));
    m_prefix->SetValue(StoredToWx(m_list.numberPrefix.GetText()));
    m_suffix->SetValue(StoredToWx(m_list.numberSuffix.GetText()));
    m_numberAlignment->SetSelection(std::clamp(m_list.alignment, 0, 2));
    m_firstLine->SetValue(Utf8ToWx(FormatMeasurement(m_list.firstLineIndent)));
    m_hanging->SetValue(Utf8ToWx(FormatMeasurement(m_list.hangingIndent)));
    // The clamp bounds here are the last indexes of the lists built in the constructor and must
    // grow with them. A stored line spacing of 5 shows as index 2, Double, and the next successful
    // SavePage then stores 2.
    m_lineSpacing->SetSelection(std::clamp(m_list.lineSpacing, 0, 2));
    m_spaceAfter->SetSelection(std::clamp(m_list.spaceAfter, 0, 4));
}

// Used both to load a style and to accept the page. `path` receives the typed value even when the
// result is false, so callers must use it only after true.
bool CBibliographySetup_ReferenceList::CheckStylePath(std::filesystem::path& path)
{
    path = WxToFileName(m_style->GetValue());
    // With an error code, is_regular_file reports a failed lookup as false instead of throwing, so
    // an unreachable path is refused like one that does not exist.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        std::string text = FindResourceString(framework_msg::kFailedInvalidPath);
        // The path takes the place of the two characters "%1", which the resource text has to
        // contain.
        text.replace(text.find("%1"), 2, path.string());
        Refuse(m_style, text);
        return false;
    }
    return true;
}

bool CBibliographySetup_ReferenceList::ResetFromStyle()
{
    std::filesystem::path path;
    if (!CheckStylePath(path))
        return false;
    COutputStyleDoc* style = nullptr;
    // Stays in scope until the settings have been copied, since `style` points to a document this
    // reference may be keeping open. A style pointer that is still null means the opening failed.
    const DocumentRef held = OpenOutputStyleToFormat(path.string(), style);
    if (!style)
        return false;
    // Replaces the whole copy, so edits made on the page but not yet saved are dropped.
    // m_stylePath is not touched; it follows only in SavePage.
    m_list = style->Style().referenceListSettings;
    ShowValues();
    return true;
}

bool CBibliographySetup_ReferenceList::SavePage()
{
    std::filesystem::path path;
    if (!CheckStylePath(path))
        return false;
    // A copy of the current settings, so anything in them without a control on this page is kept.
    ReferenceListSettings list = m_list;
    std::string text;
    if (!ExchangeText(*m_title, kMaxTitleLength, text))
        return false;
    // Compared with m_list, which after a reset holds the style's own title. Accepting that title
    // unedited therefore keeps the style's formatting.
    list.title = TakeStyled(m_list.title, text);
    // GetSelection gives -1 when nothing is selected; the max turns that into 0, the first order,
    // so the table is never read before its start.
    list.order = kOrderCodes[std::max(m_order->GetSelection(), 0)];
    list.ascending = m_ascending->GetValue();
    list.numbered = m_numbered->GetValue();
    if (!ExchangeNumber(*m_firstNumber, 1, kMaxListFirstNumber, list.firstNumber))
        return false;
    if (!ExchangeText(*m_prefix, kMaxAffixLength, text))
        return false;
    list.numberPrefix = TakeStyled(m_list.numberPrefix, text);
    if (!ExchangeText(*m_suffix, kMaxAffixLength, text))
        return false;
    list.numberSuffix = TakeStyled(m_list.numberSuffix, text);
    list.alignment = m_numberAlignment->GetSelection();
    // A hanging indent may be negative, down to -kMaxIndent, while the first line indent starts at
    // 0. The first refusal skips the second check, so there is one message at a time.
    if (!ExchangeMeasurement(*m_firstLine, 0, kMaxIndent, list.firstLineIndent) ||
        !ExchangeMeasurement(*m_hanging, -kMaxIndent, kMaxIndent, list.hangingIndent))
        return false;
    list.lineSpacing = m_lineSpacing->GetSelection();
    list.spaceAfter = m_spaceAfter->GetSelection();
    // No check follows, so the path and the settings are accepted together or not at all.
    m_stylePath = path.string();
    m_list = list;
    return true;
}

void CBibliographySetup_ReferenceList::WriteLayout(BibliographyLayout& layout) const
{
    layout.outputStylePath = m_stylePath;
    layout.referenceList = m_list;
}

std::vector<std::filesystem::path> OutputStyleFiles()
{
    std::vector<std::filesystem::path> files;
    GetFileKindFolders(FileKind::OutputStyle).FindFiles(files);
    return files;
}

namespace {

// The pages are built from the layout as it is on entry and appear in the order they are added
// here; FinishSheet comes after the last of them.
bool RunSetupSheet(wxWindow* parent, unsigned captionId, BibliographyLayout& layout,
                   bool copySpecial)
{
    CDatabaseSettingsSheet sheet(parent, captionId);
    auto* list =
        sheet.AddSettingsPage<CBibliographySetup_ReferenceList>(layout, OutputStyleFiles());
    auto* fields = sheet.AddSettingsPage<CBibliographySetup_Fields>(layout);
    auto* page = sheet.AddSettingsPage<CBibliographySetup_PageSetup>(layout, copySpecial);
    sheet.FinishSheet();
    if (sheet.ShowModal() != wxID_OK)
        return false;
    // The page pointers are used while `sheet` is still in scope. The three calls write separate
    // parts of the layout, so their order does not matter.
    list->WriteLayout(layout);
    fields->WriteLayout(layout);
    page->WriteLayout(layout);
    return true;
}

} // namespace

bool RunConfigureBibliography(wxWindow* parent, BibliographyLayout& layout)
{
    return RunSetupSheet(parent, IDS_CONFIGURE_BIBLIOGRAPHY, layout, false);
}

// Only the bibliography part is handed over, so the rest of the citation layout cannot change
// here.
bool RunConfigureCopySpecial(wxWindow* parent, CitationLayout& layout)
{
    return RunSetupSheet(parent, IDS_CONFIGURE_COPY_SPECIAL, layout.bibliography, true);
}

} // namespace qx
