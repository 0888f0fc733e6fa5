// What the main window's toolbars hold: the button map that says which commands are combo
// boxes or check buttons, and the stored form of a bar's buttons.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qx {

enum class ButtonKind { Push, Check, Combo };

struct ButtonMapEntry {
    unsigned id;
    ButtonKind kind;
    int width = 0; // combo boxes: width in pixels
    bool sorted = false;
};

// MainFrameButtonMap: the font and size combos and the check buttons.
std::span<const ButtonMapEntry> MainFrameButtonMap();

// The entry for `id`: when the map names it more than once, the last entry decides; nothing
// when it names it not at all (a plain button).
std::optional<ButtonMapEntry> FindButtonMapEntry(std::span<const ButtonMapEntry> map, unsigned id);

// A bar's buttons as stored ("57600,57601,0,57607"), and back. Numbers that are not in
// `allowed` (nor 0) are dropped, so a damaged or old value cannot put unknown buttons on a bar;
// nothing when the text holds no number at all.
std::string FormatBarButtons(const std::vector<unsigned>& buttons);
std::optional<std::vector<unsigned>> ParseBarButtons(const std::string& text,
                                                     std::span<const unsigned> allowed);

} // namespace qx
