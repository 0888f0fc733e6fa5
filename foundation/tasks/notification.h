// Change notifications: a source (every document is one) passes each broadcast, a hint number
// and an optional object, to the listeners registered with it. Panes that show a document that
// is not their own (previews, citation panes, style editor panes) listen this way.
//
// The link is two-way: a listener is in a source's list exactly when the source is in the
// listener's. Either side may be destroyed first; its destructor unlinks it from the other.
// During Notify a listener may remove itself or any other listener, add listeners (told from
// the next Notify on) or destroy the source (the walk stops). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qx {

class CObject;
class NotificationListener;

class NotificationSource {
public:
    NotificationSource() = default;
    // Unlinks every listener, first to last; listeners are not destroyed.
    virtual ~NotificationSource();
    NotificationSource(const NotificationSource&) = delete;
    NotificationSource& operator=(const NotificationSource&) = delete;

    // Appends the listener unless it is listed already.
    void AddListener(NotificationListener* listener);
    // Removes the listener when listed; otherwise nothing.
    void RemoveListener(NotificationListener* listener);
    // OnSourceNotify (hint, object) of every listener, from the last registered to the first.
    void Notify(uint32_t hint, CObject* object);

    const std::vector<NotificationListener*>& GetListeners() const { return m_listeners; }

private:
    std::vector<NotificationListener*> m_listeners;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class NotificationListener {
public:
    NotificationListener() = default;
    // Removes itself from every source it is registered with.
    virtual ~NotificationListener();
    NotificationListener(const NotificationListener&) = delete;
    NotificationListener& operator=(const NotificationListener&) = delete;

    virtual int OnSourceNotify(uint32_t hint, CObject* object) = 0;

    // Kept by NotificationSource; call AddListener / RemoveListener instead.
    void AddSource(NotificationSource* source);
    void RemoveSource(NotificationSource* source);
    const std::vector<NotificationSource*>& GetSources() const { return m_sources; }

private:
    std::vector<NotificationSource*> m_sources;
};

} // namespace qx
