#include "database/index/hash_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// Keys kept by the owner, as the record set cache keeps them; the hash is chosen by the test.
struct Owner {
    std::vector<std::string> keys;
    HashSlots<uint32_t> slots;

    void Add(const std::string& key, uint32_t hash)
    {
        slots.Insert(hash, static_cast<uint32_t>(keys.size()));
        keys.push_back(key);
    }
    uint32_t Find(const std::string& key, uint32_t hash) const
    {
        return slots.Find(hash, [&](uint32_t entry) { return keys[entry] == key; });
    }
};

// Equal hashes, hashes equal modulo the table size, and growth past many sizes: every key is
// found at its own entry and a missing key is not, whatever runs the probes cross.
TEST(HashSlotsTest, FindsEveryEntryThroughCollisionsAndGrowth)
{
    Owner owner;
    EXPECT_EQ(owner.Find("a", 1), HashSlots<uint32_t>::kNone);
    constexpr uint32_t kKeys = 3000;
    for (uint32_t i = 0; i < kKeys; ++i) {
        // Every fourth key shares hash 7; the others share their low bits in runs.
        const uint32_t hash = i % 4 == 0 ? 7 : (i << 12) | 5;
        owner.Add("k" + std::to_string(i), hash);
    }
    EXPECT_EQ(owner.slots.Size(), kKeys);
    for (uint32_t i = 0; i < kKeys; ++i) {
        const uint32_t hash = i % 4 == 0 ? 7 : (i << 12) | 5;
        EXPECT_EQ(owner.Find("k" + std::to_string(i), hash), i) << i;
    }
    EXPECT_EQ(owner.Find("k1", 7), HashSlots<uint32_t>::kNone);      // key under another hash
    EXPECT_EQ(owner.Find("missing", 7), HashSlots<uint32_t>::kNone); // probe through the run
}

// Clear empties the table; entries inserted again are found under their new numbers.
TEST(HashSlotsTest, ClearForgetsEntriesAndTakesNewOnes)
{
    Owner owner;
    for (uint32_t i = 0; i < 100; ++i)
        owner.Add("k" + std::to_string(i), i);
    owner.slots.Clear();
    EXPECT_EQ(owner.slots.Size(), 0u);
    EXPECT_EQ(owner.Find("k3", 3), HashSlots<uint32_t>::kNone);
    owner.keys = {"k3", "k9"};
    owner.slots.Insert(3, 0);
    owner.slots.Insert(9, 1);
    EXPECT_EQ(owner.Find("k3", 3), 0u);
    EXPECT_EQ(owner.Find("k9", 9), 1u);
    EXPECT_EQ(owner.Find("k4", 4), HashSlots<uint32_t>::kNone);
}

// A narrow entry type: its largest value marks free slots and is never answered as an entry.
TEST(HashSlotsTest, NarrowEntryNumbers)
{
    HashSlots<uint16_t> slots;
    for (uint16_t i = 0; i < 1000; ++i)
        slots.Insert(i * 31u, i);
    for (uint16_t i = 0; i < 1000; ++i)
        EXPECT_EQ(slots.Find(i * 31u, [&](uint16_t entry) { return entry == i; }), i);
    EXPECT_EQ(slots.Find(5, [](uint16_t) { return true; }), HashSlots<uint16_t>::kNone);
}

} // namespace
} // namespace qx
