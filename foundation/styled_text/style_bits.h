// Style bits of the styled-text control and the rules that change them.
//
// The control's bits: 1 bold, 2 italic, 4 underline, 0x1000 superscript, 0x2000 subscript.
// Stored runs use 0x100 and 0x200 for superscript and subscript, output sinks 0x20 and 0x40;
// the other bits are the same.
//
// ComputeStyleChange is the toggle rule of the formatting commands: a requested bit that is
// already set over the whole range is cleared instead. FilterStyledTextShortcut's decision is
// DecideStyledTextShortcut, so the key table is tested without a window.
#pragma once

#include <cstdint>

namespace qx {

namespace EngineStyle {
inline constexpr std::uint32_t kBold = 0x0001;
inline constexpr std::uint32_t kItalic = 0x0002;
inline constexpr std::uint32_t kUnderline = 0x0004;
inline constexpr std::uint32_t kSuperscript = 0x1000;
inline constexpr std::uint32_t kSubscript = 0x2000;
inline constexpr std::uint32_t kAll = 0xFFFFFFFF;
// The bits the control keeps; others are accepted and ignored.
inline constexpr std::uint32_t kKnown = kBold | kItalic | kUnderline | kSuperscript | kSubscript;
} // namespace EngineStyle

std::uint32_t RunBitsToEngine(std::uint16_t runBits);
std::uint16_t EngineBitsToRun(std::uint32_t engineBits);
// Output sink bits (1, 2, 4, 0x20, 0x40) to the control's; other bits are dropped.
std::uint32_t SinkBitsToEngine(std::uint32_t sinkBits);

// The bits to apply: `values` under `mask` (bits outside `mask` stay as they are).
struct StyleChange {
    std::uint32_t values = 0;
    std::uint32_t mask = 0;
};

// What PaigeSetStyleBits applies, given the range's current bits, the mask of the bits that
// are the same over the whole range, and the requested bits under their mask. Bits 0 under
// all ones makes the range plain. Entries 15 and 16 exclude each other; 20 and 21 are never
// applied.
StyleChange ComputeStyleChange(std::uint32_t currentBits, std::uint32_t uniformMask,
                               std::uint32_t bits, std::uint32_t mask);

// What a key pressed in a styled-text control does.
enum class ShortcutAction { kNone, kSelectAll, kCopy, kPaste, kCut, kUndo, kPlain, kToggleStyle };

struct ShortcutDecision {
    ShortcutAction action = ShortcutAction::kNone;
    std::uint32_t bit = 0;  // kToggleStyle: the style to toggle
    std::uint32_t mask = 0; // kToggleStyle: the bits it sets or clears
};

// Ctrl without Alt: A select all, C copy, V paste, X cut, Z undo, T plain, B/I/U toggle bold,
// italic, underline, "=" subscript; with Shift only "=" (superscript; "+" is the same key).
// `key` is the upper-case letter or the character of the key.
ShortcutDecision DecideStyledTextShortcut(int key, bool ctrl, bool alt, bool shift);

// The bits a toggle key requests: `bit` when it is not set over the whole selection, else 0.
std::uint32_t ToggleRequest(std::uint32_t bit, std::uint32_t currentBits,
                            std::uint32_t uniformMask);

} // namespace qx
