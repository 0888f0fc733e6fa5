// Renumbering plans its steps from the record IDs a database holds, which come from its file:
// for any IDs the plan gives each record exactly one final ID, the IDs it asked for, and no
// step makes two records share an ID that was not shared before.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "database/renumber_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int64_t start = data[0];
    const int64_t increment = 1 + data[1] % 16;
    std::vector<std::string> ids(1);
    for (size_t i = 2; i < size && ids.size() < 200; ++i) {
        if (data[i] == '\n')
            ids.emplace_back();
        else if (ids.back().size() < 20)
            ids.back() += static_cast<char>(data[i]);
    }
    std::set<std::string> initial;
    for (const auto& id : ids)
        initial.insert(qx::RecordIdIdentity(id));
    const size_t shared = ids.size() - initial.size();

    std::vector<std::string> now = ids;
    std::vector<int> finals(ids.size(), 0);
    for (const qx::RenumberStep& step : qx::PlanRenumbering(ids, start, increment)) {
        if (step.record >= now.size())
            __builtin_trap();
        now[step.record] = step.id;
        finals[step.record] += step.finalId ? 1 : 0;
        std::set<std::string> distinct;
        for (const auto& id : now)
            distinct.insert(qx::RecordIdIdentity(id));
        if (now.size() - distinct.size() > shared)
            __builtin_trap();
    }
    for (size_t i = 0; i < ids.size(); ++i)
        if (finals[i] != 1 || now[i] != std::to_string(start + increment * static_cast<int64_t>(i)))
            __builtin_trap();
    return 0;
}
