#ifndef MWFW_OVERRIDESAMEWITHLOWESTVOLUMESOUNDRULE_H
#define MWFW_OVERRIDESAMEWITHLOWESTVOLUMESOUNDRULE_H

#include "engine/sound/SoundRule.h"

namespace mwfw {

// Stops the quietest listed sound of the same type and name that is quieter than the
// new one (the oldest of equals), so one action's sounds do not pile up.
class OverrideSameWithLowestVolumeSoundRule : public mw::SoundRule {
public:
    OverrideSameWithLowestVolumeSoundRule();
    virtual ~OverrideSameWithLowestVolumeSoundRule();

    virtual bool Apply(mw::Sound* sound, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                       mw::SoundRuleResult& result) override;
};

} // namespace mwfw

#endif
