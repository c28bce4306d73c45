#ifndef MW_SOUNDCLASS_H
#define MW_SOUNDCLASS_H

namespace mw {

// Memory sounds and streamed sounds; the sound manager keeps a limit and a count per class.
struct SoundClass {
    enum eSoundClasses { eMemory = 0, eStreaming = 1, eNumClasses = 2 };
};

} // namespace mw

#endif
