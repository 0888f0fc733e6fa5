/*
 * Takes the custom sort setting through its default, a store and reload, and a stored value that
 * cannot be loaded.
 */
#include "database/index/sort_order_setting.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(CustomSortSetting, DefaultRoundTripAndDamage)
{
    test::ScopedConfigDir config;
    SortSpec spec = settings::CustomSort.Get();
    ASSERT_EQ(spec.keyCount, 1);
    EXPECT_EQ(spec.keys[0].keyCode, kSortKeyAuthor);
    EXPECT_EQ(spec.keys[0].ascending, 1);

    SortSpec mine;
    mine.AddKey(SortSpecKey(kSortKeyDate, 0));
    mine.AddKey(SortSpecKey(4, 1));
    mine.yearOnly = 1;
    settings::CustomSort.Set(mine);
    EXPECT_TRUE(settings::CustomSort.Get().IsEqual(mine));
    EXPECT_EQ(GetProfileBinary("Database Settings", "Custom Sort")->size(), kSortSpecArchiveSize);

    // The leading 7 exceeds the six keys a spec can have. Get then answers a spec without keys,
    // not the author default.
    WriteProfileBinary("Database Settings", "Custom Sort", {7, 1, 2}); // seven keys: damaged
    EXPECT_EQ(settings::CustomSort.Get().keyCount, 0);
}

} // namespace
} // namespace qx
