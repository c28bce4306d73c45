#ifndef MW_RANDOMEXHAUSTIVEBASE_H
#define MW_RANDOMEXHAUSTIVEBASE_H

namespace mw {

// Base of every shuffle bag; holds the switch that stops all of them shuffling.
class RandomExhaustiveBase {
public:
    static void SetAllShufflingEnabled(bool enabled);
    static bool IsAllShufflingEnabled() { return !ms_disableAllShuffling; }

    static bool ms_disableAllShuffling;
};

} // namespace mw

#endif
