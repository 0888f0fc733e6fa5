// KxLineMarkers: the marks the script editor keeps on lines (a margin mark, a bookmark and an
// indicator), following the text through every insertion and deletion, and the bookmark
// search that wraps round the text.
//
// Each entry names a line and the position of that line's first character when it was marked;
// after an edit the position moves with the text and the line is found again from it. An entry
// left without flags is removed, and no two entries name the same line after an update.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/editor/text_model.h"

namespace qx {

namespace kx_marker {
inline constexpr std::uint8_t kMarginMark = 0x01;
inline constexpr std::uint8_t kBookmark = 0x02;
inline constexpr std::uint8_t kIndicator = 0x04;
} // namespace kx_marker

struct KxLineMarker {
    int line = 0;
    KxPos index = 0; // first character of the line when it was marked, moved by edits since
    std::uint8_t flags = 0;
    bool operator==(const KxLineMarker&) const = default;
};

enum class KxMarkerOperation { kClear = 0, kSet = 1, kToggle = 2 };

class KxLineMarkers {
public:
    // The flags of the line's entry; 0 when it has none.
    std::uint8_t Get(int line) const;
    // Clears, sets or toggles bits on a line of the model; a line outside the text changes
    // nothing (false).
    bool Set(const KxTextModel& model, int line, std::uint8_t bits, KxMarkerOperation operation);
    // Clears the bits on every line.
    void Clear(std::uint8_t bits);
    // After the model's text had from..to-1 deleted (`deleted`) or to - from characters
    // inserted at from: entries move with their text. A deletion removes the entries of the
    // lines that lie wholly inside it; an entry whose line start the deletion joins to the line
    // before moves to that join. Entries that come to name one line are merged (their flags
    // unioned). True when the margin should be drawn again (lines changed or more than one
    // character changed).
    bool TextChanged(const KxTextModel& model, bool deleted, KxPos from, KxPos to);
    // The whole text was replaced (undo, redo, a new text): each entry keeps its position,
    // clamped to the text, and takes the line that now holds it.
    void TextReplaced(const KxTextModel& model);
    // The next line with a bookmark after (forward) or before the caret line, wrapping round
    // the text and never the caret line itself; -1 when there is none.
    int FindBookmark(int caretLine, int lineCount, bool forward) const;

    const std::vector<KxLineMarker>& Entries() const { return m_entries; }

private:
    // Merges entries that name the same line (flags unioned into the first).
    void MergeSameLines();

    std::vector<KxLineMarker> m_entries;
};

} // namespace qx
