/*
 * Connects windows with pages of the help book through the installed help provider.
 */
#include "foundation/window/help_page_ui.h"

#include <wx/cshelp.h>
#include <wx/window.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

bool CanShowHelpPages()
{
    return wxHelpProvider::Get() != nullptr;
}

bool ShowHelpPage(wxWindow* window, const std::string& page)
{
    wxHelpProvider* provider = wxHelpProvider::Get();
    if (!provider || !window)
        return false;
    // Must come before ShowHelp, which looks up the help by window.
    provider->AddHelp(window, Utf8ToWx(page));
    return provider->ShowHelp(window);
}

bool IsHelpPageName(const std::string& text)
{
    // "a.html#top" is tested as "a.html"; a bare ".html" or a name with a slash fails.
    const std::string name = text.substr(0, text.find('#'));
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0 &&
           name.find('/') == std::string::npos;
}

} // namespace qx
