// wxStyledTextCtrl for a build without implicit wxString conversions: include this, never
// <wx/stc/stc.h> itself.
//
// wx 3.2's header gives its window name, a char array, as the default of two wxString
// parameters, which does not compile with wxNO_IMPLICIT_WXSTRING_ENCODING. Here that name is
// declared as a wide array of our own while the header is read; nothing else in it changes.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

inline constexpr wchar_t qxStyledTextCtrlNameStr[] = L"stcwindow";

#pragma push_macro("WXDLLIMPEXP_DATA_STC")
#undef WXDLLIMPEXP_DATA_STC
#define WXDLLIMPEXP_DATA_STC(type) const wchar_t
#define wxSTCNameStr qxStyledTextCtrlNameStr
#include <wx/stc/stc.h>
#undef wxSTCNameStr
#pragma pop_macro("WXDLLIMPEXP_DATA_STC")
