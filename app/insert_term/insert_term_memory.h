// What the Insert Term dialog remembers per caller, and where it reopens.
//
// A caller keeps two values in its own section, named after its key: key + " Source" (the
// source path last left on, empty while that is the caller's own default source) and key +
// " Type" (the term list last left on, by its Terms box text). The dialog's own section
// "Insert Term Options" keeps "AutoClose" and its "Window Placement".
#pragma once

#include <filesystem>
#include <string>

#include "foundation/window/window_placement.h"

namespace qx {

inline constexpr const char* kInsertTermSection = "Insert Term Options";

struct InsertTermMemory {
    std::string source; // a path
    std::string type;   // "Authors", "Journals", ...
};

// The remembered source (the default source when none is stored) and term list (the default
// term list when none is stored).
InsertTermMemory ReadInsertTermMemory(const std::string& section, const std::string& key,
                                      const std::string& defaultSource,
                                      const std::string& defaultType);
// Stores what the dialog was left on; a source equal to the default source (without regard to
// case) is stored empty, so the default keeps following the caller's own document.
void WriteInsertTermMemory(const std::string& section, const std::string& key,
                           const std::string& defaultSource, const InsertTermMemory& last);

// Whether a saved placement may be used on a desktop of this size: its top within the height
// less 10 pixels, and its left and right edges overlapping the width by more than 10 pixels.
bool IsPlacementOnDesktop(const PlacementRect& rect, int desktopWidth, int desktopHeight);

} // namespace qx
