#include "platform/parallel_for.h"

#include <sched.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mutex.h"

namespace qx {
namespace {

// The cores this process may run on: a process held to a few of them (taskset, a container's
// cpuset) gains nothing from more threads, and a piece whose thread waits for a core holds up
// the whole call.
unsigned UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
    return std::thread::hardware_concurrency();
}

constexpr std::chrono::microseconds kSpinBeforeSleep{100};

// Pieces allocate on their worker's malloc arena and the caller frees the results. glibc's
// default thresholds move with every large free and hand the memory back to the kernel at
// once (madvise, munmap), and each such call flushes the TLB of every core running the
// process: at 300,000 records that was half the wall time of a search. Fixed thresholds keep
// blocks up to 32 MB on the arenas and the freed memory mapped for the next job.
void FixAllocatorThresholds()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

// Set while a thread runs pieces of a job: a call from inside one never waits for that job.
thread_local bool t_inPiece = false;

} // namespace

// The fields of a ParallelJob the pool works on.
class ParallelJobAccess {
public:
    static const std::function<void(size_t)>& Fn(const ParallelJob& job) { return job.m_fn; }
    static size_t Count(const ParallelJob& job) { return job.m_count; }
    static bool& InPool(ParallelJob& job) { return job.m_inPool; }
    static std::exception_ptr& Error(ParallelJob& job) { return job.m_error; }
};

namespace {

class WorkerPool {
public:
    WorkerPool() : m_threadCount(std::clamp(UsableCores(), 1u, kMaxParallelThreads)) {}
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned ThreadCount() const { return m_threadCount; }

    // Runs the job with the workers; false, with nothing run, when another job holds the pool
    // or no worker could be started.
    bool TryRun(size_t count, const std::function<void(size_t)>& fn) EXCLUDES(m_mutex)
    {
        {
            MutexLock lock(m_mutex);
            if (!Begin(fn, count, nullptr))
                return false;
        }
        RunPieces(fn, count);
        std::exception_ptr error;
        {
            // Every piece is claimed by now; wait for the workers still inside one. Pieces are
            // short, so a brief spin usually spares a sleep and the wake-up that ends it.
            const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
            while (m_running.load(std::memory_order_acquire) != 0 &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            MutexLock lock(m_mutex);
            while (m_running.load() != 0)
                m_done.Wait(m_mutex);
            error = End();
        }
        if (error)
            std::rethrow_exception(error);
        return true;
    }

    // Hands the job to the workers alone; false when the pool cannot take it.
    bool TryStart(ParallelJob& job) EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        return Begin(ParallelJobAccess::Fn(job), ParallelJobAccess::Count(job), &job);
    }

    // Returns once the pool has ended the job, running its unstarted pieces here.
    void Finish(ParallelJob& job) EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        while (ParallelJobAccess::InPool(job))
            FinishStarted();
    }

private:
    // Takes the pool for fn and wakes a worker. A started job is finished first, unless this
    // thread is inside one of its pieces.
    bool Begin(const std::function<void(size_t)>& fn, size_t count, ParallelJob* started)
        REQUIRES(m_mutex)
    {
        while (m_started && !t_inPiece)
            FinishStarted();
        if (m_busy || !StartWorkers())
            return false;
        m_busy = true;
        m_job = &fn;
        m_count = count;
        m_next.store(0);
        m_error = nullptr;
        m_joined = 0;
        m_started = started;
        if (started)
            ParallelJobAccess::InPool(*started) = true;
        ++m_generation;
        // Waking a sleeping thread is dear (tens of microseconds in a virtual machine), so the
        // caller wakes one worker and each worker that joins wakes more: the caller starts on
        // its own pieces at once.
        {
            MutexUnlock unlocked(m_mutex);
            m_wake.NotifyOne();
        }
        return true;
    }

    // Releases the pool; the job's first error.
    std::exception_ptr End() REQUIRES(m_mutex)
    {
        m_job = nullptr;
        m_busy = false;
        return std::exchange(m_error, nullptr);
    }

    // With m_started set: runs the started job's unclaimed pieces on this thread and waits
    // for those running elsewhere; whoever sees it done first ends it.
    void FinishStarted() REQUIRES(m_mutex)
    {
        ParallelJob* const job = m_started;
        const uint64_t generation = m_generation;
        const std::function<void(size_t)>& fn = *m_job;
        const size_t count = m_count;
        m_running.fetch_add(1);
        {
            MutexUnlock unlocked(m_mutex);
            RunPieces(fn, count);
        }
        if (m_running.fetch_sub(1) == 1)
            m_done.NotifyAll();
        while (m_running.load() != 0 && m_generation == generation)
            m_done.Wait(m_mutex);
        if (m_started == job && m_generation == generation) {
            ParallelJobAccess::Error(*job) = End();
            ParallelJobAccess::InPool(*job) = false;
            m_started = nullptr;
            m_done.NotifyAll();
        }
    }

    // A thread that cannot be started leaves the pool smaller.
    bool StartWorkers() REQUIRES(m_mutex)
    {
        if (!m_threads.empty())
            return true;
        FixAllocatorThresholds();
        try {
            while (m_threads.size() + 1 < m_threadCount)
                m_threads.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
        }
        return !m_threads.empty();
    }

    void WorkerLoop() EXCLUDES(m_mutex)
    {
        uint64_t seen = 0;
        MutexLock lock(m_mutex);
        for (;;) {
            // A job is joined only while its caller has not yet collected it.
            while (!m_job || m_generation == seen)
                m_wake.Wait(m_mutex);
            seen = m_generation;
            const std::function<void(size_t)>& fn = *m_job;
            const size_t count = m_count;
            m_running.fetch_add(1);
            ++m_joined;
            // Wake up to two more, while pieces are left and workers still sleep: the wake-ups
            // spread like a tree instead of all falling on the caller.
            const size_t left = count - std::min(count, m_next.load());
            const size_t asleep = m_threads.size() - m_joined;
            const size_t wake = std::min<size_t>({2, asleep, left > 1 ? left - 1 : 0});
            {
                MutexUnlock unlocked(m_mutex);
                for (size_t i = 0; i < wake; ++i)
                    m_wake.NotifyOne();
                RunPieces(fn, count);
            }
            if (m_running.fetch_sub(1) == 1)
                m_done.NotifyAll();
        }
    }

    void RunPieces(const std::function<void(size_t)>& fn, size_t count) EXCLUDES(m_mutex)
    {
        const bool outer = !t_inPiece;
        t_inPiece = true;
        for (size_t i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1)) {
            try {
                fn(i);
            } catch (...) {
                Fail(std::current_exception(), count);
            }
        }
        if (outer)
            t_inPiece = false;
    }

    // Keeps the job's first error and skips the pieces not yet started.
    void Fail(std::exception_ptr error, size_t count) EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        if (!m_error)
            m_error = std::move(error);
        m_next.store(count);
    }

    const unsigned m_threadCount;
    Mutex m_mutex;
    CondVar m_wake;
    CondVar m_done;
    std::vector<std::thread> m_threads GUARDED_BY(m_mutex);
    // The current job. m_next hands out its pieces without the mutex.
    const std::function<void(size_t)>* m_job GUARDED_BY(m_mutex) = nullptr;
    size_t m_count GUARDED_BY(m_mutex) = 0;
    std::atomic<size_t> m_next{0};
    // Workers inside the current job: changed under the mutex, so a waiter on m_done misses no
    // change; read without it by the caller's spin.
    std::atomic<unsigned> m_running{0};
    size_t m_joined GUARDED_BY(m_mutex) = 0; // workers that joined the current job
    uint64_t m_generation GUARDED_BY(m_mutex) = 0;
    std::exception_ptr m_error GUARDED_BY(m_mutex);
    bool m_busy GUARDED_BY(m_mutex) = false;
    // The job held when it came from ParallelJob::Start.
    ParallelJob* m_started GUARDED_BY(m_mutex) = nullptr;
};

// Never destroyed, its workers never joined: a file flushed by a static destructor at exit may
// still need the pool, and idle workers end with the process.
WorkerPool& Pool()
{
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

} // namespace

unsigned ParallelThreadCount()
{
    return Pool().ThreadCount();
}

namespace {

// Every piece on this thread, skipping the rest after a failure, as the pool would.
void RunHere(size_t count, const std::function<void(size_t)>& fn)
{
    for (size_t i = 0; i < count; ++i)
        fn(i);
}

} // namespace

void ParallelFor(size_t count, const std::function<void(size_t)>& fn)
{
    WorkerPool& pool = Pool();
    if (count >= 2 && pool.ThreadCount() > 1 && pool.TryRun(count, fn))
        return;
    RunHere(count, fn);
}

ParallelJob::~ParallelJob()
{
    try {
        Wait();
    } catch (...) {
    }
}

void ParallelJob::Start(size_t count, std::function<void(size_t)> fn)
{
    try {
        Wait();
    } catch (...) {
    }
    m_fn = std::move(fn);
    m_count = count;
    m_error = nullptr;
    m_pending = true;
    WorkerPool& pool = Pool();
    m_handed = count > 0 && pool.ThreadCount() > 1 && pool.TryStart(*this);
}

void ParallelJob::Wait()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (m_handed)
        Pool().Finish(*this);
    else
        RunHere(m_count, m_fn);
    m_fn = nullptr;
    if (std::exception_ptr error = std::exchange(m_error, nullptr))
        std::rethrow_exception(error);
}

} // namespace qx
