/*
 * Joins the core conversions to the toolkit's string type. Text bound for a window is first turned
 * into UTF-8 by its kind and then passes through Utf8ToWx, which repairs it before the toolkit
 * sees it; text from a window takes the way back through WxToUtf8.
 */
#include "foundation/text/text_edge_ui.h"

#include "platform/display_text_ui.h"
#include "resources/string_table.h"

namespace qx {

wxString Utf8ToWx(std::string_view utf8)
{
    // The toolkit answers an empty string for invalid UTF-8: make it valid first.
    return DisplayTextToWx(ValidUtf8(utf8));
}

std::string WxToUtf8(const wxString& text)
{
    return WxToDisplayText(text);
}

std::u32string WxToUnicode(const wxString& text)
{
    std::u32string out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
        out += static_cast<char32_t>(c.GetValue());
    return out;
}

wxString StoredToWx(std::string_view bytes, CodePage codePage)
{
    return Utf8ToWx(StoredToUtf8(bytes, codePage));
}

std::string WxToStored(const wxString& text, CodePage codePage)
{
    return Utf8ToStored(WxToUtf8(text), codePage);
}

wxString StringTableToWx(std::string_view text)
{
    return Utf8ToWx(StringTableToUtf8(text));
}

wxString ResourceStringToWx(unsigned id)
{
    const char* text = FindResourceString(id);
    // A null answer from the lookup becomes empty text, since a string_view must not be built from
    // a null pointer.
    return StringTableToWx(text ? text : "");
}

wxString FileNameToWx(const std::filesystem::path& path)
{
    return Utf8ToWx(FileNameToUtf8(path));
}

std::filesystem::path WxToFileName(const wxString& text)
{
    return Utf8ToFileName(WxToUtf8(text));
}

} // namespace qx
