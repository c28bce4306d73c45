#ifndef MWFW_VARYENEMYSOUNDSSOUNDRULE_H
#define MWFW_VARYENEMYSOUNDSSOUNDRULE_H

#include "engine/sound/SoundRule.h"

namespace mwfw {

// An action sound already listed in the other category (same type, same name) is not
// started a second time.
class VaryEnemySoundsSoundRule : public mw::SoundRule {
public:
    VaryEnemySoundsSoundRule();
    virtual ~VaryEnemySoundsSoundRule();

    virtual bool Apply(mw::Sound* sound, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                       mw::SoundRuleResult& result) override;
};

} // namespace mwfw

#endif
