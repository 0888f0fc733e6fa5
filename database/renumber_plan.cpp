/*
 * Plans an order of ID changes in which no record takes an ID that another still holds.
 * PlanRenumbering links each record to the one waiting for its present ID, then releases waiters
 * through a queue as IDs come free. Once that queue first runs dry only rings remain, and each is
 * opened with one temporary ID. This relies on the current IDs having distinct identities.
 */
#include "database/renumber_plan.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace qx {

namespace {

constexpr char kTemporaryPrefix[] = "RENUM";

bool AllDigits(const std::string& text)
{
    // all_of is true for no characters, so without the empty test RecordIdIdentity would turn an
    // empty ID into "0".
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string RecordIdIdentity(const std::string& id)
{
    if (!AllDigits(id))
        return id;
    const size_t first = id.find_first_not_of('0');
    // All zeros keep one digit: "000" gives "0", while "010" gives "10".
    return first == std::string::npos ? "0" : id.substr(first);
}

std::vector<RenumberStep> PlanRenumbering(const std::vector<std::string>& currentIds, int64_t start,
                                          int64_t increment)
{
    const size_t n = currentIds.size();
    std::vector<std::string> targets(n);
    std::unordered_map<std::string, size_t> wantedBy; // new ID -> the record that takes it
    for (size_t i = 0; i < n; ++i) {
        targets[i] = std::to_string(start + increment * static_cast<int64_t>(i));
        wantedBy.emplace(targets[i], i);
    }
    // blocks[i]: the record that must wait until record i has left its present ID.
    std::vector<int64_t> blocks(n, -1);
    std::vector<size_t> waitingOn(n, 0);
    std::unordered_set<std::string> held;
    for (size_t i = 0; i < n; ++i) {
        // Targets carry no leading zeros, so the holder of "010" is found to block target "10"
        // only through its identity.
        const std::string identity = RecordIdIdentity(currentIds[i]);
        held.insert(identity);
        const auto it = wantedBy.find(identity);
        if (it != wantedBy.end() && it->second != i) {
            blocks[i] = static_cast<int64_t>(it->second);
            ++waitingOn[it->second];
        }
    }

    std::vector<RenumberStep> steps;
    steps.reserve(n);
    std::vector<bool> done(n, false);
    std::vector<bool> onTemporary(n, false);
    size_t temporaries = 0;
    std::deque<size_t> ready;
    auto take = [&](size_t i) {
        done[i] = true;
        steps.push_back({i, targets[i], true, true});
        if (blocks[i] >= 0 && --waitingOn[static_cast<size_t>(blocks[i])] == 0)
            ready.push_back(static_cast<size_t>(blocks[i]));
    };
    auto drain = [&] {
        while (!ready.empty()) {
            const size_t i = ready.front();
            ready.pop_front();
            if (done[i])
                continue;
            if (onTemporary[i]) {
                onTemporary[i] = false;
                --temporaries;
            }
            take(i);
            // Set after take, which pushes true. The count no longer includes record i here, so
            // the step that closes a ring is marked safe.
            steps.back().safeAfter = temporaries == 0;
        }
    };
    for (size_t i = 0; i < n; ++i)
        if (waitingOn[i] == 0)
            ready.push_back(i);
    drain();
    size_t serial = 0;
    // IDs "2", "1" with start 1 and increment 1 form a ring: record 0 goes to RENUM1, record 1 to
    // "2", record 0 to "1".
    for (size_t i = 0; i < n; ++i) {
        if (done[i])
            continue;
        // Record i sits in a ring: it steps aside to an ID nobody holds, the ring moves on,
        // and record i takes its own ID last.
        std::string temporary;
        do
            temporary = kTemporaryPrefix + std::to_string(++serial);
        while (held.count(temporary) != 0);
        held.insert(temporary);
        onTemporary[i] = true;
        ++temporaries;
        steps.push_back({i, temporary, false, false});
        if (blocks[i] >= 0 && --waitingOn[static_cast<size_t>(blocks[i])] == 0)
            ready.push_back(static_cast<size_t>(blocks[i]));
        blocks[i] = -1; // it no longer holds the ID that was wanted
        drain();
    }
    return steps;
}

} // namespace qx
