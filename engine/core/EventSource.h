#ifndef MW_EVENTSOURCE_H
#define MW_EVENTSOURCE_H

#include <algorithm>
#include <cstddef>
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
    EventSource() : m_pFiring(nullptr) {}
    // A copy takes the listeners but none of the source's firing state.
    EventSource(const EventSource& other) : m_listeners(other.m_listeners), m_pFiring(nullptr) {}
    EventSource& operator=(const EventSource& other) {
        m_listeners = other.m_listeners;
        return *this;
    }

    // Adding a listener twice keeps one entry, so it is told once per event.
    void AddListener(EventListener<T>* listener) {
        if (listener && !HasListener(listener)) m_listeners.push_back(listener);
    }
    void RemoveListener(EventListener<T>* listener) { m_listeners.remove(listener); }
    void RemoveAllListeners() { m_listeners.clear(); }
    bool HasListener(const EventListener<T>* listener) const {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }
    std::size_t ListenerCount() const { return m_listeners.size(); }

    // Walks a copy, so a listener may remove itself (or another) while being told; one
    // removed before its turn is skipped, one added is told from the next event on. A
    // listener may even destroy the source: the walk stops there.
    void FireEvent(T* source, const EventData& data) {
        FireState state = {true, m_pFiring};
        m_pFiring = &state;
        const std::list<EventListener<T>*> snapshot = m_listeners;
        for (EventListener<T>* l : snapshot) {
            if (HasListener(l)) l->OnEventOccurred(source, &data);
            if (!state.alive) return;
        }
        m_pFiring = state.outer;
    }
    // For a T derived from EventSource<T>: the source is this object.
    void FireEvent(const EventData& data) { FireEvent(static_cast<T*>(this), data); }

protected:
    ~EventSource() {
        for (FireState* s = m_pFiring; s != nullptr; s = s->outer) s->alive = false;
    }

private:
    // One per FireEvent in progress on this source (they nest when a listener fires again).
    struct FireState {
        bool alive;
        FireState* outer;
    };

    std::list<EventListener<T>*> m_listeners;
    FireState* m_pFiring;
};

} // namespace mw

#endif
