// The "Font Properties" sheet of the style editor: the face, size, character formats and
// position of the selection of a template, and the default font of the style windows.
#pragma once

#include <cstdint>
#include <memory>

#include "styles/editor/text_attribute_rules.h"

class wxWindow;

namespace qx {

class FormSheetDialog;

// The sheet over `data` (edited as the page saves; the caller keeps it alive).
std::unique_ptr<FormSheetDialog> MakeFontPropertiesSheet(wxWindow* parent, FontSheetData& data);

} // namespace qx
