#ifndef MW_EVENTSOURCE_H
#define MW_EVENTSOURCE_H

#include <algorithm>
#include <list>

#include "engine/core/EventData.h"

namespace mw {

template <typename T>
class EventListener {
public:
    virtual void OnEventOccurred(T* source, const EventData* data) = 0;

protected:
    ~EventListener() {}
};

// Base of a class T that announces events to its listeners. Destroying the source
// drops the list without telling the listeners.
template <typename T>
class EventSource {
public:
    void AddListener(EventListener<T>* listener) {
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void RemoveListener(EventListener<T>* listener) { m_listeners.remove(listener); }
    void RemoveAllListeners() { m_listeners.clear(); }
    bool HasListener(const EventListener<T>* listener) const {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }
    std::size_t ListenerCount() const { return m_listeners.size(); }

    // Walks a copy, so a listener may remove itself (or another) while being told;
    // one removed before its turn is skipped.
    void FireEvent(T* source, const EventData& data) {
        const std::list<EventListener<T>*> snapshot = m_listeners;
        for (EventListener<T>* l : snapshot) {
            if (HasListener(l)) l->OnEventOccurred(source, &data);
        }
    }

protected:
    ~EventSource() {}

private:
    std::list<EventListener<T>*> m_listeners;
};

} // namespace mw

#endif
