/*
 * Pins the stored byte layout of a sort spec, its limit of six keys, what counts as equal, and the
 * mapping between sort choices and combo rows. The archive tests compare whole byte strings in
 * both directions, so a change of layout shows up even if storing and loading still agree with
 * each other.
 */
#include "database/index/sort_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/archive.h"
#include "platform/file.h"
#include "tests/support/archive_bytes.h"

namespace qx {
namespace {

std::vector<uint8_t> Store(SortSpec value)
{
    return test::Stored(value);
}
SortSpec Load(const std::vector<uint8_t>& bytes)
{
    return test::Loaded<SortSpec>(bytes);
}

// Pads to 25 bytes, one for the key count and four for each of six key slots, then adds the
// options byte. An archive thus has 26 bytes however many keys are used.
std::vector<uint8_t> Bytes(std::vector<uint8_t> head, uint8_t options)
{
    head.resize(25, 0);
    head.push_back(options);
    return head;
}

TEST(SortSpecTest, GoldenArchives)
{
    // The options byte of a default spec is 0x80, for emptyFirst. Setting maintained adds 0x40,
    // and the three options set together below make 0x38.
    EXPECT_EQ(Store(SortSpec()), Bytes({0}, 0x80));

    SortSpec author;
    author.AddKey(SortSpecKey(kSortKeyAuthor, 1));
    author.maintained = 1;
    EXPECT_EQ(Store(author), Bytes({0x01, 0xFF, 0x00, 0x01, 0x00}, 0xC0));

    SortSpec full;
    full.AddKey(SortSpecKey(kSortKeyTitle, 1));
    full.AddKey(SortSpecKey(kSortKeyDate, 0));
    full.emptyFirst = 0;
    full.firstAuthorOnly = full.lastNameOnly = full.yearOnly = 1;
    const std::vector<uint8_t> bytes =
        Bytes({0x02, 0xFE, 0x00, 0x01, 0x00, 0xFD, 0x00, 0x00, 0x00}, 0x38);
    EXPECT_EQ(Store(full), bytes);
    SortSpec loaded = Load(bytes);
    EXPECT_TRUE(loaded.IsEqual(full));
    EXPECT_EQ(loaded.emptyFirst, 0);
    EXPECT_EQ(loaded.maintained, 0);
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(SortSpecTest, AtMostSixKeys)
{
    SortSpec spec;
    for (int k = 0; k < kMaxSortKeys; ++k)
        EXPECT_TRUE(spec.AddKey(SortSpecKey(static_cast<uint8_t>(k + 1), 1)));
    EXPECT_FALSE(spec.AddKey(SortSpecKey(7, 1)));
    EXPECT_EQ(spec.keyCount, kMaxSortKeys);

    // A count of six is the highest that loads, even with the slots all zero.
    EXPECT_NO_THROW(Load(Bytes({6}, 0)));
    try {
        Load(Bytes({7}, 0));
        FAIL() << "a count of seven loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    EXPECT_THROW(Load({0x01, 0xFF, 0x00}), CArchiveException); // cut short
}

TEST(SortSpecTest, EqualityAndAssignIgnoreTheMaintainedFlag)
{
    SortSpec a;
    a.AddKey(SortSpecKey(kSortKeyAuthor, 1));
    a.AddKey(SortSpecKey(kSortKeyDate, 1));
    SortSpec b;
    b.Assign(a);
    b.maintained = 1;
    EXPECT_TRUE(a.IsEqual(b));

    SortSpec direction = b;
    direction.keys[1].ascending = 0;
    EXPECT_FALSE(a.IsEqual(direction));

    // Slot 2 lies beyond the keyCount of 2, so its contents do not affect equality.
    SortSpec unusedSlot = b;
    unusedSlot.keys[2] = SortSpecKey(12, 1);
    EXPECT_TRUE(a.IsEqual(unusedSlot));

    SortSpec option = b;
    option.yearOnly = 1;
    EXPECT_FALSE(a.IsEqual(option));

    // Assign copies the keys and options but leaves the target's own maintained flag, here 1
    // although a default spec has 0.
    SortSpec target;
    target.maintained = 1;
    target.Assign(option);
    EXPECT_EQ(target.maintained, 1);
    EXPECT_EQ(target.yearOnly, 1);
    EXPECT_EQ(target.keyCount, 2);
}

TEST(SortSpecTest, ComboItemsListChoiceZeroSeventh)
{
    // Choice 0 sits at item 6, choices 1 to 6 move up one row to items 0 to 5, and choice 7 stays.
    // Items outside 0 to 7 map to choice 1.
    const int items[8] = {6, 0, 1, 2, 3, 4, 5, 7};
    for (int choice = 0; choice < 8; ++choice) {
        EXPECT_EQ(SortChoiceToComboItem(choice), items[choice]);
        EXPECT_EQ(ComboItemToSortChoice(items[choice]), choice);
    }
    EXPECT_EQ(ComboItemToSortChoice(-1), 1);
    EXPECT_EQ(ComboItemToSortChoice(8), 1);
}

} // namespace
} // namespace qx
