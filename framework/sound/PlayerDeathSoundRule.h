#ifndef MWFW_PLAYERDEATHSOUNDRULE_H
#define MWFW_PLAYERDEATHSOUNDRULE_H

#include "engine/sound/SoundRule.h"

namespace mwfw {

// When the player dies, the voice stops: every sound of the other category is stopped.
class PlayerDeathSoundRule : public mw::SoundRule {
public:
    PlayerDeathSoundRule();
    virtual ~PlayerDeathSoundRule();

    virtual bool Apply(mw::Sound* sound, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                       mw::SoundRuleResult& result) override;
};

} // namespace mwfw

#endif
