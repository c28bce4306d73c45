#ifndef GAME_A5BFIREWORKS_H
#define GAME_A5BFIREWORKS_H

#include <cstdint>
#include <string>

#include <boost/function.hpp>

#include "framework/sequencer/Sequencer.h"

namespace mw {
class TileAnimData;
class TileAnimation;
} // namespace mw

namespace game {

// The rocket's sound names; only the second, the stem of the burst sounds, is read. The
// bursts are numbered from 1 after the stem.
struct A5bSfx {
    static constexpr std::uint32_t kExplodeSounds = 6;

    std::string names[4] = {"SFX_CavernSwing", "SFX_FireworksExplode0", "", ""};
    const std::string& ExplodeStem() const { return names[1]; }
};

// One rocket of the counting-fireworks game. It waits a random time, plays its launch
// sound, appears at a random x at the launch height and rises with one of three tints,
// until it leaves the top of the screen (then waits again) or is tapped and bursts
// (then waits again). At the end of the round it bursts for good, silently.
//
// A state change takes effect at once for the per-frame update, while its entry call
// (Inactive, Active, Explode) is queued on the rocket's own sequencer behind whatever
// it is still playing: a launch appears only once its launch sound has ended.
class Fireworks {
public:
    enum State : std::uint32_t { eInactive = 0, eActive = 1, eExplode = 2, eFinal = 3 };

    static constexpr int kLaunchY = 300;
    static constexpr int kTopY = -50;

    // The scene adds both animations to its engine and gives the rocket its depth.
    Fireworks(std::uint32_t index, std::uint32_t type, std::uint32_t speed, mw::TileAnimData* rocketData,
              mw::TileAnimData* burstData);
    ~Fireworks();
    Fireworks(const Fireworks&) = delete;
    Fireworks& operator=(const Fireworks&) = delete;

    // The own sequencer, then the current state's update.
    void Update(std::uint32_t ms);
    void SeqState(State state);

    // The entry calls, run from the sequencer.
    void Inactive();
    void Active();
    void Explode(bool final);

    State GetState() const { return m_State; }
    std::uint32_t GetDelay() const { return m_Delay; }
    std::uint32_t GetSpeed() const { return m_Speed; }
    mw::TileAnimation* GetRocket() const { return m_pRocket; }
    mw::TileAnimation* GetExplosion() const { return m_pExplosion; }
    mwfw::Sequencer& GetSequencer() { return m_Sequencer; }

private:
    void UpdateInactive(std::uint32_t ms);
    void UpdateActive(std::uint32_t ms);
    void UpdateExplode(std::uint32_t) {}
    void UpdateNull(std::uint32_t) {}

    A5bSfx m_Sfx;
    boost::function<void(std::uint32_t)> m_UpdateFunc;
    std::uint32_t m_Index;
    std::uint32_t m_Type;
    std::uint32_t m_Speed;
    State m_State;
    std::uint32_t m_Delay;
    // Set from a change to waiting until its Inactive() has run and drawn the delay.
    bool m_bWaitEntryPending;
    mw::TileAnimation* m_pRocket;
    mw::TileAnimation* m_pExplosion;
    mwfw::Sequencer m_Sequencer;
};

} // namespace game

#endif
