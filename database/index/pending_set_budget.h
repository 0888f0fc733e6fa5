// PendingSetBudget: one byte budget for the pending sets of several record-set caches (the
// indexes of one database), so that what they hold together stays bounded however the records
// spread over the indexes.
//
// Each member reports its pending bytes after every change (Report). When the sum passes the
// limit, the member holding the most is written (WritePending), then the next largest, until
// the sum is within the limit again: one large write frees the most for the fewest passes over
// a tree. A member that fails to write keeps its sets pending and the exception goes on.
// Memory the writes free is handed back to the system: after every WriteLargest that freed
// any, and when a member that wrote by itself (a close or a flush) reports that it freed
// several megabytes.
//
// Members join once and must outlive the budget's use of them (the owner keeps both);
// single-threaded.
#pragma once

#include <cstddef>
#include <vector>

namespace qx {

// What a budget needs of a cache.
class PendingSets {
public:
    virtual size_t PendingBytes() const = 0;
    virtual void WritePending() = 0;

protected:
    ~PendingSets() = default;
};

// The bytes the indexes of one database hold pending together, unless set otherwise.
extern const size_t kDefaultPendingBudgetBytes;

class PendingSetBudget {
public:
    explicit PendingSetBudget(size_t limit = kDefaultPendingBudgetBytes) : m_limit(limit) {}
    PendingSetBudget(const PendingSetBudget&) = delete;
    PendingSetBudget& operator=(const PendingSetBudget&) = delete;

    void SetLimit(size_t bytes) { m_limit = bytes; }
    size_t Limit() const { return m_limit; }
    // The members' pending bytes as last reported.
    size_t Used() const { return m_used; }

    // Adds a member holding nothing yet; answers its place for Report.
    size_t Join(PendingSets& member);
    // Member `place` now holds `bytes`. Answers whether the sum passed the limit (then the
    // caller calls WriteLargest once it is in a state to be written); never while WriteLargest
    // runs.
    bool Report(size_t place, size_t bytes);
    // Writes the largest members until the sum is within the limit.
    void WriteLargest();

    // While one lives, memory freed by members' own writes is handed back once, when it ends,
    // not after each member (a commit writes every index in turn, each freeing much, and each
    // hand-back is a pass over the whole heap).
    class HandBackHold {
    public:
        explicit HandBackHold(PendingSetBudget& budget);
        ~HandBackHold();
        HandBackHold(const HandBackHold&) = delete;
        HandBackHold& operator=(const HandBackHold&) = delete;

    private:
        PendingSetBudget& m_budget;
    };

private:
    void HandBack();

    struct Member {
        PendingSets* sets;
        size_t bytes;
    };
    std::vector<Member> m_members;
    size_t m_used = 0;
    size_t m_limit;
    bool m_writing = false; // a member's write reports back while WriteLargest runs
    int m_holds = 0;        // HandBackHolds alive
    bool m_handBackDue = false;
    size_t m_freedSinceHandBack = 0; // pending bytes written out since the last hand-back
};

} // namespace qx
