// Whether the clipboard offers a format, answered from a short-lived cache.
//
// Asking the toolkit waits for the clipboard's owner, often another program, and runs the
// event loop meanwhile; the Paste commands' update handlers ask at every idle moment (the
// toolbars' buttons) and each field editor asks for four formats. The answers are kept for a
// second, and asked again at once when the program comes back to the front (another program
// may have copied meanwhile), when a menu opens, and after this program wrote the clipboard.
#pragma once

#include <wx/dataobj.h>

namespace qx {

bool ClipboardOffers(const wxDataFormat& format);
// The next question asks the toolkit again.
void ForgetClipboardOffers();

} // namespace qx
