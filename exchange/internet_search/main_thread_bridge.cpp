#include "exchange/internet_search/main_thread_bridge.h"

namespace qx {

long MainThreadBridge::Send(std::function<long()> call)
{
    auto entry = std::make_shared<Call>();
    entry->run = std::move(call);
    std::unique_lock lock(m_mutex);
    if (m_closed)
        return 0;
    m_queue.push_back(entry);
    lock.unlock();
    m_changed.notify_all();
    if (m_wake)
        m_wake();
    lock.lock();
    m_changed.wait(lock, [&] { return entry->done || m_closed; });
    return entry->done ? entry->answer : 0;
}

void MainThreadBridge::Post(std::function<void()> call)
{
    auto entry = std::make_shared<Call>();
    entry->run = [call = std::move(call)] {
        call();
        return 0L;
    };
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        m_queue.push_back(entry);
    }
    m_changed.notify_all();
    if (m_wake)
        m_wake();
}

void MainThreadBridge::Drain()
{
    while (true) {
        std::shared_ptr<Call> entry;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty() || m_closed)
                return;
            entry = m_queue.front();
            m_queue.pop_front();
        }
        const long answer = entry->run();
        {
            std::lock_guard lock(m_mutex);
            entry->answer = answer;
            entry->done = true;
        }
        m_changed.notify_all();
    }
}

void MainThreadBridge::WaitForWork(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, timeout, [this] { return !m_queue.empty() || m_closed; });
}

void MainThreadBridge::Close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_queue.clear();
    }
    m_changed.notify_all();
}

void MainThreadBridge::Reopen()
{
    std::lock_guard lock(m_mutex);
    m_closed = false;
}

} // namespace qx
