/*
 * Gives the trigger volume reactions that do nothing: updates, collisions and scripts have no
 * effect and each key is refused, leaving the world and arena pointers as its content.
 */
#include "framework/world/VolumeTrigger.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::VolumeTrigger, "VolumeTrigger", mwfw::Volume)

VolumeTrigger::VolumeTrigger(mw::ContextPool& pool, WorldScene* world, Arena* arena)
    : Volume(pool, 0), m_pWorld(world), m_pArena(arena) {}

VolumeTrigger::~VolumeTrigger() {}

void VolumeTrigger::Update(std::uint32_t) {}

bool VolumeTrigger::HandleAction(std::uint32_t, std::uint32_t) { return false; }

void VolumeTrigger::OnCollision(const mw::CollisionInfo&) {}

void VolumeTrigger::ParseScript(std::string) {}

} // namespace mwfw
