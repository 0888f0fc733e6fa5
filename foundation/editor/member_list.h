// What the script editor's member list and signature tip decide without a window: the items
// offered and their order, the entry that a typed prefix selects, the expression at the caret,
// the word the list completes, and where the list and the tip go on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/editor/formater.h"
#include "foundation/editor/text_model.h"

namespace qx {

// One name offered by the member list. The low 14 bits of the flags are the picture's index,
// bits 0x4000 and 0x8000 the item's kind (0, 0x4000, 0x8000 or 0xC000).
struct KxMemberItem {
    std::string text;
    std::uint32_t flags = 0;
    std::uint32_t Kind() const { return flags & 0xC000; }
    int Picture() const { return static_cast<int>(flags & 0x3FFF); }
    bool operator==(const KxMemberItem&) const = default;
};

// The list's order: by kind first (when grouping by kind), then by text ignoring case.
bool MemberItemLess(const KxMemberItem& a, const KxMemberItem& b, bool groupByKind);
// The first item whose text begins with the prefix, ignoring case; -1 for an empty prefix or
// when none does.
int FindListEntry(const std::vector<KxMemberItem>& items, std::string_view prefix);

// The expression at a position of the model's text (negative: the caret, the selection's
// start). A position given by the caller first moves back over characters that are not
// word characters. With `insertDot` a "." is taken as typed at the position first. False when
// the formater (none: always false) finds nothing. `lineStart` gets the line's first position.
bool ParseMemberAtCaret(const KxTextModel& model, CKxFormater* formater, bool insertDot,
                        KxPos position, KxMemberExpression& expression, KxPos& lineStart);
// The identifier (letters, digits, "_") that starts at the anchor, within its line; empty for
// a negative anchor.
std::string ListWordAt(const KxTextModel& model, KxPos anchor);

// The list shows at most this many rows at once; it is this wide.
inline constexpr int kMemberListRows = 10;
inline constexpr int kMemberListWidth = 150;
inline constexpr int MemberListHeight(int count, int itemHeight)
{
    return (count < kMemberListRows ? count : kMemberListRows) * itemHeight + 2;
}

struct KxPopupPlacement {
    int x = 0;
    int y = 0;
    bool tipAbove = false; // the tip goes above the line (the list is below)
    int tipAnchorY = 0;
};
// Where the list goes for an anchor character at screen point (x, y) on a line `lineHeight`
// high: below the line when it fits above the screen's bottom, else above the line; the tip
// takes the other side.
KxPopupPlacement PlaceMemberList(int x, int y, int lineHeight, int listHeight, int screenHeight);

struct KxTipPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool above = false; // the above flag after this placement (it sticks)
};
// The tip of a text measured `textWidth` x `textHeight` at the anchor: 7 and 4 pixels wider
// and higher than the text, moved left so the text does not pass the owner's right edge,
// below the anchor or above it; once the text would reach the screen's bottom below the
// anchor, it goes above from then on.
KxTipPlacement PlaceTip(int anchorX, int anchorY, bool above, int textWidth, int textHeight,
                        int ownerRight, int screenHeight);

} // namespace qx
