#ifndef MW_STREAMINGSOUND_H
#define MW_STREAMINGSOUND_H

#include <string>

#include "engine/sound/Sound.h"

namespace mw {

// A sound the device streams from an ".ogg" file, looked up anew at every start.
class StreamingSound : public Sound {
public:
    StreamingSound();
    StreamingSound(const std::string& name, bool bind);
    StreamingSound(const StreamingSound& other);
    virtual ~StreamingSound();

    virtual Sound* Copy() override;
    virtual bool Play() override;
    // Stops and takes the name; only checks that the player will find the clip, in the
    // Audio search list or among the device's shared sounds ("Failed to find audio: %s"
    // when in neither).
    virtual void Load(const std::string& name);
};

} // namespace mw

#endif
