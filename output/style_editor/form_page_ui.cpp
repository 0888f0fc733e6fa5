/*
 * Provides form pages whose rows are bound to data members, and the tabbed dialog that holds them.
 * Each Add method creates a control and records a Binding, whose exchange function loads the
 * control when passed false and saves it when passed true, returning a message if it refuses the
 * input. AddFormPage() loads a page as it joins the dialog, and OK saves the pages in order.
 * Bindings keep references to the members, which must outlive the page. Finish() comes last, when
 * all pages are in.
 */
#include "output/style_editor/form_page_ui.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/propdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"

namespace qx {

namespace {

std::string TooLongMessage(int maxChars)
{
    return "Please enter no more than " + std::to_string(maxChars) + " characters.";
}

std::string RangeMessage(std::int32_t minimum, std::int32_t maximum)
{
    return "Please enter an integer between " + std::to_string(minimum) + " and " +
           std::to_string(maximum) + ".";
}

} // namespace

// Example: with a character height of 16, one line gives 28 pixels and three lines give 60.
int StyledTextHeight(const wxWindow& window, int lines)
{
    return window.GetCharHeight() * lines + 12;
}

// Only the second column grows, so labels keep their width and controls take up the rest.
FormPage::FormPage(wxWindow* parent) : wxPanel(parent), m_grid(new wxFlexGridSizer(2, 6, 8))
{
    m_grid->AddGrowableCol(1, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_grid, 0, wxEXPAND | wxALL, 10);
    SetSizer(outer);
}

// The grid has two columns and fills cell by cell, so a row without a label still needs a spacer;
// otherwise every later row would shift by one cell. When a sizer is given, it goes into the grid
// and the control serves only as the focus target.
void FormPage::AddRow(const char* label, wxWindow* control, wxSizer* row, Binding binding)
{
    if (label && *label)
        m_grid->Add(new wxStaticText(this, wxID_ANY, StringTableToWx(label)), 0,
                    wxALIGN_CENTER_VERTICAL);
    else
        m_grid->AddSpacer(0);
    if (row)
        m_grid->Add(row, 1, wxEXPAND);
    else
        m_grid->Add(control, 1, wxEXPAND);
    m_bindings.push_back(std::move(binding));
}

void FormPage::AddCheck(const char* label, std::int32_t& member)
{
    auto* box = new wxCheckBox(this, wxID_ANY, StringTableToWx(label));
    m_grid->AddSpacer(0);
    m_grid->Add(box);
    m_bindings.push_back({box, [box, &member](bool save) -> std::optional<std::string> {
                              // Any value other than 0 shows as checked, and saving reduces it to
                              // 1.
                              if (save)
                                  member = box->GetValue() ? 1 : 0;
                              else
                                  box->SetValue(member != 0);
                              return std::nullopt;
                          }});
}

void FormPage::AddNumber(const char* label, std::int32_t& member, std::int32_t minimum,
                         std::int32_t maximum)
{
    auto* edit = new wxTextCtrl(this, wxID_ANY);
    AddRow(label, edit, nullptr,
           {edit, [edit, &member, minimum, maximum](bool save) -> std::optional<std::string> {
                if (!save) {
                    edit->SetValue(Utf8ToWx(std::to_string(member)));
                    return std::nullopt;
                }
                const std::string text = WxToUtf8(edit->GetValue());
                char* end = nullptr;
                const long value = std::strtol(text.c_str(), &end, 10);
                // The test for empty text matters when 0 is in range: strtol reads "" as 0 and
                // stops at the terminator, so an empty box would otherwise pass as 0.
                if (text.empty() || *end != '\0' || value < minimum || value > maximum)
                    return RangeMessage(minimum, maximum);
                member = static_cast<std::int32_t>(value);
                return std::nullopt;
            }});
}

void FormPage::AddStyledText(const char* label, CStyledString& member, int maxChars, bool multiLine)
{
    // The exchange addresses the editor by its id, so every styled text on the page needs a
    // different one.
    const int id = m_nextId++;
    auto* edit = new CPaigeEdit(this, id, wxDefaultPosition,
                                wxSize(220, StyledTextHeight(*this, multiLine ? 3 : 1)),
                                (multiLine ? wxRE_MULTILINE : 0) | wxBORDER_SIMPLE);
    AddRow(label, edit, nullptr,
           {edit, [this, id, &member, maxChars](bool save) -> std::optional<std::string> {
                if (!save) {
                    DDX_StyledString(this, false, id, member);
                    return std::nullopt;
                }
                // Read into a local first, so that a text over the limit leaves the member
                // unchanged.
                CStyledString value;
                DDX_StyledString(this, true, id, value);
                if (value.GetLength() > maxChars)
                    return TooLongMessage(maxChars);
                member = value;
                return std::nullopt;
            }});
}

void FormPage::AddChoice(const char* label, std::int32_t& member, std::vector<const char*> items)
{
    auto* choice = new wxChoice(this, wxID_ANY);
    for (const char* item : items)
        choice->Append(StringTableToWx(item));
    AddRow(label, choice, nullptr,
           {choice, [choice, &member](bool save) -> std::optional<std::string> {
                if (save)
                    member = choice->GetSelection();
                else
                    choice->SetSelection(
                        member >= 0 && member < static_cast<std::int32_t>(choice->GetCount())
                            ? member
                            : wxNOT_FOUND);
                return std::nullopt;
            }});
}

// Without explicit values, the buttons stand for 0, 1, 2 and so on. If values are given, there
// must be one for each item, and the item list must not be empty.
void FormPage::AddRadio(const char* label, std::int32_t& member, std::vector<const char*> items,
                        std::vector<std::int32_t> values)
{
    if (values.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i)
            values.push_back(static_cast<std::int32_t>(i));
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    std::vector<wxRadioButton*> buttons;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // wxRB_GROUP on the first button starts a new group, which keeps two radio rows on one
        // page independent of each other.
        auto* button = new wxRadioButton(this, wxID_ANY, StringTableToWx(items[i]),
                                         wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        column->Add(button, 0, wxBOTTOM, 2);
        buttons.push_back(button);
    }
    AddRow(label, buttons.front(), column,
           {buttons.front(), [buttons, values, &member](bool save) -> std::optional<std::string> {
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    if (save && buttons[i]->GetValue())
                        member = values[i];
                    else if (!save)
                        buttons[i]->SetValue(values[i] == member);
                }
                return std::nullopt;
            }});
}

void FormPage::AddCustom(const char* label, wxWindow* control, Exchange exchange)
{
    AddRow(label, control, nullptr, {control, std::move(exchange)});
}

void FormPage::AddCustom(const char* label, wxSizer* row, wxWindow* focus, Exchange exchange)
{
    AddRow(label, focus, row, {focus, std::move(exchange)});
}

void FormPage::AddHeading(const char* text)
{
    // The font first: a label measured in the plain font would wrap once it is bold.
    auto* heading = new wxStaticText(this, wxID_ANY, wxEmptyString);
    heading->SetFont(heading->GetFont().Bold());
    heading->SetLabel(StringTableToWx(text));
    m_grid->Add(heading, 0, wxTOP, 4);
    m_grid->AddSpacer(0);
}

void FormPage::Load()
{
    for (Binding& binding : m_bindings)
        binding.exchange(false);
}

// Stops at the first refusal, shows its message and puts the focus on that control. Rows above it
// have already been written, so a caller that wants to undo everything must work on a copy.
bool FormPage::Save()
{
    for (Binding& binding : m_bindings) {
        if (const auto refusal = binding.exchange(true)) {
            tell(*refusal, MB_ICONEXCLAMATION);
            binding.control->SetFocus();
            return false;
        }
    }
    return true;
}

// Create() runs here rather than in the base constructor, so GetBookCtrl() can serve as the parent
// of pages as soon as the object exists.
FormSheetDialog::FormSheetDialog(wxWindow* parent, const std::string& caption)
{
    Create(parent, wxID_ANY, StringTableToWx(caption));
}

// Loading happens here, so rows added to the page later would keep their controls unfilled. The
// page must have been created with the book as its parent.
void FormSheetDialog::AddFormPage(FormPage* page, const std::string& title)
{
    page->Load();
    GetBookCtrl()->AddPage(page, StringTableToWx(title));
    m_pages.push_back(page);
}

void FormSheetDialog::Finish()
{
    CreateButtons(wxOK | wxCANCEL);
    LayoutDialog();
    // The handler does not call Skip(), so the dialog's default OK handling does not run and a
    // refused page keeps the dialog open. Cancel keeps its default handling and saves nothing.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Accept())
                EndModal(wxID_OK);
        },
        wxID_OK);
}

bool FormSheetDialog::Accept()
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i]->Save()) {
            // Brings the refusing page to the front. The index fits because AddFormPage() appends
            // to the book and to m_pages together; a page added to the book in another way would
            // break the match.
            GetBookCtrl()->SetSelection(i);
            return false;
        }
    }
    return true;
}

} // namespace qx
