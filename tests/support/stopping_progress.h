// A progress reporter for tests: it records every position reported and answers false (Stop)
// from update `stopAt` on (1-based; 0 never).
#pragma once

#include <vector>

#include "foundation/tasks/progress.h"

namespace qx::test {

struct StoppingProgress : ProgressReporter {
    explicit StoppingProgress(int stopAt = 0) : stopAt(stopAt) {}
    bool UpdateProgress(int32_t position) override
    {
        positions.push_back(position);
        return stopAt == 0 || static_cast<int>(positions.size()) < stopAt;
    }
    int stopAt;
    std::vector<int32_t> positions;
};

} // namespace qx::test
