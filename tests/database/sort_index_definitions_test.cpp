/*
 * Pins the sort specs that a new database gets for its sort indexes, and the later filling in of
 * specs that have no keys. Both functions under test take an index number and a custom spec. The
 * results are compared as plain lists of key codes and by their maintained flag.
 */
#include "database/sort_index_definitions.h"

#include <vector>

#include <gtest/gtest.h>

#include "database/db_header.h"

namespace qx {
namespace {

// Expects ascending to be 1 on the keys as it collects their codes, so a descending key fails here
// even when the codes match.
std::vector<int> Codes(const SortSpec& spec)
{
    std::vector<int> codes;
    for (int i = 0; i < spec.keyCount; ++i) {
        EXPECT_EQ(spec.keys[i].ascending, 1);
        codes.push_back(spec.keys[i].keyCode);
    }
    return codes;
}

TEST(SortIndexDefinitionsTest, NewDatabaseDefinitions)
{
    SortSpec custom;
    custom.AddKey(SortSpecKey(kSortKeyTitle, 1));
    custom.maintained = 1;
    const std::vector<std::vector<int>> expected = {
        {0},        {255, 254, 253}, {255, 253, 254}, {250, 254, 253},
        {254, 253}, {253, 255, 254}, {44, 255, 254},  {254},
        {252},
    };
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        SCOPED_TRACE(i);
        const SortSpec spec = DefaultSortIndexSpec(i, custom);
        // Past the nine listed entries the spec is one key with code i - 8: index 9 gives 1, index
        // 10 gives 2.
        EXPECT_EQ(Codes(spec), i < expected.size() ? expected[i] : std::vector<int>{int(i) - 8});
        // The custom spec has maintained set to 1, yet indexes from 2 on must answer 0.
        EXPECT_EQ(spec.maintained, i < 2 ? 1 : 0);
    }
}

TEST(SortIndexDefinitionsTest, CompletionFillsOnlyEmptyIndexesFromSeven)
{
    SortSpec custom;
    custom.AddKey(SortSpecKey(kSortKeyAuthor, 1));
    SortSpec empty;
    for (unsigned i : {0u, 6u}) {
        SortSpec spec = empty;
        EXPECT_FALSE(CompleteSortIndexSpec(i, spec, custom));
        EXPECT_EQ(spec.keyCount, 0);
    }
    SortSpec held;
    held.AddKey(SortSpecKey(3, 0));
    held.maintained = 1;
    // Index 20 is in the range that gets filled, but a spec that already has a key stays as it is.
    EXPECT_FALSE(CompleteSortIndexSpec(20, held, custom));
    EXPECT_EQ(held.keyCount, 1);
    EXPECT_EQ(held.keys[0].keyCode, 3);
    EXPECT_EQ(held.maintained, 1);
    for (unsigned i : {7u, 8u, 9u, 53u}) {
        SortSpec spec = empty;
        EXPECT_TRUE(CompleteSortIndexSpec(i, spec, custom));
        EXPECT_EQ(spec.keyCount, 1);
        EXPECT_EQ(spec.maintained, 0);
    }
}

} // namespace
} // namespace qx
