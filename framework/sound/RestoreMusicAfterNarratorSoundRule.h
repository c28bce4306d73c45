#ifndef MWFW_RESTOREMUSICAFTERNARRATORSOUNDRULE_H
#define MWFW_RESTOREMUSICAFTERNARRATORSOUNDRULE_H

#include "engine/sound/SoundRule.h"

namespace mwfw {

// When a narration stops, fails or ends, the other category's sounds and the playing
// music are no longer ducked.
class RestoreMusicAfterNarratorSoundRule : public mw::SoundRule {
public:
    RestoreMusicAfterNarratorSoundRule();
    virtual ~RestoreMusicAfterNarratorSoundRule();

    virtual bool Apply(mw::Sound* sound, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                       mw::SoundRuleResult& result) override;
};

} // namespace mwfw

#endif
