// A bus server on a thread of its own: a new main context is that thread's default, so the
// server's calls are dispatched there while the benchmark's client waits on the main thread.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <future>
#include <thread>

namespace qx::bench {

class ServerThread {
public:
    // `serve` runs on the thread: it makes the server, then calls `run` with whether the server
    // started; when it did, `run` dispatches the server's calls until this object ends.
    using Serve = std::function<void(const std::function<void(bool started)>& run)>;

    explicit ServerThread(Serve serve)
        : m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE))
    {
        m_thread = std::thread([this, serve = std::move(serve)] {
            g_main_context_push_thread_default(m_context);
            serve([this](bool started) {
                m_ready.set_value(started);
                if (started)
                    g_main_loop_run(m_loop);
            });
            g_main_context_pop_thread_default(m_context);
        });
        m_started = m_ready.get_future().get();
    }
    ~ServerThread()
    {
        g_main_context_invoke(
            m_context,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop);
        m_thread.join();
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    bool Started() const { return m_started; }

private:
    GMainContext* m_context;
    GMainLoop* m_loop;
    std::promise<bool> m_ready;
    std::thread m_thread;
    bool m_started = false;
};

} // namespace qx::bench
