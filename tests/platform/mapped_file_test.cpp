#include "platform/mapped_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// A file cut short under its mapping: copies of bytes it no longer holds fail on the copying
// thread (on every thread at once) instead of ending the process; bytes it still holds copy.
TEST(MappedFileTest, CopiesOfBytesCutOffUnderTheMappingFail)
{
    test::TempDir dir;
    const auto path = dir.File("f");
    std::vector<uint8_t> bytes(3 * 4096);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + i / 4096);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::unique_ptr<MappedFile> map = FileMapper::System().MapForReading(fd);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Size(), bytes.size());
    std::vector<uint8_t> copy(100);
    ASSERT_TRUE(map->Copy(8190, copy.data(), copy.size()));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), bytes.begin() + 8190));

    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    std::atomic<int> faulted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            std::vector<uint8_t> part(64);
            for (int round = 0; round < 3; ++round)
                faulted += !map->Copy(8192 + 64 * round, part.data(), part.size());
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faulted, 12);
    ASSERT_TRUE(map->Copy(100, copy.data(), copy.size()));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), bytes.begin() + 100));
    map.reset();
    ::close(fd);

    // An empty file has nothing to map.
    std::ofstream(dir.File("empty"));
    const int empty = ::open(dir.File("empty").c_str(), O_RDONLY);
    EXPECT_FALSE(FileMapper::System().MapForReading(empty));
    ::close(empty);
}

class FakeMapping final : public MappedFile {
public:
    explicit FakeMapping(uint64_t size) : m_bytes(size) {}
    const uint8_t* Data() const override { return m_bytes.data(); }
    uint64_t Size() const override { return m_bytes.size(); }
    bool Copy(uint64_t, uint8_t*, size_t) const override { return true; }

private:
    std::vector<uint8_t> m_bytes;
};

// Maps fd as a mapping of fd bytes; refuses a negative one. Counts its maps.
class FakeMapper final : public FileMapper {
public:
    std::unique_ptr<MappedFile> MapForReading(int fd) override
    {
        ++maps;
        return fd < 0 ? nullptr : std::make_unique<FakeMapping>(uint64_t(fd));
    }
    std::atomic<int> maps{0};
};

TEST(LazyMappingTest, MapsOnceUntilDroppedAndDropsOnlyAShortMapping)
{
    FakeMapper mapper;
    LazyMapping lazy(mapper);
    EXPECT_EQ(lazy.Current(), nullptr) << "Current never maps";
    EXPECT_EQ(mapper.maps, 0);

    std::vector<std::thread> threads;
    std::vector<const MappedFile*> seen(8);
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = lazy.Get(4096); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mapper.maps, 1);
    for (const MappedFile* map : seen)
        EXPECT_EQ(map, lazy.Current());
    ASSERT_TRUE(lazy.Current());

    struct Case {
        uint64_t writeEnd;
        bool dropped;
    } const cases[] = {{100, false}, {4096, false}, {4097, true}};
    for (const Case& c : cases) {
        lazy.Drop();
        lazy.Get(4096);
        lazy.DropIfShorter(c.writeEnd);
        EXPECT_EQ(lazy.Current() == nullptr, c.dropped) << c.writeEnd;
    }

    // A file that cannot be mapped is asked once, then again after a drop.
    lazy.Drop();
    const int before = mapper.maps;
    EXPECT_EQ(lazy.Get(-1), nullptr);
    EXPECT_EQ(lazy.Get(-1), nullptr);
    EXPECT_EQ(mapper.maps, before + 1);
    lazy.Drop();
    EXPECT_NE(lazy.Get(10), nullptr);
    EXPECT_EQ(mapper.maps, before + 2);
}

} // namespace
} // namespace qx
