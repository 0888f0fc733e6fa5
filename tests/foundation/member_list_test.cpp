/*
 * Checks the logic behind an editor's member list: entry order, lookup by typed prefix, the
 * expression at the caret, and popup placement. The functions take plain values and return plain
 * values, so results are compared directly. Only the caret test needs a document, which an
 * in-memory text model supplies in place of a window.
 */
#include "foundation/editor/member_list.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "foundation/editor/generic_formater.h"
#include "tests/foundation/memory_text_model.h"

namespace qx {
namespace {

TEST(MemberList, OrderGroupsByKindThenTextIgnoringCase)
{
    std::vector<KxMemberItem> items = {
        {"zeta", 0x4000}, {"Beta", 0}, {"alpha", 0x8000}, {"Alpha", 0}, {"gamma", 0x4000}};
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return MemberItemLess(a, b, true); });
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "Beta", "gamma", "zeta", "alpha"}));
    // "Alpha" and "alpha" differ only in case; a stable sort keeps tied entries in the order left
    // by the first sort, where "Alpha" came earlier.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return MemberItemLess(a, b, false); });
    EXPECT_EQ(items.front().text, "Alpha");
    EXPECT_EQ(items.back().text, "zeta");
    // 0xC005 has both grouping bits (0x4000 and 0x8000) set; the picture number is what remains,
    // 5.
    EXPECT_EQ(KxMemberItem({"x", 0xC005}).Picture(), 5);
}

TEST(MemberList, TypedPrefixSelectsTheFirstEntryInAnyCase)
{
    const std::vector<KxMemberItem> items = {{"Add", 0}, {"Count", 0}, {"CountAll", 0}};
    struct Case {
        const char* prefix;
        int index;
    };
    // The first match wins, so "c" gives Count at 1, while "counta" is too long for Count and
    // reaches CountAll. An empty prefix selects nothing.
    for (const Case& c : {Case{"", -1}, Case{"c", 1}, Case{"COUNTA", 2}, Case{"countall", 2},
                          Case{"countalls", -1}, Case{"x", -1}, Case{"a", 0}})
        EXPECT_EQ(FindListEntry(items, c.prefix), c.index) << c.prefix;
}

TEST(MemberList, ExpressionAndWordAtTheCaret)
{
    CKxGenericFormater language;
    language.SetCommentPrefix("'");
    // The second line starts at 6; "obj" covers 10 to 12, its dot is 13, and "Na" covers 18 and
    // 19.
    KxMemoryTextModel model("x = 1\ny = obj.sub.Na + 2\n");
    KxMemberExpression expression;
    KxPos lineStart = -1;
    // The caret after "Na".
    model.SetSelection(20, 20);
    ASSERT_TRUE(ParseMemberAtCaret(model, &language, false, -1, expression, lineStart));
    EXPECT_EQ(lineStart, 6);
    EXPECT_EQ(expression.qualifier, "obj.sub");
    EXPECT_EQ(expression.word, "Na");
    // A given position backs over " + " to the word.
    ASSERT_TRUE(ParseMemberAtCaret(model, &language, false, 22, expression, lineStart));
    EXPECT_EQ(expression.word, "Na");
    // While "." is typed after "obj": the qualifier is obj and the word is still empty.
    model.SetSelection(13, 13);
    ASSERT_TRUE(ParseMemberAtCaret(model, &language, true, -1, expression, lineStart));
    EXPECT_EQ(expression.qualifier, "obj");
    EXPECT_FALSE(ParseMemberAtCaret(model, nullptr, false, -1, expression, lineStart));

    EXPECT_EQ(ListWordAt(model, 18), "Na");
    EXPECT_EQ(ListWordAt(model, 10), "obj");
    // Position 5 holds the line break after "x = 1".
    EXPECT_EQ(ListWordAt(model, 5), "");
    EXPECT_EQ(ListWordAt(model, -1), "");
}

TEST(MemberList, ListAndTipPlacement)
{
    // 3 * 16 + 2 = 50; 25 entries get the height of ten rows, 10 * 16 + 2 = 162.
    EXPECT_EQ(MemberListHeight(3, 16), 50);
    EXPECT_EQ(MemberListHeight(25, 16), 162);
    // Room below: list under the line, tip above it.
    KxPopupPlacement below = PlaceMemberList(100, 200, 15, 162, 1024);
    // 200 + 15 + 1 = 216.
    EXPECT_EQ(below.y, 216);
    EXPECT_TRUE(below.tipAbove);
    EXPECT_EQ(below.tipAnchorY, 199);
    // Near the bottom: list above, tip below.
    KxPopupPlacement above = PlaceMemberList(100, 900, 15, 162, 1024);
    // Below the line the list would end at 900 + 15 + 1 + 162 = 1078, past 1024.
    EXPECT_EQ(above.y, 900 - 162 - 1);
    EXPECT_FALSE(above.tipAbove);
    EXPECT_EQ(above.tipAnchorY, 916);

    KxTipPlacement tip = PlaceTip(500, 300, false, 200, 14, 600, 1024);
    // A text 200 wide starting at 500 would pass 600, so x becomes 600 - 200.
    EXPECT_EQ(tip.x, 400);
    EXPECT_EQ(tip.y, 300);
    EXPECT_EQ(tip.width, 207);
    EXPECT_EQ(tip.height, 18);
    tip = PlaceTip(10, 300, true, 100, 14, 600, 1024);
    EXPECT_EQ(tip.y, 300 - 14 - 4);
    tip = PlaceTip(10, 1015, false, 100, 14, 600, 1024);
    // 1015 + 18 = 1033 exceeds 1024, so the tip flips above although below was asked for.
    EXPECT_TRUE(tip.above);
    EXPECT_EQ(tip.y, 1015 - 18);
}

} // namespace
} // namespace qx
