// Idle timer tasks: work that runs on a 100 ms timer of the main thread, such as a refresh
// that waits until the user has stopped typing.
//
// A task joins the "always" group (run at every tick) or the "idle" group (run only at ticks
// where no user input is waiting). The timer runs exactly while some group is non-empty: the
// first add starts it, the last removal stops it. Each tick runs the always group, then, when
// no input waits, the idle group, each from the last task to the first; a task may remove
// itself or any other task meanwhile, and a removed task is not run. Tasks are owned by whoever
// made them; their destructor leaves both groups. Main thread only.
#pragma once

#include <vector>

namespace qx {

// The timer behind the tasks: the program's runs on wx; tests use a fake and call Tick.
class IdleTimerBackend {
public:
    virtual ~IdleTimerBackend() = default;
    virtual void Start(unsigned intervalMs) = 0;
    virtual void Stop() = 0;
};

class IdleTimerTask {
public:
    static constexpr unsigned kTickMs = 100;

    IdleTimerTask() = default;
    virtual ~IdleTimerTask();
    IdleTimerTask(const IdleTimerTask&) = delete;
    IdleTimerTask& operator=(const IdleTimerTask&) = delete;

    virtual void AddIdle();
    virtual void RemoveIdle();
    virtual void AddAlways();
    virtual void RemoveAlways();
    // Called at a tick of the group the task is in.
    virtual void OnTimer() = 0;
    // Starts or stops the timer to match the groups.
    virtual void UpdateTimer();

    // One tick: the always group, then the idle group unless `inputWaiting`.
    static void Tick(bool inputWaiting);
    // Whether the timer runs now.
    static bool TimerRunning();
    // Installs the timer backend (null: none; tasks then never run). A running timer moves over.
    static void SetBackend(IdleTimerBackend* backend);
};

} // namespace qx
