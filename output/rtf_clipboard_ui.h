// The clipboard form of formatted output: an RTF document under the format name
// "Rich Text Format" (the program's own) and "text/rtf" (what other programs on the desktop
// ask for), with the plain-text form beside it.
#pragma once

#include <string>

#include <wx/dataobj.h>

namespace qx {

// The toolkit name under which other desktop programs look for RTF.
inline constexpr const char* kDesktopRtfFormat = "text/rtf";
inline constexpr const char* kRichTextFormatName = "Rich Text Format";

// A new data object (the caller, usually the clipboard, owns it) holding `rtf` (the bytes an
// RtfOutputWriter wrote, without a trailing zero) and `text` as plain text.
wxDataObject* NewStyledOutputDataObject(const std::string& rtf, const wxString& text);
// Adds the same formats to `composite`, which may hold formats of its own first.
void AddStyledOutput(wxDataObjectComposite& composite, const std::string& rtf,
                     const wxString& text);

} // namespace qx
