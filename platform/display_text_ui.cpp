#include "platform/display_text_ui.h"

namespace qx {

// The length is passed along, so the view needs no terminating null.
wxString DisplayTextToWx(std::string_view utf8)
{
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::string WxToDisplayText(const wxString& text)
{
    return text.utf8_string();
}

} // namespace qx
