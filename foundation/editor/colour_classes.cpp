/*
 * Supplies the built-in colour styles and turns token flags into an index into them.
 */
#include "foundation/editor/colour_classes.h"

namespace qx {

const KxColorClasses& KxBuiltInColorClasses()
{
    // An entry's position is its class number, so the order must match kOrder below: bit 0x0002
    // gives 2, the green entry.
    static const KxColorClasses classes = {{
        {MakeColour(0, 0, 0), false, false},
        {MakeColour(0, 0, 255), false, false},
        {MakeColour(0, 128, 0), false, false},
        {MakeColour(255, 0, 255), false, false},
        {MakeColour(255, 0, 255), false, false},
        {MakeColour(0, 0, 0), true, false},
        {MakeColour(0, 0, 128), false, false},
        {MakeColour(0, 0, 255), false, false},
        {MakeColour(0, 0, 128), false, false},
        {MakeColour(0, 0, 128), false, false},
    }};
    return classes;
}

int ColourClassOfFlags(std::uint16_t flags)
{
    // The first match wins: flags 0x0003 give class 1, not 2. Bit 0x1000 alone has no entry and
    // gives 0.
    static constexpr struct {
        std::uint16_t bit;
        int colourClass;
    } kOrder[] = {{0x0001, 1}, {0x0002, 2}, {0x0008, 5}, {0x0010, 4}, {0x0020, 3},
                  {0x0100, 6}, {0x0200, 7}, {0x0400, 8}, {0x0800, 9}};
    for (const auto& entry : kOrder)
        if (flags & entry.bit)
            return entry.colourClass;
    return 0;
}

} // namespace qx
