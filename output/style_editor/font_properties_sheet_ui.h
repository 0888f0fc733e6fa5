// The "Font Properties" sheet of the style editor: the face, size, character formats and
// position of the selection of a template, and the default font of the style windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "styles/editor/text_attribute_rules.h"

class wxWindow;

namespace qx {

class FormSheetDialog;

struct FontSheetData {
    std::string face;          // of the selection; empty when it is mixed or to be left
    int pointSize = 0;         // 0: mixed, or left as it is
    FontSheetChoices choices;  // bold, italic, underline
    std::int32_t position = 0; // a TextPosition
    std::string defaultFace;   // default font of the style windows
    int defaultPointSize = 10;
};

// The sheet over `data` (edited as the page saves; the caller keeps it alive).
std::unique_ptr<FormSheetDialog> MakeFontPropertiesSheet(wxWindow* parent, FontSheetData& data);

} // namespace qx
