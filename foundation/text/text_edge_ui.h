// The text edge toward the toolkit: each kind of core text as a wxString, and back.
//
// The same named conversions as text_edge.h, ending in wxString; every control text, title
// and label of a window goes through one of these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "foundation/text/text_edge.h"

namespace qx {

// Display text (UTF-8) and back.
wxString Utf8ToWx(std::string_view utf8);
std::string WxToUtf8(const wxString& text);

// The characters of a control's text.
std::u32string WxToUnicode(const wxString& text);

// Stored bytes in `codePage` and back ('?' for a character the code page lacks).
wxString StoredToWx(std::string_view bytes, CodePage codePage = CodePage::kWindows1252);
std::string WxToStored(const wxString& text, CodePage codePage = CodePage::kWindows1252);

// A string-table text.
wxString StringTableToWx(std::string_view text);
// String-table entry `id`.
wxString ResourceStringToWx(unsigned id);

// A path as the user reads it, and the path named by a typed or chosen text.
wxString FileNameToWx(const std::filesystem::path& path);
std::filesystem::path WxToFileName(const wxString& text);

} // namespace qx
