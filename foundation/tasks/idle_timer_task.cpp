/*
 * Runs registered tasks from one shared timer, which is wanted while at least one task is
 * registered. Tasks sit in two lists of plain pointers that do not own them: one runs on every
 * tick, the other only when no input is waiting. Each successful add or remove ends in
 * UpdateTimer, which starts or stops the backend.
 */
#include "foundation/tasks/idle_timer_task.h"

#include <algorithm>

namespace qx {
namespace {

struct TaskGroups {
    std::vector<IdleTimerTask*> always;
    std::vector<IdleTimerTask*> idle;
    IdleTimerBackend* backend = nullptr;
    // Records that a timer is wanted even while no backend is set, so that SetBackend knows to
    // start one.
    bool running = false;
};

TaskGroups& Groups()
{
    static TaskGroups groups;
    return groups;
}

bool Contains(const std::vector<IdleTimerTask*>& group, const IdleTimerTask* task)
{
    return std::find(group.begin(), group.end(), task) != group.end();
}

bool Add(std::vector<IdleTimerTask*>& group, IdleTimerTask* task)
{
    if (Contains(group, task))
        return false;
    group.push_back(task);
    return true;
}

bool Remove(std::vector<IdleTimerTask*>& group, IdleTimerTask* task)
{
    auto it = std::find(group.begin(), group.end(), task);
    if (it == group.end())
        return false;
    group.erase(it);
    return true;
}

void RunGroup(std::vector<IdleTimerTask*>& group)
{
    // A task may add or remove tasks while it runs, which would invalidate iterators into the
    // group itself. The copy is walked from the newest task to the oldest, and a task added to
    // this group meanwhile waits for the next tick.
    const std::vector<IdleTimerTask*> tasks = group;
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        if (Contains(group, *it)) // removed (perhaps destroyed) by an earlier task of this tick
            (*it)->OnTimer();
}

} // namespace

IdleTimerTask::~IdleTimerTask()
{
    TaskGroups& g = Groups();
    // The single "|" makes both removals run; "||" would stop after the first and leave a dangling
    // pointer in the other list.
    if (Remove(g.idle, this) | Remove(g.always, this))
        IdleTimerTask::UpdateTimer();
}

void IdleTimerTask::AddIdle()
{
    if (Add(Groups().idle, this))
        UpdateTimer();
}

void IdleTimerTask::RemoveIdle()
{
    if (Remove(Groups().idle, this))
        UpdateTimer();
}

void IdleTimerTask::AddAlways()
{
    if (Add(Groups().always, this))
        UpdateTimer();
}

void IdleTimerTask::RemoveAlways()
{
    if (Remove(Groups().always, this))
        UpdateTimer();
}

void IdleTimerTask::UpdateTimer()
{
    TaskGroups& g = Groups();
    const bool wanted = !g.always.empty() || !g.idle.empty();
    // Only the change between no tasks and some tasks matters, so adding a second task does not
    // restart the timer.
    if (wanted == g.running)
        return;
    g.running = wanted;
    if (!g.backend)
        return;
    if (wanted)
        g.backend->Start(kTickMs);
    else
        g.backend->Stop();
}

void IdleTimerTask::Tick(bool inputWaiting)
{
    TaskGroups& g = Groups();
    RunGroup(g.always);
    if (!inputWaiting)
        RunGroup(g.idle);
}

bool IdleTimerTask::TimerRunning()
{
    return Groups().running;
}

void IdleTimerTask::SetBackend(IdleTimerBackend* backend)
{
    TaskGroups& g = Groups();
    // The old backend is stopped before it is replaced, and `running` stays as it is, so the new
    // one takes over a timer that is still wanted. Passing null just stops the ticks.
    if (g.backend && g.running)
        g.backend->Stop();
    g.backend = backend;
    if (g.backend && g.running)
        g.backend->Start(kTickMs);
}

} // namespace qx
