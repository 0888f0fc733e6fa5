#include "platform/adler32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qx {
namespace {

// Every length across the vector width and the reduction run, random and all-ones bytes (the
// largest sums), from a fresh start and continued from earlier checksums.
TEST(Adler32Test, EqualsZlibsChecksum)
{
    std::mt19937 random(9);
    std::vector<uint8_t> noise(40000), full(40000, 0xFF);
    for (auto& b : noise)
        b = static_cast<uint8_t>(random());
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
    for (const std::vector<uint8_t>* bytes : {&noise, &full}) {
        for (size_t size = 0; size <= 12000; size += size < 600 ? 1 : 37) {
            for (const uint32_t start : {1u, 0xFFF0FFF0u, PlainAdler32(bytes->data() + 1, 999)}) {
                ASSERT_EQ(Adler32(bytes->data() + 3, size, start),
                          PlainAdler32(bytes->data() + 3, size, start))
                    << size << " " << start;
            }
        }
        EXPECT_EQ(Adler32(bytes->data(), bytes->size()),
                  PlainAdler32(bytes->data(), bytes->size()));
    }
}

} // namespace
} // namespace qx
