#ifndef MWFW_VOLUMETRIGGER_H
#define MWFW_VOLUMETRIGGER_H

#include <string>

#include "engine/core/EventSource.h"
#include "framework/level/Volume.h"

namespace mwfw {

class Arena;
class WorldScene;

// A volume placed in a world scene's arena to start something when entered; it takes no
// attributes.
class VolumeTrigger : public Volume, public mw::EventSource<VolumeTrigger> {
    MW_DECLARE_RTTI
public:
    VolumeTrigger(mw::ContextPool& pool, WorldScene* world, Arena* arena);
    ~VolumeTrigger() override;

    void Update(std::uint32_t ms) override;
    // Takes no key, not even the agent's.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    void OnCollision(const mw::CollisionInfo& info) override;
    virtual void ParseScript(std::string script);

    WorldScene* GetWorld() const { return m_pWorld; }
    Arena* GetArena() const { return m_pArena; }

private:
    WorldScene* m_pWorld;
    Arena* m_pArena;
};

} // namespace mwfw

#endif
