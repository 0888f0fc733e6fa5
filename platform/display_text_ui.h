// Display text (UTF-8) as the toolkit's strings, and back: the platform layer's own windows
// convert here, below the text edge, and the edge's display-text conversion builds on this.
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

namespace qx {

// UTF-8 as a wxString. The toolkit reads invalid UTF-8 as an empty string, so text from
// above the platform goes through Utf8ToWx (text_edge_ui.h), which makes it valid first.
wxString DisplayTextToWx(std::string_view utf8);
// A wxString as UTF-8.
std::string WxToDisplayText(const wxString& text);

} // namespace qx
