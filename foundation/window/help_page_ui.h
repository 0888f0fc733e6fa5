// A window's page of the program's help book. The program installs a help provider
// (wxHelpProvider) that shows the book; a dialog's Help button asks it for the dialog's page.
#pragma once

#include <string>

class wxWindow;

namespace qx {

// True when a help provider is installed (the program's; none in most tests).
bool CanShowHelpPages();
// Names `page` ("recordwindow.html#symbol") as the window's help and asks the provider to
// show it; false when none is installed or it could not.
bool ShowHelpPage(wxWindow* window, const std::string& page);
// Whether a help text names a page of the book (ends in ".html", maybe with "#anchor").
bool IsHelpPageName(const std::string& text);

} // namespace qx
