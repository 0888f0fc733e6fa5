// ParallelFor: runs independent pieces of work on a small pool of worker threads, for jobs whose
// pieces take tens of microseconds each (compressing a batch of pages) and would otherwise
// keep all but one core idle.
//
// The pool is process-wide and persistent: up to min(usable cores, kMaxParallelThreads)
// threads in all, the caller included; the workers start on the first call that needs them
// and wait on a condition variable between calls. One job runs at a time: a call made while
// another is running (from another thread, or from inside fn) runs its pieces on its own
// thread, one after the other. A started ParallelJob is the exception: a call from outside it
// first finishes it (see there).
//
// Starting the workers fixes glibc's allocator thresholds for the whole process (blocks up to
// 32 MB come from the arenas, up to 128 MB of freed memory stays mapped): memory a piece
// allocates and the caller frees is not handed back to the kernel after every job.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace qx {

inline constexpr unsigned kMaxParallelThreads = 8;

// Calls fn(i) once for every i in [0, count), in no set order, on the calling thread and the
// pool's workers; returns when every call has returned. fn must be safe to run concurrently
// with itself for different i. Small counts, a single core, or a pool already busy run on the
// calling thread alone. When a call throws, pieces not yet started are skipped and the first
// exception is thrown to the caller once the pieces already running have returned.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn);

// How many threads a ParallelFor may use, the caller included (1 on a single core).
unsigned ParallelThreadCount();

// Pieces handed to the pool's workers while the calling thread goes on with other work.
// Wait runs on its own thread the pieces no worker has started and returns once all have
// returned; so does any ParallelFor or Start made meanwhile from outside the job's pieces, on
// any thread, before its own work (the pool holds one job at a time). On a single core, or
// when the pool is held by a ParallelFor of another thread, Start runs nothing and Wait runs
// every piece. Errors as ParallelFor's, thrown by Wait. The destructor waits, dropping errors.
class ParallelJob {
public:
    ParallelJob() = default;
    ParallelJob(const ParallelJob&) = delete;
    ParallelJob& operator=(const ParallelJob&) = delete;
    ~ParallelJob();

    // Waits for the job this object started before, dropping its errors; then starts fn(i)
    // for every i in [0, count). fn is kept until the job is done.
    void Start(size_t count, std::function<void(size_t)> fn);
    void Wait();
    // Started and not yet waited for.
    bool Pending() const { return m_pending; }

private:
    friend class ParallelJobAccess;
    std::function<void(size_t)> m_fn;
    size_t m_count = 0;
    bool m_pending = false;
    bool m_handed = false;      // the pool took it at Start
    bool m_inPool = false;      // the pool runs it; under the pool's mutex
    std::exception_ptr m_error; // left by the pool when it ends the job
};

} // namespace qx
