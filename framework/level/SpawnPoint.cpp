/*
 * Holds a position and a spawn id, and does no work per frame. The id is 0 until its key arrives;
 * other keys go to the entity.
 */
#include "framework/level/SpawnPoint.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::SpawnPoint, "SpawnPoint", mw::Entity)

SpawnPoint::SpawnPoint(mw::ContextPool& pool) : mw::Entity(pool), m_SpawnId(0) {}

SpawnPoint::~SpawnPoint() {}

void SpawnPoint::Update(std::uint32_t) {}

bool SpawnPoint::HandleAction(std::uint32_t key, std::uint32_t value) {
    if (key == kKeySpawnId) {
        m_SpawnId = value;
        return true;
    }
    return mw::Entity::HandleAction(key, value);
}

// A plain store, since there is no particle or hull to keep in step.
void SpawnPoint::SetPosition(const mw::Vector3& position) { m_Position = position; }

mw::Vector3 SpawnPoint::GetPosition() const { return m_Position; }

} // namespace mwfw
