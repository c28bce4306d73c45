#ifndef MWFW_PLATFORMERCHARACTERSTATE_H
#define MWFW_PLATFORMERCHARACTERSTATE_H

#include <cstdint>

#include "engine/agent/StateBase.h"

namespace mw {
struct CollisionInfo;
}

namespace mwfw {

class PlatformerCharacter;

// Base of a platformer character's states: the character hands them the end of its
// animation and the state-marker and sound callbacks of its frames.
class PlatformerCharacterState : public mw::StateBase {
    MW_DECLARE_RTTI
public:
    PlatformerCharacterState(PlatformerCharacter& owner, std::uint32_t stateId);
    ~PlatformerCharacterState() override;

    virtual void OnAnimEnd();
    virtual void OnStateMarker(std::uint32_t value);
    virtual void OnSoundCallback(std::uint32_t value);
    virtual void OnPhysicsCallback(std::uint32_t id, const mw::CollisionInfo& info, int value);

    PlatformerCharacter& GetCharacter() const { return m_Character; }

protected:
    PlatformerCharacter& m_Character;
};

} // namespace mwfw

#endif
