#ifndef MW_SOUNDRULERESULT_H
#define MW_SOUNDRULERESULT_H

#include <cstdint>

namespace mw {

// What a rule did: how many sounds it stopped, and whether the new sound must not play.
// The manager clears it before every Apply.
struct SoundRuleResult {
    std::uint32_t stopped;
    bool veto;

    SoundRuleResult() : stopped(0), veto(false) {}
    void Clear() {
        stopped = 0;
        veto = false;
    }
};

} // namespace mw

#endif
