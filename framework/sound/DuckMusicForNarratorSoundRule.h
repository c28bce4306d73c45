#ifndef MWFW_DUCKMUSICFORNARRATORSOUNDRULE_H
#define MWFW_DUCKMUSICFORNARRATORSOUNDRULE_H

#include "engine/sound/SoundRule.h"

namespace mwfw {

// Before a narration starts, the other category's sounds and the playing music are
// marked ducked.
class DuckMusicForNarratorSoundRule : public mw::SoundRule {
public:
    DuckMusicForNarratorSoundRule();
    virtual ~DuckMusicForNarratorSoundRule();

    virtual bool Apply(mw::Sound* sound, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                       mw::SoundRuleResult& result) override;
};

} // namespace mwfw

#endif
