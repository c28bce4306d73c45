/*
 * Stores a position and returns it; Update does nothing, and the physics hooks inherited from
 * Entity stay empty.
 */
#include "engine/agent/RefPoint.h"

namespace mw {

MW_DEFINE_RTTI(mw::RefPoint, "RefPoint", mw::Entity)

RefPoint::RefPoint(ContextPool& pool, Vector3 position) : Entity(pool), m_Position(position) {}

RefPoint::~RefPoint() {}

void RefPoint::Update(std::uint32_t) {}

void RefPoint::SetPosition(const Vector3& position) { m_Position = position; }

Vector3 RefPoint::GetPosition() const { return m_Position; }

} // namespace mw
