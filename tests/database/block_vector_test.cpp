#include "database/index/block_vector.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qx {
namespace {

// Every element is found where it was put, across the growing blocks and several full ones,
// for element sizes that give different block shapes; references stay valid as the pool grows.
template <class T> void CheckPlaces(uint32_t count)
{
    BlockVector<T> pool;
    std::vector<const T*> places;
    for (uint32_t i = 0; i < count; ++i) {
        T value{};
        value[0] = static_cast<typename T::value_type>(i);
        places.push_back(&pool.push_back(value));
    }
    ASSERT_EQ(pool.size(), count);
    for (uint32_t i = 0; i < count; ++i) {
        ASSERT_EQ(&pool[i], places[i]) << i;
        ASSERT_EQ(pool[i][0], static_cast<typename T::value_type>(i)) << i;
    }
    EXPECT_GE(pool.Bytes(), size_t{count} * sizeof(T));
    pool.Clear();
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(pool.Bytes(), 0u);
}

TEST(BlockVector, ElementsStayWhereTheyWerePut)
{
    CheckPlaces<std::array<uint32_t, 1>>(3 * BlockVector<std::array<uint32_t, 1>>::kPerBlock + 5);
    CheckPlaces<std::array<uint32_t, 3>>(3 * BlockVector<std::array<uint32_t, 3>>::kPerBlock + 1);
    CheckPlaces<std::array<uint64_t, 600>>(70); // larger than 1/64 of a block: one a block
    // A small pool stays small.
    BlockVector<std::array<uint32_t, 3>> few;
    few.push_back({});
    EXPECT_LT(few.Bytes(), 1024u);
}

TEST(BytePool, TextsReadBackAcrossBlocksAndLongTexts)
{
    BytePool pool;
    std::vector<std::pair<uint32_t, std::string>> texts;
    for (int i = 0; i < 5000; ++i) {
        // Mostly short texts, now and then one longer than a block, and empty ones.
        std::string text = i % 997 == 0   ? std::string(BytePool::kBlockBytes + 3, 'L')
                           : i % 101 == 0 ? std::string()
                                          : "text " + std::to_string(i) + std::string(i % 60, 'x');
        texts.emplace_back(pool.Append(text), text);
    }
    for (const auto& [at, text] : texts)
        ASSERT_EQ(pool.View(at, static_cast<uint32_t>(text.size())), text);
    pool.Clear();
    EXPECT_LT(pool.Bytes(), 64u);
}

} // namespace
} // namespace qx
