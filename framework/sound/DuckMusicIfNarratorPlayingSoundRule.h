#ifndef MWFW_DUCKMUSICIFNARRATORPLAYINGSOUNDRULE_H
#define MWFW_DUCKMUSICIFNARRATORPLAYINGSOUNDRULE_H

#include "engine/sound/SoundRule.h"

namespace mwfw {

// A sound that starts while the narrator (category 1) speaks starts ducked, and so does
// the playing music.
class DuckMusicIfNarratorPlayingSoundRule : public mw::SoundRule {
public:
    DuckMusicIfNarratorPlayingSoundRule();
    virtual ~DuckMusicIfNarratorPlayingSoundRule();

    virtual bool Apply(mw::Sound* sound, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                       mw::SoundRuleResult& result) override;
};

} // namespace mwfw

#endif
