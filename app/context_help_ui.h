// What's This? (Shift+F1): the pointer turns into a question mark over the main window, and the
// window clicked next shows its help. The help context of a window is the first found going up
// from it: a document window's (the database window's is the tab's in front), else a dialog's
// own number; the help book then shows the page of that context, or its contents.
#pragma once

#include <functional>

#include <wx/cshelp.h>

namespace qx {

// The help context of `window`; 0 when none is found.
unsigned HelpContextOf(wxWindow* window);

// The help provider of the program: a window's help goes to `show` with the window and its
// context.
class ProgramHelpProvider : public wxHelpProvider {
public:
    using ShowContext = std::function<void(wxWindow* window, unsigned context)>;
    explicit ProgramHelpProvider(ShowContext show) : m_show(std::move(show)) {}

    wxString GetHelp(const wxWindowBase*) override { return {}; }
    bool ShowHelp(wxWindowBase* window) override;

private:
    ShowContext m_show;
};

// Runs What's This? over `window`: returns once the user clicked (the clicked window's help is
// shown) or pressed a key.
void RunContextHelp(wxWindow* window);

} // namespace qx
