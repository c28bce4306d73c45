#ifndef MWFW_OVERRIDEANYWITHLOWESTVOLUMESOUNDRULE_H
#define MWFW_OVERRIDEANYWITHLOWESTVOLUMESOUNDRULE_H

#include "engine/sound/SoundRule.h"

namespace mwfw {

// Makes room in a full category: stops the quietest listed sound that is quieter than
// the new one (the oldest of equals).
class OverrideAnyWithLowestVolumeSoundRule : public mw::SoundRule {
public:
    OverrideAnyWithLowestVolumeSoundRule();
    virtual ~OverrideAnyWithLowestVolumeSoundRule();

    virtual bool Apply(mw::Sound* sound, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                       mw::SoundRuleResult& result) override;
};

} // namespace mwfw

#endif
