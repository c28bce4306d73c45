#ifndef GAME_A5BSCENE_H
#define GAME_A5BSCENE_H

#include <cstdint>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/math/FixedPoint.h"
#include "engine/text/TextProperties.h"
#include "engine/text/TextSurface.h"
#include "game/activities/minigames/fireworks/A5bFireworks.h"
#include "game/activities/minigames/fireworks/A5bQuestionManager.h"
#include "game/activities/GameActivityScene.h"

namespace mw {
class Font;
class TileAnimation;
} // namespace mw

namespace game {

// Counting fireworks (scene 22): eight rockets rise one after another for a round of 30
// seconds; every tap on a rising rocket bursts it and adds one to the tally on the
// screen. When the time is up every rocket bursts at once; with at least one pop the
// tally is spoken, a big firework rises into a burst of shrimps and a closing line
// follows. The scene ends with eCompleted either way. Pops add up in the save record over
// all plays; badge 21 comes with the 25th.
//
// The introduction, voice lines and the end of the round run on the question manager's
// sequencer, which the scene advances itself; nothing runs while the scene is paused.
class A5bScene : public GameActivityScene {
public:
    static constexpr std::uint32_t kRockets = 8;
    // Each rocket rises at the slowest speed plus a draw below the spread, in pixels a second.
    static constexpr std::uint32_t kSlowestRocketSpeed = 50;
    static constexpr std::uint32_t kRocketSpeedSpread = 30;
    static constexpr std::uint32_t kRoundSeconds = 30;
    static constexpr std::uint32_t kBadge = 21;
    static constexpr std::uint32_t kBadgePops = 25;
    // The background's places for the ambient bubbles, "BubbleAmbient1" on.
    static constexpr std::uint32_t kAmbientPlaces = 5;

    explicit A5bScene(bool firstVisit);
    ~A5bScene() override;

    void Update(std::uint32_t ms) override;
    void Enter() override;
    void PressedB() override;
    void StylusDown(const mw::Vector2& point) override;
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // Writes the count into the tally.
    void drawScore(std::uint32_t count);
    // Moves the ambient bubbles to one of the background's places and plays them.
    void OnAmbient(std::uint32_t timerId);
    // The introduction is over: the round's clock starts.
    void SetIntroDone() { m_bIntroDone = true; }

    std::uint32_t GetPopCount() const { return m_PopCount; }
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    mw::TileAnimation* GetTally() const { return m_pTally; }
    std::uint32_t GetSecondsLeft() const { return m_SecondsLeft; }
    bool IsIntroDone() const { return m_bIntroDone; }
    bool IsRoundOver() const { return m_bRoundOver; }
    const std::vector<Fireworks*>& GetFireworks() const { return m_Fireworks; }
    mw::TileAnimation* GetBigFirework() const { return m_pBigFirework; }
    mw::TileAnimation* GetShrimpsplosion() const { return m_pShrimpsplosion; }
    mw::TileAnimation* GetAmbient() const { return m_pAmbient; }
    const mw::TextSurface& GetTallySurface() const { return m_TallySurface; }
    // Where the tally stands: the background's "Tally" in whole pixels, 120 further right
    // on a wide screen.
    mw::Vector3 TallyPoint() const;

private:
    void EndRound();
    mw::Vector3 BackgroundPoint(const char* name) const;
    mw::TileAnimation* NewPart(const char* name, const mw::Vector3& position, const char* sequence, bool play);

    A5bQuestionManager m_QuestionManager;
    mw::TileAnimation* m_pBackground;
    mw::TileAnimation* m_pShrimpsplosion;
    mw::TileAnimation* m_pAmbient;
    mw::TileAnimation* m_pBigFirework;
    mw::TextProperties m_TallyStyle;
    mw::TileAnimation* m_pTally;
    mw::TextSurface m_TallySurface;
    mw::Font* m_pTallyFont;
    std::vector<Fireworks*> m_Fireworks;
    std::uint32_t m_PopCount;
    std::uint32_t m_SecondsLeft;
    std::uint32_t m_SecondMs;
    mw::FixedPoint m_IdleTimer;
    mw::FixedPoint m_IdleTimeout;
    mw::Timer m_AmbientTimer;
    bool m_bIntroDone;
    bool m_bRoundOver;
};

} // namespace game

#endif
