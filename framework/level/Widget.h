#ifndef MWFW_WIDGET_H
#define MWFW_WIDGET_H

#include <cstdint>

#include "engine/core/EventData.h"
#include "engine/core/EventSource.h"
#include "framework/level/Volume.h"

namespace mwfw {

// A touchable volume: every collision of its hull tells its listeners (event 1, the
// widget as the source). Widgets are placed by code, not by level data.
class Widget : public Volume, public mw::EventSource<Widget> {
public:
    static const std::uint32_t kEventTouched = 1;

    explicit Widget(mw::ContextPool& pool);
    ~Widget() override;

    void Update(std::uint32_t ms) override;
    void OnCollision(const mw::CollisionInfo& info) override;

    // The widget's own listeners (the agent's are its containers).
    void AddWidgetListener(mw::EventListener<Widget>* listener) { mw::EventSource<Widget>::AddListener(listener); }
    void RemoveWidgetListener(mw::EventListener<Widget>* listener) {
        mw::EventSource<Widget>::RemoveListener(listener);
    }
    const mw::EventData& GetEventData() const { return m_EventData; }

private:
    mw::EventData m_EventData;
};

} // namespace mwfw

#endif
