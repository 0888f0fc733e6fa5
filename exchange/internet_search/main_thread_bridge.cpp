/*
 * Passes calls through one queue under m_mutex. The single condition m_changed stands for new
 * work, free room, finished calls and closing, so changes are announced with NotifyAll and each
 * waiter tests its own condition again in a loop. Entries are shared, because Close can drop one
 * from the queue while a sender or Drain still holds it. Neither the wake function nor a queued
 * call runs with the mutex held.
 */
#include "exchange/internet_search/main_thread_bridge.h"

namespace qx {

long MainThreadBridge::Send(std::function<long()> call)
{
    auto entry = std::make_shared<Call>();
    entry->run = std::move(call);
    MutexLock lock(m_mutex);
    if (m_closed)
        return 0;
    const bool wasEmpty = m_queue.empty();
    m_queue.push_back(entry);
    {
        // The call may be finished, or the bridge closed, before the lock is taken again; the loop
        // below tests both flags before it waits, so neither signal is lost.
        MutexUnlock unlocked(m_mutex);
        m_changed.NotifyAll();
        if (wasEmpty && m_wake)
            m_wake();
    }
    while (!entry->done && !m_closed)
        m_changed.Wait(m_mutex);
    return entry->done ? entry->answer : 0;
}

bool MainThreadBridge::Post(std::function<void()> call)
{
    auto entry = std::make_shared<Call>();
    entry->run = [call = std::move(call)] {
        call();
        return 0L;
    };
    bool wasEmpty = false;
    {
        MutexLock lock(m_mutex);
        while (m_queue.size() >= m_maxQueued && !m_closed)
            m_changed.Wait(m_mutex);
        if (m_closed)
            return false;
        // Read after the wait for room, since the queue may have been emptied meanwhile and then
        // needs a new wake.
        wasEmpty = m_queue.empty();
        m_queue.push_back(entry);
    }
    m_changed.NotifyAll();
    if (wasEmpty && m_wake)
        m_wake();
    return true;
}

bool MainThreadBridge::Drain(std::chrono::steady_clock::time_point until)
{
    while (true) {
        std::shared_ptr<Call> entry;
        {
            MutexLock lock(m_mutex);
            if (m_queue.empty() || m_closed)
                return false;
            entry = m_queue.front();
            m_queue.pop_front();
        }
        // A worker waiting for room in the queue goes on at once.
        m_changed.NotifyAll();
        // The entry has already left the queue, so a nested Drain goes on with the next one.
        const long answer = entry->run();
        {
            MutexLock lock(m_mutex);
            entry->answer = answer;
            entry->done = true;
        }
        m_changed.NotifyAll();
        if (std::chrono::steady_clock::now() >= until) {
            MutexLock lock(m_mutex);
            return !m_queue.empty() && !m_closed;
        }
    }
}

void MainThreadBridge::WaitForWork(std::chrono::milliseconds timeout)
{
    // A fixed deadline keeps wake-ups that bring no work from extending the wait.
    const auto until = std::chrono::steady_clock::now() + timeout;
    MutexLock lock(m_mutex);
    while (m_queue.empty() && !m_closed)
        if (!m_changed.WaitUntil(m_mutex, until))
            return;
}

void MainThreadBridge::Close()
{
    {
        MutexLock lock(m_mutex);
        m_closed = true;
        m_queue.clear();
    }
    m_changed.NotifyAll();
}

void MainThreadBridge::Reopen()
{
    MutexLock lock(m_mutex);
    m_closed = false;
}

} // namespace qx
