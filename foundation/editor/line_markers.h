// KxLineMarkers: the marked lines of the script editor (margin marks, bookmarks and an
// indicator the editor draws but never sets) and their upkeep as the text changes. The list
// follows every insertion and deletion: a line break typed before a marked line moves the mark
// down with it, a deleted block takes the marks inside it, two marked lines joined into one
// keep the union of their flags. After the whole text is replaced (undo, redo) the marks are
// put back on the lines their positions now fall in.
//
// The script editor control owns one over its text model, calls OnTextChanged/OnTextReplaced
// from its KxEditHost hooks and repaints its margin after a change.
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
    int line = 0;       // 0-based
    KxPos position = 0; // character index of the line's first character when it was marked
    std::uint8_t flags = 0;
    bool operator==(const KxLineMarker&) const = default;
};

enum class KxMarkerOp { clear = 0, set = 1, toggle = 2 };

class KxLineMarkers {
public:
    explicit KxLineMarkers(KxTextModel& model) : m_model(model) {}

    // Flags of the line's entry, 0 when it has none.
    std::uint8_t GetLineMarkers(int line) const;
    // Line -1 is the caret's line; a line at or beyond the line count changes nothing. An
    // entry left without flags goes.
    void SetLineMarker(int line, std::uint8_t bits, KxMarkerOp op);
    void ClearLineMarkers(std::uint8_t bits);

    // Kinds a host switched off: their commands and toggles do nothing.
    void SetDisabledKinds(std::uint32_t mask) { m_disabled = mask; }
    bool IsMarkerKindEnabled(std::uint8_t kind) const { return (m_disabled & kind) == 0; }
    void ToggleMarginMark(int line);
    void ToggleBookmark(int line);
    void SetBookmark(int line, bool on);
    void ClearMarginMarks();
    void ClearBookmarks();
    // The next (or previous) bookmarked line from the caret's line, wrapping round and never the
    // caret's line itself; -1 when no other line holds a bookmark.
    int FindBookmark(bool forward) const;

    // Upkeep after from..to was deleted (deleted) or inserted. Answers whether more than one
    // character changed (the margin should be repainted).
    bool OnTextChanged(bool deleted, KxPos from, KxPos to);
    // The whole text was replaced: each mark goes to the line its position now falls in.
    void OnTextReplaced();

    const std::vector<KxLineMarker>& Markers() const { return m_markers; }

private:
    void MergeSameLines();

    KxTextModel& m_model;
    std::vector<KxLineMarker> m_markers;
    std::uint32_t m_disabled = 0;
};

} // namespace qx
