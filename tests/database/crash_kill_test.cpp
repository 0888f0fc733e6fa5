// A few dozen kills of a writing process; bench/crash_kill_bench.cpp runs hundreds.
#include <gtest/gtest.h>

#include "tests/database/crash_harness.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(CrashKillTest, KilledWriterLeavesADatabaseThatOpensOrReportsItsDamage)
{
    test::ScopedConfigDir config;
    test::TempDir dir;
    test::CrashHarness harness(dir.File("killed.qdt"), 3, 20261214, 40, 25);
    test::CrashCounts counts;
    for (int i = 0; i < 30; ++i)
        harness.KillOnce(counts);
    RecordProperty("counts", counts.Text());
    std::printf("%s\n", counts.Text().c_str());
    EXPECT_EQ(counts.crashed, 0);
    EXPECT_EQ(counts.hung, 0);
    EXPECT_EQ(counts.opensMissingRecords, 0) << counts.Text();
    EXPECT_EQ(counts.opensIndexOutOfStep, 0) << counts.Text();
    EXPECT_EQ(counts.oldKeyFilesLeft, 0) << counts.Text();
    EXPECT_EQ(counts.damageReported, 0) << counts.Text();
    EXPECT_EQ(counts.readOnlyWrong, 0) << counts.Text();
    // The rounds that rebuild the key file are killed inside it, and the files show it.
    EXPECT_GT(counts.killedInRebuildPhase, 0) << counts.Text();
    EXPECT_GT(counts.killedInRebuild, 0) << counts.Text();
}

} // namespace
} // namespace qx
