#include "foundation/files/free_space_gauge.h"

#include <gtest/gtest.h>

#include "foundation/files/file_services.h"

namespace qx {
namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;
constexpr uint64_t kRecheck = FreeSpaceGauge::kRecheckBytes;

// One call after another on the same gauge: what the system would answer, what the call passes,
// whether it must reach the system and what it answers.
struct Step {
    const char* path;
    uint64_t written;
    uint64_t system;
    bool asks;
    uint64_t answer;
};

TEST(FreeSpaceGauge, AsksTheSystemOncePerRecheckBytesAndWhenItCannotTrustTheFigure)
{
    const Step steps[] = {
        {"/a/x.qdt", 1000, 10 * kGiB, true, 10 * kGiB},        // first call
        {"/a/x.qdt", 5000, 9 * kGiB, false, 10 * kGiB - 4000}, // less what was written
        {"/a/x.qdt", 1000 + kRecheck - 1, 9 * kGiB, false, 10 * kGiB - kRecheck + 1},
        {"/a/x.qdt", 1000 + kRecheck, 9 * kGiB, true, 9 * kGiB}, // written past the recheck
        {"/a/x.qdt", 2000, 8 * kGiB, true, 8 * kGiB},            // the total went down
        {"/b/y.qdt", 2000, 7 * kGiB, true, 7 * kGiB},            // another file
        {"/b/y.qdt", 2100, 6 * kGiB, false, 7 * kGiB - 100},
        // Found nearly full: from then on every call asks, and the system's figure stands.
        {"/b/y.qdt", 2000 + kRecheck, FreeSpaceGauge::kLowSpaceBytes - 1, true,
         FreeSpaceGauge::kLowSpaceBytes - 1},
        {"/b/y.qdt", 2100 + kRecheck, 5000, true, 5000},
        {"/b/y.qdt", 2200 + kRecheck, 6 * kGiB, true, 6 * kGiB},
        {"/b/y.qdt", 2300 + kRecheck, 5 * kGiB, false, 6 * kGiB - 100},
        // A system that cannot tell stays unknown (never a figure less what was written).
        {"/c/z.qdt", 0, kFreeSpaceUnknown, true, kFreeSpaceUnknown},
        {"/c/z.qdt", 4000, 1, false, kFreeSpaceUnknown},
    };
    uint64_t system = 0;
    int asked = 0;
    std::filesystem::path askedFor;
    FreeSpaceGauge gauge([&](const std::filesystem::path& path) {
        ++asked;
        askedFor = path;
        return system;
    });
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        system = step.system;
        const int before = asked;
        EXPECT_EQ(gauge.Free(step.path, step.written), step.answer);
        EXPECT_EQ(asked - before, step.asks ? 1 : 0);
        if (step.asks) {
            EXPECT_EQ(askedFor, step.path);
        }
    }
}

} // namespace
} // namespace qx
