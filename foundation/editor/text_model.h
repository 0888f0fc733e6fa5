// KxTextModel: the text under the editor, as the edit bookkeeping sees it. The program's
// editor control answers it over its text widget; KxMemoryTextModel
// (tests/foundation/memory_text_model.h) answers it in memory for tests, benchmarks and fuzzing.
//
// Text is the 8-bit bytes of the file; a position is a byte index 0..GetLength(). Line breaks
// are one character ('\n'; a lone '\r' also ends a line); line n starts after the n-th break.
// A text of length 0 has one line. Positions given to the model are clamped to the text.
//
// The model performs raw changes only: it records no undo step, sets no modified flag and
// colours nothing. Every change the user makes goes through KxEditGateway (edit_gateway.h),
// which calls Replace here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

using KxPos = std::int32_t;

struct KxRange {
    KxPos start = 0;
    KxPos end = 0;
    bool Empty() const { return start == end; }
    KxPos Length() const { return end - start; }
    bool operator==(const KxRange&) const = default;
};

class KxTextModel {
public:
    virtual ~KxTextModel() = default;

    virtual KxPos GetLength() const = 0;
    // The bytes from..to-1 (clamped; empty when to <= from).
    virtual std::string GetTextRange(KxPos from, KxPos to) const = 0;
    std::string GetText() const { return GetTextRange(0, GetLength()); }

    // The selection, start <= end.
    virtual KxRange GetSelection() const = 0;
    virtual void SetSelection(KxPos start, KxPos end) = 0;

    virtual int GetLineCount() const = 0;
    // The line holding the position (the last line for the text's length).
    virtual int LineFromPosition(KxPos position) const = 0;
    // First position of the line; GetLength() for a line past the last.
    virtual KxPos LineStart(int line) const = 0;
    // Characters of the line before its break.
    virtual KxPos LineLength(int line) const = 0;

    // Replaces from..to-1 by the text; afterwards the selection is the empty caret after the
    // inserted text.
    virtual void Replace(KxPos from, KxPos to, std::string_view text) = 0;
    // Replaces the whole text; the selection becomes the caret at 0.
    virtual void SetAllText(std::string_view text) = 0;

    // Gives from..to-1 the colour class (0..9).
    virtual void SetColourClass(KxPos from, KxPos to, int colourClass) = 0;
    // The colour class of the character at the position (0 past the end).
    virtual int GetColourClass(KxPos position) const = 0;

    // Redraw switch around multi-step changes (the widget stops painting); nothing in memory.
    virtual void SetRedraw(bool) {}
    // Scrolls the caret into view.
    virtual void ScrollCaret() {}
};

} // namespace qx
