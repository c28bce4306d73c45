#ifndef GAME_A6SCENE_H
#define GAME_A6SCENE_H

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/GameQuestionManager.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/CharacterBob.h"
#include "game/talk/Talker.h"

namespace mw {
class TileAnimation;
}

namespace game {

// The trip-start scene's manager: its sequencer is the script queue; no question is asked.
class A6QuestionManager : public GameQuestionManager {
public:
    A6QuestionManager() : GameQuestionManager(SceneId::eTripStart) {}
};

// The story scene that opens each field trip (scene 25), shown twice: first the teacher,
// Quon, Pirra and the pet (steps 3, 21, 38), then with the four friends as well (steps
// 5, 23, 40). A fixed script per theme and visit plays on the question manager's
// sequencer and ends the scene with eCompleted; any other step ends it at once.
class A6Scene : public GameActivityScene {
public:
    static constexpr int kFriends = 4;

    explicit A6Scene(bool firstVisit);
    ~A6Scene() override;

    void Update(std::uint32_t ms) override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // A sound marker of the pet's animation.
    void OnSoundFXCallback(std::uint32_t value);
    // Pirra's own animation gives way to her set piece.
    void SwitchPirraAnims();

    // 0 none, 1 the trip's first visit, 2 the second.
    static std::uint32_t PhaseOfStep(std::uint32_t step);
    std::uint32_t GetPhase() const { return m_iPhase; }
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    mw::TileAnimation* GetQuon() const { return m_pQuonAnim; }
    mw::TileAnimation* GetFrothdog() const { return m_pFrothdogAnim; }
    mw::TileAnimation* GetPirra() const { return m_pPirraAnim; }
    mw::TileAnimation* GetPirraSet() const { return m_pPirraSetAnim; }
    mw::TileAnimation* GetFriend(int i) const { return m_pFriendAnim[i]; }

private:
    void QueueFirstVisit(std::uint32_t theme);
    void QueueSecondVisit(std::uint32_t theme);
    void Line(Talker* talker, const char* code, bool facingRight);

    A6QuestionManager m_QuestionManager;
    std::uint32_t m_iPhase;
    std::uint32_t m_Theme;
    mw::TileAnimation* m_pBackground;
    bool m_bFollowPoints;
    mw::Vector3 m_QuonStart, m_FrothdogStart, m_PirraStart, m_MrTrumbalStart;
    std::unique_ptr<Talker> m_pQuonTalker, m_pPirraTalker, m_pMrTrumbalTalker;
    mw::Vector3 m_FriendStart[kFriends];
    mw::TileAnimation* m_pQuonAnim;
    mw::TileAnimation* m_pFrothdogAnim;
    mw::TileAnimation* m_pPirraAnim;
    mw::TileAnimation* m_pMrTrumbalAnim;
    mw::TileAnimation* m_pFriendAnim[kFriends];
    std::unique_ptr<CharacterBob> m_pFriendBob[kFriends];
    mw::TileAnimation* m_pPirraSetAnim;
};

} // namespace game

#endif
