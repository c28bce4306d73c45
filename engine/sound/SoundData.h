#ifndef MW_SOUNDDATA_H
#define MW_SOUNDDATA_H

namespace mw {

class Sound;

// One entry of a category's list: the sound, and whether the entry holds a copy that
// the manager made, which the category deletes when the entry leaves.
struct SoundData {
    Sound* sound;
    bool owned;

    SoundData() : sound(nullptr), owned(false) {}
    SoundData(Sound* s, bool o) : sound(s), owned(o) {}
};

} // namespace mw

#endif
