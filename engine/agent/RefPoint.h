#ifndef MW_REFPOINT_H
#define MW_REFPOINT_H

#include "engine/agent/Entity.h"
#include "engine/math/Vector3.h"

namespace mw {

// A named position placed in a level for scripts and other agents to find by name. No
// animation, no physics.
class RefPoint : public Entity {
    MW_DECLARE_RTTI
public:
    RefPoint(ContextPool& pool, Vector3 position);
    ~RefPoint() override;

    void Update(std::uint32_t ms) override;
    void SetPosition(const Vector3& position) override;
    Vector3 GetPosition() const override;

private:
    Vector3 m_Position;
};

} // namespace mw

#endif
