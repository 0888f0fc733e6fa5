#include "platform/parallel_for.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

class WorkerPool {
public:
    WorkerPool() : m_threadCount(std::clamp(UsableCores(), 1u, kMaxParallelThreads)) {}
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned ThreadCount() const { return m_threadCount; }

    // Runs the job with the workers; false, with nothing run, when another job holds the pool
    // or no worker could be started.
    bool TryRun(size_t count, const std::function<void(size_t)>& fn)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_busy || !StartWorkers())
                return false;
            m_busy = true;
            m_job = &fn;
            m_count = count;
            m_next.store(0);
            m_error = nullptr;
            ++m_generation;
        }
        m_wake.notify_all();
        RunPieces(fn, count);
        std::exception_ptr error;
        {
            // Every piece is claimed by now; wait for the workers still inside one.
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, [this] { return m_running == 0; });
            m_job = nullptr;
            m_busy = false;
            error = std::exchange(m_error, nullptr);
        }
        if (error)
            std::rethrow_exception(error);
        return true;
    }

private:
    // Called with the mutex held. A thread that cannot be started leaves the pool smaller.
    bool StartWorkers()
    {
        if (!m_threads.empty())
            return true;
        try {
            while (m_threads.size() + 1 < m_threadCount)
                m_threads.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
        }
        return !m_threads.empty();
    }

    void WorkerLoop()
    {
        uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            // A job is joined only while its caller has not yet collected it.
            m_wake.wait(lock, [&] { return m_job && m_generation != seen; });
            seen = m_generation;
            const std::function<void(size_t)>& fn = *m_job;
            const size_t count = m_count;
            ++m_running;
            lock.unlock();
            RunPieces(fn, count);
            lock.lock();
            if (--m_running == 0)
                m_done.notify_all();
        }
    }

    void RunPieces(const std::function<void(size_t)>& fn, size_t count)
    {
        for (size_t i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1)) {
            try {
                fn(i);
            } catch (...) {
                std::lock_guard lock(m_mutex);
                if (!m_error)
                    m_error = std::current_exception();
                m_next.store(count);
            }
        }
    }

    const unsigned m_threadCount;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    // The current job; all under the mutex except m_next, which hands out the pieces.
    const std::function<void(size_t)>* m_job = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    unsigned m_running = 0; // workers inside the current job
    uint64_t m_generation = 0;
    std::exception_ptr m_error;
    bool m_busy = false;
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

void ParallelFor(size_t count, const std::function<void(size_t)>& fn)
{
    WorkerPool& pool = Pool();
    if (count >= 2 && pool.ThreadCount() > 1 && pool.TryRun(count, fn))
        return;
    for (size_t i = 0; i < count; ++i)
        fn(i);
}

} // namespace qx
