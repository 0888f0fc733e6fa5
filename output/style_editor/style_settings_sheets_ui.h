// The style editor's settings sheets: "Bibliography Settings" over a ReferenceListPage and
// "In-text Citation Settings" over an InTextCitationsPage (styles/editor/style_settings_pages.h),
// each one page with OK and Cancel.
#pragma once

#include <memory>

class wxWindow;

namespace qx {

class FormSheetDialog;
class OutputStyle;
struct InTextCitationsPage;
struct ReferenceListPage;

// The sheets over page data the caller keeps alive while they run.
std::unique_ptr<FormSheetDialog> MakeReferenceListSheet(wxWindow* parent, ReferenceListPage& page);
std::unique_ptr<FormSheetDialog> MakeInTextCitationsSheet(wxWindow* parent,
                                                          InTextCitationsPage& page);

// Copy the style's record in, run the sheet, and on OK copy it back; true when the style
// changed (the caller marks it modified).
bool RunReferenceListSheet(wxWindow* parent, OutputStyle& style);
bool RunInTextCitationsSheet(wxWindow* parent, OutputStyle& style);

} // namespace qx
