// MainThreadBridge: how a worker thread calls into the main thread. A worker either sends a
// call (and waits until the main thread has run it, taking its answer) or posts one (and goes
// on, unless as many calls as the bridge's bound wait already: then it waits for room). The
// main thread runs the waiting calls with Drain, when the wake function tells it there are
// some, and while it waits for the worker to end.
//
// The wake function is called when a call is queued on an empty queue. A Drain given a time
// may leave calls queued: its caller arranges the next Drain itself.
//
// Closing the bridge answers every waiting send with 0 and every later send at once with 0;
// posted calls not yet run are dropped. An owner closes it before it goes away, so a worker
// never calls into a destroyed owner.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/mutex.h"

namespace qx {

class MainThreadBridge {
public:
    // `wake` is called on the worker's thread after a call is queued; it must only arrange for
    // Drain to run on the main thread soon, and never wait.
    // `maxQueued` bounds the calls a Post leaves waiting.
    explicit MainThreadBridge(std::function<void()> wake, std::size_t maxQueued = SIZE_MAX)
        : m_wake(std::move(wake)), m_maxQueued(maxQueued)
    {
    }
    ~MainThreadBridge() { Close(); }
    MainThreadBridge(const MainThreadBridge&) = delete;
    MainThreadBridge& operator=(const MainThreadBridge&) = delete;

    // Worker side.
    long Send(std::function<long()> call) EXCLUDES(m_mutex);
    // False when the bridge is closed (the call is dropped).
    bool Post(std::function<void()> call) EXCLUDES(m_mutex);

    // Main thread: runs the queued calls in order, one at a time (a call may drain again).
    void Drain() EXCLUDES(m_mutex) { Drain(std::chrono::steady_clock::time_point::max()); }
    // The same until the time has passed (at least one call runs); true when calls are left.
    bool Drain(std::chrono::steady_clock::time_point until) EXCLUDES(m_mutex);
    // Main thread: waits until a call is queued, the bridge closes or the time passes.
    void WaitForWork(std::chrono::milliseconds timeout) EXCLUDES(m_mutex);
    void Close() EXCLUDES(m_mutex);
    // Opens a closed bridge again for the next worker.
    void Reopen() EXCLUDES(m_mutex);

private:
    struct Call {
        std::function<long()> run;
        bool done = false; // done and answer under the bridge's m_mutex
        long answer = 0;
    };

    std::function<void()> m_wake;
    const std::size_t m_maxQueued;
    Mutex m_mutex;
    CondVar m_changed;
    std::deque<std::shared_ptr<Call>> m_queue GUARDED_BY(m_mutex);
    bool m_closed GUARDED_BY(m_mutex) = false;
};

} // namespace qx
