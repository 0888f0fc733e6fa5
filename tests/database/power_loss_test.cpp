// Power cut at many points of a writer, in-process; bench/crash_kill_bench.cpp runs more.
#include <gtest/gtest.h>

#include <set>

#include "tests/database/file_bytes.h"
#include "tests/database/power_loss_harness.h"
#include "tests/support/power_loss_disk.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// The model itself: synced bytes stay; of the unsynced pages a power loss keeps none, all or
// a prefix in the order they were written; the cut stops the change it falls on.
TEST(PowerLossDiskTest, KeepsSyncedBytesAndAPrefixOfTheUnsyncedPages)
{
    test::TempDir dir;
    const std::filesystem::path path = dir.File("pages.bin");
    constexpr unsigned kPage = test::PowerLossDisk::kPageSize;
    std::set<std::string> outcomes;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        test::PowerLossDisk disk(0, seed);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        const std::string synced(2 * kPage, 'a'), later(2 * kPage, 'b');
        file.Write(synced.data(), 2 * kPage);
        file.Flush();
        file.SeekToBegin();
        file.Write(later.data(), 2 * kPage);
        file.Close();
        disk.Materialize();
        const std::vector<uint8_t> bytes = test::ReadBytes(path);
        ASSERT_EQ(bytes.size(), 2u * kPage);
        const std::string pages{static_cast<char>(bytes[0]), static_cast<char>(bytes[kPage])};
        EXPECT_TRUE(pages == "aa" || pages == "ba" || pages == "bb") << pages;
        outcomes.insert(pages);
    }
    EXPECT_EQ(outcomes.size(), 3u);

    const std::filesystem::path cut = dir.File("cut.bin");
    test::PowerLossDisk disk(3, 1);
    CFile file;
    ASSERT_TRUE(file.Open(cut, CFile::modeCreate | CFile::modeReadWrite)); // change 1
    file.Write("x", 1);                                                    // change 2
    EXPECT_THROW(file.Write("y", 1), test::PowerCut);
    EXPECT_TRUE(disk.Cut());
    file.Close();
    disk.Materialize();
    EXPECT_LE(test::ReadBytes(cut).size(), 1u); // never the "y" the cut stopped
}

TEST(PowerLossTest, EveryCutOpensToTheLastCommittedStateOrKeepsItsJournal)
{
    test::ScopedConfigDir config;
    test::TempDir dir;
    test::PowerLossHarness harness(dir.Path(), 20261215);
    test::PowerLossCounts counts;
    for (int i = 0; i < 40; ++i)
        harness.CutOnce(counts);
    RecordProperty("counts", counts.Text());
    std::printf("%s\n", counts.Text().c_str());
    EXPECT_TRUE(counts.Sound()) << counts.Text() << "; first problem: " << harness.FirstProblem();
    EXPECT_EQ(counts.cuts, 40);
    EXPECT_GT(counts.afterRollback, 0) << counts.Text();
}

} // namespace
} // namespace qx
