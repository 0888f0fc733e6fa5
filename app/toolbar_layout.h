// What the toolbars hold: the button map that says which commands are combo boxes, check
// buttons or buttons with a drop-down menu, and the stored form of a bar's buttons.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qx {

// Menu: a button with a drop-down arrow; the arrow gives the button's own command, whose
// handler shows the menu.
enum class ButtonKind { Push, Check, Combo, Menu };

struct ButtonMapEntry {
    unsigned id;
    ButtonKind kind;
    int width = 0; // combo boxes: width in pixels
    bool sorted = false;
};

// MainFrameButtonMap: the font and size combos, the check buttons and the menu buttons.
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
