/*
 * Turns plain numbers and text into the member list's order and matches, the expression or word at
 * a position, and screen places for the list and its tip. Nothing here keeps state: results go
 * back by value or through the reference parameters. ParseMemberAtCaret supplies the line start
 * from which a list's anchor is worked out, and ListWordAt reads a word from an anchor onward,
 * which FindListEntry can take as its prefix.
 */
#include "foundation/editor/member_list.h"

#include <algorithm>

namespace qx {

namespace {

// Folding up rather than down puts "_" (0x5F) after the letters, since "Z" is 0x5A.
char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Compares ignoring ASCII case: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        const unsigned char x = static_cast<unsigned char>(FoldAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsWordByte(char c)
{
    return KxIsWordChar(static_cast<unsigned char>(c));
}

} // namespace

bool MemberItemLess(const KxMemberItem& a, const KxMemberItem& b, bool groupByKind)
{
    if (groupByKind && a.Kind() != b.Kind())
        return a.Kind() < b.Kind();
    return CompareNoCase(a.text, b.text) < 0;
}

int FindListEntry(const std::vector<KxMemberItem>& items, std::string_view prefix)
{
    if (prefix.empty())
        return -1;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& text = items[i].text;
        if (text.size() >= prefix.size() &&
            CompareNoCase(text.substr(0, prefix.size()), prefix) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool ParseMemberAtCaret(const KxTextModel& model, CKxFormater* formater, bool insertDot,
                        KxPos position, KxMemberExpression& expression, KxPos& lineStart)
{
    expression = KxMemberExpression{};
    const bool atCaret = position < 0;
    if (atCaret)
        position = model.GetSelection().start;
    position = std::clamp(position, KxPos{0}, model.GetLength());
    const int line = model.LineFromPosition(position);
    // Set before the parse can fail: ListAllMembers uses it without looking at the result.
    lineStart = model.LineStart(line);
    std::string text = model.GetTextRange(lineStart, lineStart + model.LineLength(line));
    int column = static_cast<int>(position - lineStart);
    column = std::clamp(column, 0, static_cast<int>(text.size()));
    // The dot goes only into this copy of the line: "ab" with column 2 is parsed as "ab." with
    // column 3.
    if (insertDot) {
        text.insert(static_cast<size_t>(column), 1, '.');
        ++column;
    }
    // In "foo(" column 4 steps back to 3, the end of "foo".
    if (!atCaret)
        while (column > 0 && !IsWordByte(text[static_cast<size_t>(column - 1)]))
            --column;
    if (!formater)
        return false;
    return formater->ParseMemberExpression(text, column, expression);
}

std::string ListWordAt(const KxTextModel& model, KxPos anchor)
{
    if (anchor < 0 || anchor > model.GetLength())
        return {};
    const int line = model.LineFromPosition(anchor);
    const KxPos end = model.LineStart(line) + model.LineLength(line);
    const std::string rest = model.GetTextRange(anchor, end);
    size_t n = 0;
    while (n < rest.size() && IsWordByte(rest[n]))
        ++n;
    return rest.substr(0, n);
}

KxPopupPlacement PlaceMemberList(int x, int y, int lineHeight, int listHeight, int screenHeight)
{
    KxPopupPlacement placement;
    placement.x = x;
    // With y 300, line height 16 and list height 172 the sum is 489: a screen height of 1080 puts
    // the list at 317, one of 480 puts it at 127.
    if (y + lineHeight + listHeight + 1 < screenHeight) {
        placement.y = y + lineHeight + 1;
        placement.tipAbove = true;
        placement.tipAnchorY = y - 1;
    } else {
        placement.y = y - listHeight - 1;
        placement.tipAbove = false;
        placement.tipAnchorY = y + lineHeight + 1;
    }
    return placement;
}

KxTipPlacement PlaceTip(int anchorX, int anchorY, bool above, int textWidth, int textHeight,
                        int ownerRight, int screenHeight)
{
    KxTipPlacement placement;
    placement.width = textWidth + 7;
    placement.height = textHeight + 4;
    placement.x = anchorX;
    if (placement.x + textWidth > ownerRight)
        placement.x = std::max(0, ownerRight - textWidth);
    if (anchorY + textHeight + 1 >= screenHeight)
        above = true;
    placement.above = above;
    // Above, the tip's bottom edge meets the anchor: anchor 99 and text height 13 give y 82 and
    // height 17.
    placement.y = above ? anchorY - textHeight - 4 : anchorY;
    return placement;
}

} // namespace qx
