// Opening an address in a browser that serves the DDE functions (netscape_dde_client.h), the
// last way Open File/URL tries after the desktop's opener failed.
#pragma once

#include <string>

namespace qx {

// Asks the browser to open `address` in its current window and activates that window. False
// when no browser answered the open, so the caller can say that nothing was opened.
bool NetscapeOpenURL(const std::string& address);

} // namespace qx
