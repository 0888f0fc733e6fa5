// Power cut at many points of a writer, in-process; bench/crash_kill_bench.cpp runs more.
#include <gtest/gtest.h>

#include "tests/database/power_loss_harness.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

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
