// ParallelFor: runs independent pieces of work on a small pool of worker threads, for jobs whose
// pieces take tens of microseconds each (compressing a batch of pages) and would otherwise
// keep all but one core idle.
//
// The pool is process-wide and persistent: up to min(usable cores, kMaxParallelThreads)
// threads in all, the caller included; the workers start on the first call that needs them
// and wait on a condition variable between calls. One job runs at a time: a call made while
// another is running (from another thread, or from inside fn) runs its pieces on its own
// thread, one after the other.
#pragma once

#include <cstddef>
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

} // namespace qx
