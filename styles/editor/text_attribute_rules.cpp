/*
 * Reads a selection's style bits into control states, and turns the Font sheet's choices back into
 * a change request. A bit's value in `bits` counts only where `uniform` also has that bit;
 * elsewhere the selection is mixed.
 */
#include "styles/editor/text_attribute_rules.h"

#include <utility>

namespace qx {

namespace {

constexpr std::uint32_t kPositionMask = EngineStyle::kSuperscript | EngineStyle::kSubscript;

// Adds one bit's wanted value to the request unless it already holds over the selection.
void Want(StyleChange& request, std::uint32_t bit, bool on, std::uint32_t bits,
          std::uint32_t uniform)
{
    // Bold wanted with bits 1 and uniform 1 adds nothing; with uniform 0 the selection is only
    // partly bold, so bold enters both mask and values.
    if ((uniform & bit) && ((bits & bit) != 0) == on)
        return;
    request.mask |= bit;
    if (on)
        request.values |= bit;
}

} // namespace

TriState StyleBitState(std::uint32_t bit, std::uint32_t bits, std::uint32_t uniform)
{
    if (!(uniform & bit))
        return TriState::Mixed;
    return (bits & bit) ? TriState::On : TriState::Off;
}

std::uint32_t ToggleMask(std::uint32_t bit)
{
    return (bit & kPositionMask) ? kPositionMask : bit;
}

TextPosition TextPositionOf(std::uint32_t bits, std::uint32_t uniform)
{
    const auto onOrMixed = [&](std::uint32_t bit) {
        return StyleBitState(bit, bits, uniform) != TriState::Off;
    };
    if (onOrMixed(EngineStyle::kSubscript))
        return TextPosition::Subscript;
    if (onOrMixed(EngineStyle::kSuperscript))
        return TextPosition::Superscript;
    return TextPosition::Normal;
}

StyleChange FontSheetStyleRequest(const FontSheetChoices& choices, std::uint32_t bits,
                                  std::uint32_t uniform)
{
    StyleChange request;
    const std::pair<TriState, std::uint32_t> boxes[] = {
        {choices.bold, EngineStyle::kBold},
        {choices.italic, EngineStyle::kItalic},
        {choices.underline, EngineStyle::kUnderline}};
    for (const auto& [state, bit] : boxes) {
        if (state != TriState::Mixed)
            Want(request, bit, state == TriState::On, bits, uniform);
    }
    // Both position bits are requested separately. Choosing superscript over text that is all
    // subscript (bits 0x2000, uniform 0x3000) gives mask 0x3000 and values 0x1000.
    Want(request, EngineStyle::kSuperscript, choices.position == TextPosition::Superscript, bits,
         uniform);
    Want(request, EngineStyle::kSubscript, choices.position == TextPosition::Subscript, bits,
         uniform);
    return request;
}

} // namespace qx
