/*
 * Checks that flags set on lines stay with those lines while the text is edited, and that
 * bookmarks can be searched from a caret line. The text model and the markers are separate
 * objects, so each edit takes two steps: the model is changed first, then the markers are told the
 * range and whether it was a deletion.
 */
#include "foundation/editor/line_markers.h"

#include <gtest/gtest.h>

#include "foundation/editor/memory_text_model.h"

namespace qx {
namespace {

using namespace kx_marker;

struct LineMarkersTest : ::testing::Test {
    // An edit of the model followed by the markers' upkeep, as the editor runs them.
    void Insert(KxPos at, std::string_view text)
    {
        model.Replace(at, at, text);
        markers.TextChanged(model, false, at, at + static_cast<KxPos>(text.size()));
    }
    void Delete(KxPos from, KxPos to)
    {
        model.Replace(from, to, "");
        // These are positions in the text before the deletion; the model no longer holds that
        // range when the markers hear of it.
        markers.TextChanged(model, true, from, to);
    }
    KxMemoryTextModel model{"l0\nl1\nl2\nl3\nl4\n"};
    KxLineMarkers markers;
};

TEST_F(LineMarkersTest, ToggleTwiceLeavesNoEntryAndLinesOutsideTheTextAreIgnored)
{
    EXPECT_TRUE(markers.Set(model, 2, kBookmark, KxMarkerOperation::kToggle));
    EXPECT_EQ(markers.Get(2), kBookmark);
    markers.Set(model, 2, kMarginMark, KxMarkerOperation::kSet);
    EXPECT_EQ(markers.Get(2), kBookmark | kMarginMark);
    markers.Set(model, 2, kBookmark, KxMarkerOperation::kToggle);
    markers.Set(model, 2, kMarginMark, KxMarkerOperation::kClear);
    // Clearing the last flag of a line removes its entry, rather than leaving one with no flags.
    EXPECT_TRUE(markers.Entries().empty());
    // Five breaks make six lines, 0 to 5, the last one empty, so 6 is the first line refused.
    EXPECT_FALSE(markers.Set(model, 6, kBookmark, KxMarkerOperation::kSet));
    EXPECT_FALSE(markers.Set(model, -1, kBookmark, KxMarkerOperation::kSet));
    EXPECT_TRUE(markers.Entries().empty());
}

TEST_F(LineMarkersTest, MarksFollowTheirLinesThroughEdits)
{
    markers.Set(model, 2, kBookmark, KxMarkerOperation::kSet);
    Insert(3, "\n"); // a line break before the marked line
    EXPECT_EQ(markers.Get(3), kBookmark);
    EXPECT_EQ(markers.Get(2), 0);
    Delete(3, 4); // and deleted again
    EXPECT_EQ(markers.Get(2), kBookmark);
    Insert(0, "x"); // typing earlier on another line keeps the line
    EXPECT_EQ(markers.Get(2), kBookmark);
    Insert(7, "more"); // typing at the start of the marked line itself
    EXPECT_EQ(markers.Get(2), kBookmark);
}

TEST_F(LineMarkersTest, DeletingLinesRemovesTheirMarksAndJoinedLinesUniteTheirFlags)
{
    markers.Set(model, 2, kBookmark, KxMarkerOperation::kSet);
    markers.Set(model, 4, kIndicator, KxMarkerOperation::kSet);
    Delete(3, 9); // lines 1 and 2, whole
    EXPECT_EQ(model.GetText(), "l0\nl3\nl4\n");
    EXPECT_EQ(markers.Get(2), kIndicator);
    EXPECT_EQ(markers.Entries().size(), 1u);

    KxMemoryTextModel joined("a\nb\nc\n");
    KxLineMarkers marks;
    marks.Set(joined, 0, kMarginMark, KxMarkerOperation::kSet);
    marks.Set(joined, 1, kBookmark, KxMarkerOperation::kSet);
    joined.Replace(1, 2, "");
    marks.TextChanged(joined, true, 1, 2);
    EXPECT_EQ(marks.Get(0), kMarginMark | kBookmark);
    EXPECT_EQ(marks.Entries().size(), 1u);
}

TEST_F(LineMarkersTest, ADeletionThatJoinsAMarkedLineNeverSendsItBeforeTheJoin)
{
    // Deleting "\nl1\nl" takes the break before line 1 and more: the mark of line 1 goes
    // to the join, not five characters before its old place.
    markers.Set(model, 1, kBookmark, KxMarkerOperation::kSet);
    Delete(2, 7);
    EXPECT_EQ(model.GetText(), "l02\nl3\nl4\n");
    ASSERT_EQ(markers.Entries().size(), 1u);
    EXPECT_EQ(markers.Get(0), kBookmark);
    EXPECT_EQ(markers.Entries()[0].index, 2);
}

TEST_F(LineMarkersTest, ReplacedTextKeepsMarksInsideIt)
{
    markers.Set(model, 4, kBookmark, KxMarkerOperation::kSet);
    model.SetAllText("short\n");
    // A full replacement has no range to follow. The new text is shorter than the marked line's
    // old place, so the entry must survive and be brought within the new line count.
    markers.TextReplaced(model);
    ASSERT_EQ(markers.Entries().size(), 1u);
    EXPECT_LT(markers.Entries()[0].line, model.GetLineCount());
}

TEST_F(LineMarkersTest, BookmarkSearchWrapsAndSkipsTheCaretLine)
{
    EXPECT_EQ(markers.FindBookmark(0, 6, true), -1);
    markers.Set(model, 1, kBookmark, KxMarkerOperation::kSet);
    EXPECT_EQ(markers.FindBookmark(1, 6, true), -1) << "a lone bookmark on the caret line";
    markers.Set(model, 3, kBookmark, KxMarkerOperation::kSet);
    markers.Set(model, 4, kMarginMark, KxMarkerOperation::kSet);
    struct Case {
        int caret;
        bool forward;
        int found;
    };
    for (const Case& c : {Case{0, true, 1}, Case{1, true, 3}, Case{3, true, 1}, Case{5, true, 1},
                          Case{0, false, 3}, Case{3, false, 1}, Case{1, false, 3}})
        EXPECT_EQ(markers.FindBookmark(c.caret, 6, c.forward), c.found)
            << c.caret << (c.forward ? " forward" : " backward");
}

} // namespace
} // namespace qx
