#ifndef MW_CHEATS_PF_H
#define MW_CHEATS_PF_H

namespace mw {

// The device's cheat flag: whether debug features (the title's settings gestures and
// overlay, the physics drawing, the level skips and cheat keys) may be used. Asked
// every frame, so it is read from the device each time rather than kept.
class Cheats_pf {
public:
    static bool AreEnabled();
};

} // namespace mw

#endif
