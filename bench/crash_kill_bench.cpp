// Kills a process that adds records to a database (SIGKILL at random moments, flushing every
// few records) hundreds of times and prints how the database came back each time: opened
// cleanly, opened after a key-file rebuild, damage reported, crashed, hung, and whether every
// record flushed before the kill was there and whole. A share of the rounds first rebuild the
// key file, so that some kills fall inside a rebuild. Usage:
//   crash_kill_bench [--kills N] [--flush-every K] [--seed S] [--max-delay-ms D]
//                    [--rebuild-percent P] [--power-cuts C]
// Then cuts the power C times (default 300) at changes drawn over a whole writer, in-process
// on the power-loss disk model (tests/database/power_loss_harness.h), and prints those
// outcomes too.
// A round that rebuilds the key file is killed after its rebuild began, within about as long
// as the longest rebuild seen (the writer tells both), so most such kills fall inside it. The
// counts say in which phase each writer was killed: opening, adding records, or inside a
// key-file rebuild.
// Measured (300 kills, flush every 3 records, kills up to 40 ms in, a quarter of the rounds
// rebuilding the key file first; then 300 power cuts): kills while opening 6, while adding 231,
// inside a key-file rebuild 63 (of 73 rounds that rebuilt; 61 left a ".old" key file that the
// next open put back); every killed database opened cleanly, 218 after the journal put the last
// flush back, none missing or changing a flushed record (334,002 checked), none with an index
// out of step, no damage message; read-only, 82 opened to the last flush and 218 refused while
// the journal waited. Every power cut (141 leaving files that lost unsynced changes) opened to
// the last committed state, 183 after the journal's rollback, none refused and none missing or
// changing a committed record (2,328 checked); read-only, 117 opened and 183 refused while the
// journal waited. Before the journal was kept when damaged, the same damage made by hand (one
// header or entry byte, a data file cut short) opened silently with committed records lost.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/database/crash_harness.h"
#include "tests/database/power_loss_harness.h"

int main(int argc, char** argv)
{
    int kills = 300, flushEvery = 3, maxDelay = 40, rebuildPercent = 25, powerCuts = 300;
    uint32_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--kills")
            kills = value;
        else if (flag == "--flush-every")
            flushEvery = value;
        else if (flag == "--seed")
            seed = static_cast<uint32_t>(value);
        else if (flag == "--max-delay-ms")
            maxDelay = value;
        else if (flag == "--rebuild-percent")
            rebuildPercent = value;
        else if (flag == "--power-cuts")
            powerCuts = value;
    }
    char folder[] = "/tmp/qxcrashXXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("QUILLEX_CONFIG_DIR", folder, 1);
    qx::test::CrashHarness harness(std::filesystem::path(folder) / "killed.qdt", flushEvery, seed,
                                   maxDelay, rebuildPercent);
    qx::test::CrashCounts counts;
    for (int i = 0; i < kills; ++i) {
        harness.KillOnce(counts);
        if ((i + 1) % 50 == 0)
            std::fprintf(stderr, "%s\n", counts.Text().c_str());
    }
    std::printf("%s; rounds that began with a key-file rebuild %d\n", counts.Text().c_str(),
                harness.RebuildRounds());
    const std::filesystem::path cuts = std::filesystem::path(folder) / "cuts";
    std::filesystem::create_directory(cuts);
    qx::test::PowerLossHarness power(cuts, seed, 12, flushEvery, rebuildPercent);
    qx::test::PowerLossCounts powerCounts;
    for (int i = 0; i < powerCuts; ++i)
        power.CutOnce(powerCounts);
    std::printf("%s\n", powerCounts.Text().c_str());
    if (!power.FirstProblem().empty())
        std::printf("first problem: %s\n", power.FirstProblem().c_str());
    std::filesystem::remove_all(folder);
    return counts.Sound() && powerCounts.Sound() ? 0 : 2;
}
