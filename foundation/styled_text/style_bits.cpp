/*
 * Translates style bits between stored runs, output sinks and the control, and works out what a
 * formatting command or key press changes. Nothing here keeps state: each result depends on the
 * arguments alone. A key press becomes a bit and a mask, ToggleRequest turns the bit into a
 * request from the selection's state, and ComputeStyleChange turns requested bits into the values
 * and mask to apply.
 */
#include "foundation/styled_text/style_bits.h"

#include "foundation/format_run.h"

namespace qx {
namespace {

constexpr std::uint32_t Entry(int n)
{
    return std::uint32_t{1} << n;
}

} // namespace

std::uint32_t RunBitsToEngine(std::uint16_t runBits)
{
    // Bold, italic and underline have the same values in both layouts, so a mask copies them;
    // superscript and subscript sit elsewhere and are mapped one by one.
    std::uint32_t bits = runBits & (FormatRun::kBold | FormatRun::kItalic | FormatRun::kUnderline);
    if (runBits & FormatRun::kSuperscript)
        bits |= EngineStyle::kSuperscript;
    if (runBits & FormatRun::kSubscript)
        bits |= EngineStyle::kSubscript;
    return bits;
}

std::uint16_t EngineBitsToRun(std::uint32_t engineBits)
{
    // The mask leaves only the three low bits, so narrowing to 16 bits loses nothing; the
    // control's 0x1000 and 0x2000 are translated below.
    auto bits = static_cast<std::uint16_t>(
        engineBits & (EngineStyle::kBold | EngineStyle::kItalic | EngineStyle::kUnderline));
    if (engineBits & EngineStyle::kSuperscript)
        bits |= FormatRun::kSuperscript;
    if (engineBits & EngineStyle::kSubscript)
        bits |= FormatRun::kSubscript;
    return bits;
}

std::uint32_t SinkBitsToEngine(std::uint32_t sinkBits)
{
    std::uint32_t bits =
        sinkBits & (EngineStyle::kBold | EngineStyle::kItalic | EngineStyle::kUnderline);
    // The sink's own positions are tested here: 0x21, bold superscript, becomes 0x1001.
    if (sinkBits & 0x20)
        bits |= EngineStyle::kSuperscript;
    if (sinkBits & 0x40)
        bits |= EngineStyle::kSubscript;
    return bits;
}

StyleChange ComputeStyleChange(std::uint32_t currentBits, std::uint32_t uniformMask,
                               std::uint32_t bits, std::uint32_t mask)
{
    const std::uint32_t kNeverApplied = Entry(20) | Entry(21);
    if (bits == 0 && mask == EngineStyle::kAll)
        return {0, mask & ~kNeverApplied};
    std::uint32_t current = currentBits;
    // Entries 15 and 16 exclude each other.
    if ((bits & Entry(15)) && (current & Entry(16))) {
        current &= ~Entry(16);
        // Widening the mask is what clears entry 16 when only 15 is requested: its value stays 0,
        // and without the mask bit the old setting would survive beside entry 15.
        mask |= Entry(16);
    }
    if ((bits & Entry(16)) && (current & Entry(15))) {
        current &= ~Entry(15);
        mask |= Entry(15);
    }
    // A requested entry already set over the whole range is cleared: each command toggles.
    const std::uint32_t toggled = bits & uniformMask;
    // Bits that vary over the range are simply set, while uniform ones are flipped. Requesting
    // bold (1) with current 1 and uniform 1 gives value 0 and clears it; with uniform 0 the value
    // is 1 and the whole range turns bold.
    const std::uint32_t values = (bits & ~toggled) | ((current ^ bits) & toggled);
    return {values, mask & ~kNeverApplied};
}

ShortcutDecision DecideStyledTextShortcut(int key, bool ctrl, bool alt, bool shift)
{
    // Windows reports AltGr as Ctrl+Alt, so leaving Alt combinations alone also keeps AltGr
    // characters typeable.
    if (!ctrl || alt)
        return {};
    const bool equalsKey = key == '=' || key == '+';
    if (shift)
        return equalsKey ? ShortcutDecision{ShortcutAction::kToggleStyle, EngineStyle::kSuperscript,
                                            EngineStyle::kSuperscript | EngineStyle::kSubscript}
                         : ShortcutDecision{};
    // The mask covers both positions, so turning subscript on also clears superscript. A "+"
    // without Shift does not match and ends in the default case.
    if (key == '=')
        return {ShortcutAction::kToggleStyle, EngineStyle::kSubscript,
                EngineStyle::kSuperscript | EngineStyle::kSubscript};
    switch (key) {
    case 'A':
        return {ShortcutAction::kSelectAll};
    case 'C':
        return {ShortcutAction::kCopy};
    case 'V':
        return {ShortcutAction::kPaste};
    case 'X':
        return {ShortcutAction::kCut};
    case 'Z':
        return {ShortcutAction::kUndo};
    case 'T':
        return {ShortcutAction::kPlain};
    case 'B':
        return {ShortcutAction::kToggleStyle, EngineStyle::kBold, EngineStyle::kBold};
    case 'I':
        return {ShortcutAction::kToggleStyle, EngineStyle::kItalic, EngineStyle::kItalic};
    case 'U':
        return {ShortcutAction::kToggleStyle, EngineStyle::kUnderline, EngineStyle::kUnderline};
    default:
        return {};
    }
}

std::uint32_t ToggleRequest(std::uint32_t bit, std::uint32_t currentBits, std::uint32_t uniformMask)
{
    // Both tests are needed: a uniform bit may be uniformly clear. With uniform 1 and current 0
    // the request is 1; with both 1 it is 0.
    const bool setThroughout = (uniformMask & bit) == bit && (currentBits & bit) == bit;
    return setThroughout ? 0 : bit;
}

} // namespace qx
