#ifndef MWFW_SPAWNPOINT_H
#define MWFW_SPAWNPOINT_H

#include <cstdint>

#include "engine/agent/Entity.h"
#include "engine/math/Vector3.h"

namespace mwfw {

// A named position in an arena: where the player starts, where a section ends, where
// characters appear. The game finds it by its name id; an arena by its spawn id. No
// animation, no physics.
class SpawnPoint : public mw::Entity {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kKeySpawnId = 0x760076C6u;

    explicit SpawnPoint(mw::ContextPool& pool);
    ~SpawnPoint() override;

    void Update(std::uint32_t ms) override;
    // The spawn-id key, then the entity's keys.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    void SetPosition(const mw::Vector3& position) override;
    mw::Vector3 GetPosition() const override;

    std::uint32_t GetSpawnId() const { return m_SpawnId; }

private:
    std::uint32_t m_SpawnId;
    mw::Vector3 m_Position;
};

} // namespace mwfw

#endif
