// FormPage: a property page whose controls are bound to the members of a settings record the
// page edits in place (the caller hands it a copy and keeps the copy only on OK). Each Add call
// appends one labelled control; Load shows the members, Save validates every control and
// writes the members back, or shows the first refusal, puts the focus on its control and
// answers false (the sheet then stays open).
//
// Styled texts are single-line styled-text controls unless asked otherwise, exchanged with
// DDX_StyledString ("^t", "^l" and "^p" for tab, line break and paragraph end); their limits
// count characters of the text.
#pragma once

#include <wx/panel.h>
#include <wx/propdlg.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/styled_string.h"

class wxFlexGridSizer;
class wxSizer;

namespace qx {

class FormPage : public wxPanel {
public:
    explicit FormPage(wxWindow* parent);

    void AddCheck(const char* label, std::int32_t& member);
    void AddNumber(const char* label, std::int32_t& member, std::int32_t minimum,
                   std::int32_t maximum);
    void AddStyledText(const char* label, CStyledString& member, int maxChars,
                       bool multiLine = false);
    // A choice whose list index is the member (an index outside the list shows none).
    void AddChoice(const char* label, std::int32_t& member, std::vector<const char*> items);
    // Radio buttons; button i stores values[i] (the list index when values is empty).
    void AddRadio(const char* label, std::int32_t& member, std::vector<const char*> items,
                  std::vector<std::int32_t> values = {});
    // A control of the caller's: `exchange(save)` loads or saves it and answers the refusal
    // message, if any.
    using Exchange = std::function<std::optional<std::string>(bool save)>;
    void AddCustom(const char* label, wxWindow* control, Exchange exchange);
    void AddCustom(const char* label, wxSizer* row, wxWindow* focus, Exchange exchange);
    // A heading line.
    void AddHeading(const char* text);

    void Load();
    bool Save();

private:
    struct Binding {
        wxWindow* control;
        Exchange exchange;
    };
    void AddRow(const char* label, wxWindow* control, wxSizer* row, Binding binding);

    wxFlexGridSizer* m_grid;
    std::vector<Binding> m_bindings;
    int m_nextId = 2300;
};

// The height of a styled-text control of `lines` lines of the window's font, border included.
int StyledTextHeight(const wxWindow& window, int lines);

// A modal sheet of form pages with OK and Cancel (no Apply): OK saves every page and closes
// only when all of them accept; Cancel saves nothing. Make the pages as children of
// GetBookCtrl(), add them, call Finish, then ShowModal.
class FormSheetDialog : public wxPropertySheetDialog {
public:
    FormSheetDialog(wxWindow* parent, const std::string& caption);
    // Loads the page and adds it under `title` (string-table text).
    void AddFormPage(FormPage* page, const std::string& title);
    void Finish();
    // What OK does: saves the pages in order; false at the first refusal (its page is shown).
    bool Accept();
    std::size_t PageCount() const { return m_pages.size(); }
    FormPage* Page(std::size_t index) const { return m_pages.at(index); }

private:
    std::vector<FormPage*> m_pages;
};

} // namespace qx
