/*
 * Checks QuickPageStream against zlib, which must inflate its streams back to the exact input.
 * Small generators build the inputs: leaf pages full of repeats, seeded noise, and runs copied
 * from earlier bytes. One test runs them all and then repeats each call at the exact stream length
 * and one byte less, watching guard bytes behind the buffer. The other sets a size bound for
 * repetitive leaves and expects 0, the refusal value, for noise and for an oversized input.
 */
#include "database/storage/page_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "database/storage/btree_node.h"

namespace qx::test {
namespace {

using Image = std::vector<uint8_t>;

// A leaf as an index of sparse record sets leaves it: chunk items of one key whose data is
// the empty chunk image over and over, the zero gap, the slot directory.
Image LeafOfEmptyChunks(const std::string& key, int items)
{
    Image page(kPageSize, 0);
    std::vector<ItemBytes> spans;
    std::vector<Image> bytes;
    for (int i = 0; i < items; ++i) {
        Image item(key.begin(), key.end());
        item.push_back(0);
        // The 200 equals the data length that follows: 50 chunks of 4 bytes. With key "ab" an item
        // is 2 + 1 + 4 + 200 = 207 bytes, so nine take 1863 of the page's 2048.
        item.insert(item.end(), {static_cast<uint8_t>(i), 0, 200, 0});
        for (int c = 0; c < 50; ++c)
            item.insert(item.end(), {3, 0, 0, 0x7F});
        bytes.push_back(std::move(item));
    }
    for (const Image& item : bytes)
        spans.emplace_back(item);
    NodeView node(page.data());
    node.Format(kLeafNode, 0x12345, 0x23456);
    node.SetItems(spans);
    return page;
}

// The standard fixes mt19937's output, so a seed gives the same image everywhere. An alphabet of 4
// yields only the values 0 to 3.
Image Random(size_t size, uint32_t seed, int alphabet = 256)
{
    std::mt19937 random(seed);
    Image image(size);
    for (auto& b : image)
        b = static_cast<uint8_t>(random() % static_cast<uint32_t>(alphabet));
    return image;
}

// Noise and copies from anywhere earlier, of every length and distance deflate can code.
Image Copies(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Image image;
    while (image.size() < size) {
        const size_t length = 1 + random() % 300;
        if (image.empty() || random() % 3 == 0) {
            for (size_t i = 0; i < length; ++i)
                image.push_back(static_cast<uint8_t>(random() % 8));
        } else {
            const size_t distance = 1 + random() % image.size();
            // The source index moves along as the image grows, so a distance shorter than the
            // length repeats bytes just written: distance 1 extends the last byte into a run.
            for (size_t i = 0; i < length; ++i)
                image.push_back(image[image.size() - distance]);
        }
    }
    // The last run can overshoot by up to 299 bytes.
    image.resize(size);
    return image;
}

Image Inflated(const uint8_t* stream, uint32_t length, size_t size)
{
    // The spare byte exposes a stream that inflates one byte too long, since got then exceeds size
    // and the comparison fails. It also gives the empty image a real buffer.
    Image image(size + 1);
    uLongf got = image.size();
    EXPECT_EQ(uncompress(image.data(), &got, stream, length), Z_OK);
    image.resize(got);
    return image;
}

struct Case {
    std::string name;
    Image image;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases{
        {"empty", {}},
        {"one byte", {0x41}},
        {"three bytes", {1, 2, 3}},
        {"four bytes", {1, 2, 3, 4}},
        {"zero page", Image(kPageSize, 0)},
        {"one byte repeated", Image(kPageSize, 0x7F)},
        {"all byte values", {}},
        {"random page", Random(kPageSize, 1)},
        {"four-letter page", Random(kPageSize, 2, 4)},
        {"leaf, short key", LeafOfEmptyChunks("ab", 9)},
        {"leaf, long key", LeafOfEmptyChunks(std::string(300, 'k'), 3)},
        {"leaf, one item", LeafOfEmptyChunks("word", 1)},
        {"largest size", Copies(32768, 3)},
    };
    // Index 6 is "all byte values", so a case inserted before it in the list must move this index
    // too.
    for (int b = 0; b < 512; ++b)
        cases[6].image.push_back(static_cast<uint8_t>(b));
    // The farthest distance: the start again at the end.
    Image far(32768, 0);
    const Image noise = Random(900, 4);
    std::copy(noise.begin(), noise.end(), far.begin());
    // The second copy starts at 32768 - 900 = 31868, which is also its distance from the first.
    std::copy(noise.begin(), noise.end(), far.end() - static_cast<long>(noise.size()));
    cases.push_back({"farthest copy", far});
    for (int period = 1; period <= 9; ++period) {
        Image image(kPageSize);
        // Period 3 gives 0, 37, 74, 0 and so on; the values within a period stay distinct up to 9.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i % static_cast<size_t>(period) * 37);
        cases.push_back({"period " + std::to_string(period), image});
    }
    // Sizes wrap within 1 to 4000: seed 108 gives 3997 bytes, seed 109 gives 34.
    for (uint32_t seed = 10; seed < 210; ++seed)
        cases.push_back({"copies " + std::to_string(seed), Copies(1 + seed * 37 % 4000, seed)});
    return cases;
}

// Every stream inflates to exactly its image; a limit is kept to the byte, and nothing is
// written past the limit's slack.
TEST(QuickPageStreamTest, InflatesToTheImageWithinItsLimit)
{
    constexpr uint32_t kSlack = 8;
    constexpr uint8_t kGuard = 0xA5;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto size = static_cast<uint32_t>(c.image.size());
        // Allows nine bits per input byte plus 64, so even noise must fit: 2048 + 256 + 64 = 2368
        // for a page.
        const uint32_t room = size + size / 8 + 64;
        std::vector<uint8_t> stream(room + kSlack + 64, kGuard);
        const uint32_t length = QuickPageStream(c.image.data(), size, stream.data(), room);
        ASSERT_GT(length, 0u);
        ASSERT_LE(length, room);
        EXPECT_EQ(Inflated(stream.data(), length, c.image.size()), c.image);

        // The exact length must succeed and one byte less must return 0. The check above that
        // length is not 0 keeps length - 1 from wrapping.
        for (const uint32_t limit : {length, length - 1}) {
            std::fill(stream.begin(), stream.end(), kGuard);
            const uint32_t again = QuickPageStream(c.image.data(), size, stream.data(), limit);
            EXPECT_EQ(again, limit == length ? length : 0u) << "limit " << limit;
            EXPECT_TRUE(std::all_of(stream.begin() + limit + kSlack, stream.end(),
                                    [](uint8_t b) { return b == kGuard; }))
                << "limit " << limit;
        }
    }
}

// The pages the quick stream is for come out small; noise is refused a slot's room.
TEST(QuickPageStreamTest, LeavesOfRepeatsAreSmallNoiseIsRefused)
{
    // A 1280-byte slot less its two-byte length word.
    constexpr uint32_t kSlotRoom = 1278;
    std::vector<uint8_t> stream(kSlotRoom + 8);
    for (const Image& leaf : {LeafOfEmptyChunks("ab", 9), LeafOfEmptyChunks("title word", 8)}) {
        const uint32_t length = QuickPageStream(leaf.data(), kPageSize, stream.data(), kSlotRoom);
        EXPECT_GT(length, 0u);
        EXPECT_LT(length, 200u);
    }
    const Image noise = Random(kPageSize, 5);
    EXPECT_EQ(QuickPageStream(noise.data(), kPageSize, stream.data(), kSlotRoom), 0u);
    // The noise holds only kPageSize bytes, so this call relies on the size being refused before
    // the image is read.
    EXPECT_EQ(QuickPageStream(noise.data(), 40000, stream.data(), kSlotRoom), 0u); // too large
}

} // namespace
} // namespace qx::test
