// Mutex, MutexLock, MutexUnlock and CondVar: std::mutex and std::condition_variable with the
// thread-safety attributes of platform/thread_annotations.h, so that clang can check that
// every member marked GUARDED_BY is touched only with its lock held. They cost what the
// standard types cost; nothing else differs.
//
//   MutexLock lock(m_mutex);
//   while (!m_ready)                  // the wait's condition, read with the lock held
//       m_changed.Wait(m_mutex);
//   {
//       MutexUnlock unlocked(m_mutex); // lets go for a slow call, takes it back at the brace
//       Slow();
//   }
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/thread_annotations.h"

namespace qx {

class CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() ACQUIRE() { m_native.lock(); }
    void Unlock() RELEASE() { m_native.unlock(); }

private:
    friend class CondVar;
    std::mutex m_native;
};

// Holds the mutex from construction to the end of its scope.
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~MutexLock() RELEASE() { m_mutex.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& m_mutex;
};

// Inside a scope holding the mutex: lets go of it from construction to the end of its own
// scope, an exception included.
class SCOPED_CAPABILITY MutexUnlock {
public:
    explicit MutexUnlock(Mutex& mutex) RELEASE(mutex) : m_mutex(mutex) { m_mutex.Unlock(); }
    ~MutexUnlock() RELEASE() { m_mutex.Lock(); }
    MutexUnlock(const MutexUnlock&) = delete;
    MutexUnlock& operator=(const MutexUnlock&) = delete;

private:
    Mutex& m_mutex;
};

// A condition variable waited on with a Mutex held. Waits may wake without a notify: callers
// wait in a loop on their condition.
class CondVar {
public:
    CondVar() = default;
    CondVar(const CondVar&) = delete;
    CondVar& operator=(const CondVar&) = delete;

    // Lets go of the mutex until notified, then takes it back.
    void Wait(Mutex& mutex) REQUIRES(mutex)
    {
        std::unique_lock<std::mutex> native(mutex.m_native, std::adopt_lock);
        m_native.wait(native);
        native.release();
    }
    // Wait, or until the time; false when the time has passed.
    bool WaitUntil(Mutex& mutex, std::chrono::steady_clock::time_point until) REQUIRES(mutex)
    {
        std::unique_lock<std::mutex> native(mutex.m_native, std::adopt_lock);
        const std::cv_status status = m_native.wait_until(native, until);
        native.release();
        return status == std::cv_status::no_timeout;
    }
    void NotifyOne() { m_native.notify_one(); }
    void NotifyAll() { m_native.notify_all(); }

private:
    std::condition_variable m_native;
};

} // namespace qx
