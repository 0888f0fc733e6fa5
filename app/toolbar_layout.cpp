/*
 * Answers what kind of control a toolbar command gets, and turns a bar's button list into text and
 * back. The map is a fixed table searched by id; an id it lacks gives no entry. FormatBarButtons
 * and ParseBarButtons are a pair: 0 is written like any other number, and the reader lets it
 * through whatever the allowed set holds.
 */
#include "app/toolbar_layout.h"

#include <algorithm>
#include <charconv>

#include "app/search/search_menus.h"
#include "resources/command_ids.h"

namespace qx {

namespace {

constexpr ButtonMapEntry kButtonMap[] = {
    {33901, ButtonKind::Check},
    {ID_FONT_NAME, ButtonKind::Combo, 150, true},
    {ID_FONT_SIZE, ButtonKind::Combo, 60, false},
    {ID_FONT_BOLD, ButtonKind::Check},
    {ID_FONT_ITALIC, ButtonKind::Check},
    {ID_FONT_UNDERLINE, ButtonKind::Check},
    {ID_FONT_SUPERSCRIPT, ButtonKind::Check},
    {ID_FONT_SUBSCRIPT, ButtonKind::Check},
    {ID_SEARCH_INSERT_OPERATOR, ButtonKind::Menu},
    {ID_SEARCH_EXPRESSIONS, ButtonKind::Menu},
    {ID_INET_EXPRESSIONS, ButtonKind::Menu},
};

} // namespace

std::span<const ButtonMapEntry> MainFrameButtonMap()
{
    return kButtonMap;
}

std::optional<ButtonMapEntry> FindButtonMapEntry(std::span<const ButtonMapEntry> map, unsigned id)
{
    std::optional<ButtonMapEntry> found;
    for (const ButtonMapEntry& entry : map)
        if (entry.id == id)
            found = entry;
    return found;
}

std::string FormatBarButtons(const std::vector<unsigned>& buttons)
{
    std::string text;
    for (unsigned id : buttons)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

std::optional<std::vector<unsigned>> ParseBarButtons(const std::string& text,
                                                     std::span<const unsigned> allowed)
{
    std::vector<unsigned> buttons;
    bool any = false;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        unsigned id = 0;
        const auto [next, ec] = std::from_chars(at, end, id);
        if (ec == std::errc()) {
            // Set before the number is checked, so text whose numbers are all unknown gives an
            // empty list, not nothing. With only 57600 allowed, "57600,0,9" gives 57600 and 0.
            any = true;
            if (id == 0 || std::find(allowed.begin(), allowed.end(), id) != allowed.end())
                buttons.push_back(id);
            at = next;
        } else {
            // A comma ends up here, since from_chars does not skip it; the step past it keeps the
            // loop going.
            ++at;
        }
    }
    if (!any)
        return std::nullopt;
    return buttons;
}

} // namespace qx
