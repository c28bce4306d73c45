/*
 * Turns a collision of the widget's hull into a touched event; its Update is empty and does not
 * call Volume's.
 */
#include "framework/level/Widget.h"

namespace mwfw {

Widget::Widget(mw::ContextPool& pool) : Volume(pool, 0) {}

Widget::~Widget() {}

void Widget::Update(std::uint32_t) {}

void Widget::OnCollision(const mw::CollisionInfo&) {
    m_EventData.type = kEventTouched;
    mw::EventSource<Widget>::FireEvent(this, m_EventData);
}

} // namespace mwfw
