#ifndef GAME_A8SCENE_H
#define GAME_A8SCENE_H

#include <cstdint>
#include <string>

#include "engine/text/TextProperties.h"
#include "engine/text/TextSurface.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/GameQuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace mw {
class Font;
class TileAnimation;
} // namespace mw

namespace game {

// The trip tally's manager: its sequencer carries the script; no question is asked.
class A8QuestionManager : public GameQuestionManager {
public:
    A8QuestionManager() : GameQuestionManager(SceneId::eTally) {}
};

// The tally that closes a field trip (scene 28): the narrator counts the collectibles and
// treats found on the trip while the board shows both counts, the pet does a trick, and
// the scene ends with eCompleted. On the way the trip is counted, its badge awarded, the
// timed-trip achievement given, and the theme menu told when the trip finished the
// theme's highest open level (kept in the save record until the menu has opened the next).
// Input stays locked: only the pause button answers.
class A8Scene : public GameActivityScene {
public:
    static constexpr std::uint32_t kTimedTripMs = 1799999;

    explicit A8Scene(bool firstVisit);
    ~A8Scene() override;

    void Update(std::uint32_t ms) override;
    // Queues the scene's end behind the script: a tap never cuts it short.
    void StylusDown(const mw::Vector2& point) override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // "PKNA0" and the clip number of a count: n + 165 up to 30, n + 374 from 31.
    static std::string NumberClip(std::uint32_t count);
    // The pet's trick after the trip count t: "Trick0" when t is a multiple of 3, "Trick1"
    // when t + 1 is, else "Trick2".
    static const char* Trick(std::uint32_t tripCount);

    std::uint32_t GetCollectibleCount() const { return m_CollectibleCount; }
    std::uint32_t GetFoamNibCount() const { return m_FoamNibCount; }
    const mw::TextSurface& GetTextSurface() const { return m_TextSurface; }
    mw::TileAnimation* GetFrothdog() const { return m_pFrothdogAnim; }

private:
    A8QuestionManager m_QuestionManager;
    mw::TileAnimation* m_pTallyAnim;
    mw::TileAnimation* m_pFrothdogAnim;
    std::uint32_t m_CollectibleCount;
    std::uint32_t m_FoamNibCount;
    mw::TextSurface m_TextSurface;
    mw::TextProperties m_TextProperties;
    mw::Font* m_pCollectFont;
    mw::Font* m_pFoamNibFont;
};

} // namespace game

#endif
