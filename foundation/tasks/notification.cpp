/*
 * Links listeners to sources and carries a broadcast to them. AddListener and RemoveListener drive
 * both sides: they change the source's own list first, then call the listener's AddSource or
 * RemoveSource to mirror it. Notify works from a snapshot but checks the live state before each
 * call.
 */
#include "foundation/tasks/notification.h"

#include <algorithm>

namespace qx {

NotificationSource::~NotificationSource()
{
    *m_alive = false;
    for (NotificationListener* listener : std::vector<NotificationListener*>(m_listeners))
        listener->RemoveSource(this);
}

void NotificationSource::AddListener(NotificationListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
    listener->AddSource(this);
}

void NotificationSource::RemoveListener(NotificationListener* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return;
    m_listeners.erase(it);
    listener->RemoveSource(this);
}

void NotificationSource::Notify(uint32_t hint, CObject* object)
{
    // Walk a copy: listeners may unlink others (even destroy them) or destroy this source.
    const std::vector<NotificationListener*> listeners = m_listeners;
    // This local share keeps the flag readable after a listener has destroyed the source.
    const std::shared_ptr<bool> alive = m_alive;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if (!*alive)
            return;
        // A listener destroyed earlier in the walk has left the list, so its old pointer is
        // compared here but not called.
        if (std::find(m_listeners.begin(), m_listeners.end(), *it) == m_listeners.end())
            continue;
        (*it)->OnSourceNotify(hint, object);
    }
}

NotificationListener::~NotificationListener()
{
    // RemoveListener calls back RemoveSource, which erases the front entry, so each pass shortens
    // the list.
    while (!m_sources.empty())
        m_sources.front()->RemoveListener(this);
}

void NotificationListener::AddSource(NotificationSource* source)
{
    m_sources.push_back(source);
}

void NotificationListener::RemoveSource(NotificationSource* source)
{
    auto it = std::find(m_sources.begin(), m_sources.end(), source);
    if (it != m_sources.end())
        m_sources.erase(it);
}

} // namespace qx
