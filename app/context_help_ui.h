// What's This? (Shift+F1): the pointer turns into a question mark over the main window, and the
// window clicked next shows its help. The help context of a window is the first found going up
// from it: a document window's (the database window's is the tab's in front), else a dialog's
// own number; the help book then shows the page of that context, or its contents.
#pragma once

#include <functional>
#include <string>

#include <wx/cshelp.h>

namespace qx {

// The help context of `window`; 0 when none is found.
unsigned HelpContextOf(wxWindow* window);

// The help provider of the program (What's This?, a dialog's Help button through ShowHelpPage):
// the book's page that the window or its nearest parent names as its help goes to `showPage`;
// else the window and its help context go to `showContext`.
class ProgramHelpProvider : public wxSimpleHelpProvider {
public:
    using ShowPage = std::function<bool(const std::string& page)>;
    using ShowContext = std::function<void(wxWindow* window, unsigned context)>;
    ProgramHelpProvider(ShowPage showPage, ShowContext showContext)
        : m_showPage(std::move(showPage)), m_showContext(std::move(showContext))
    {
    }

    bool ShowHelp(wxWindowBase* window) override;

private:
    ShowPage m_showPage;
    ShowContext m_showContext;
};

// Runs What's This? over `window`: returns once the user clicked (the clicked window's help is
// shown) or pressed a key.
void RunContextHelp(wxWindow* window);

} // namespace qx
