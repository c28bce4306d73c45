/*
 * Takes a path id from level data and hands out a path pointer that stays null until SetPath gives
 * one; nothing here looks a path up by its id.
 */
#include "framework/level/PathTrigger.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::PathTrigger, "PathTrigger", mwfw::Volume)

PathTrigger::PathTrigger(mw::ContextPool& pool)
    : Volume(pool, 0), m_pPath(nullptr), m_PathId(0xFFFFFFFFu), m_PathType(0) {}

PathTrigger::~PathTrigger() {}

bool PathTrigger::HandleAction(std::uint32_t key, std::uint32_t value) {
    // The key stops here; the volume does not get it.
    if (key == kKeyPathId) {
        m_PathId = value;
        return true;
    }
    return Volume::HandleAction(key, value);
}

void PathTrigger::OnCollision(const mw::CollisionInfo&) {}

std::uint32_t PathTrigger::GetPathType() const { return m_PathType; }

mw::Path* PathTrigger::GetPath() { return m_pPath; }

} // namespace mwfw
