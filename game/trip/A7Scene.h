#ifndef GAME_A7SCENE_H
#define GAME_A7SCENE_H

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/GameQuestionManager.h"
#include "game/save/Theme.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/Talker.h"

namespace mw {
class TileAnimation;
}

namespace game {

// The trip-end scene's manager: its sequencer is the script queue; no question is asked.
class A7QuestionManager : public GameQuestionManager {
public:
    A7QuestionManager() : GameQuestionManager(SceneId::eTripEnd) {}
};

// The story scene that closes each field trip (scene 27): the park's recycling (step
// 17), the pet's crumb trail across four views of the city (step 34), the push and the
// scare at the dig (any other step). Each theme swaps a character for a set piece and
// back. Input is locked for the whole run; only the pause button answers. The script
// ends the scene with eCompleted.
class A7Scene : public GameActivityScene {
public:
    explicit A7Scene(bool firstVisit);
    ~A7Scene() override;

    void Update(std::uint32_t ms) override;
    // The shell's on-screen buttons are not served here.
    void StylusDown(const mw::Vector2& point) override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // The city's trail: view "City<n>" with the pet dropping a crumb, then the last view.
    void DropCrumb(int n);
    void LastCrumb();
    // The set piece in place of the character (on) or the character back (off).
    void UseZoneQuon(bool on);
    void UseZonePirra(bool on);
    bool IsZoneQuonDone();
    bool IsBackgroundDone();

    static Theme::eTheme ThemeOfStep(std::uint32_t step);
    Theme::eTheme GetTheme() const { return m_Theme; }
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    mw::TileAnimation* GetZoneQuon() const { return m_pZoneQuonAnim; }
    mw::TileAnimation* GetFrothdog() const { return m_pFrothdogAnim; }
    mw::TileAnimation* GetRocks() const { return m_pRocksAnim; }

private:
    void QueuePark();
    void QueueCity();
    void QueueDig();
    void MoveToView(const char* view);

    A7QuestionManager m_QuestionManager;
    Theme::eTheme m_Theme;
    mw::TileAnimation* m_pBackground;
    mw::Vector3 m_QuonStart, m_FrothdogStart, m_PirraStart;
    mw::TileAnimation* m_pQuonAnim;
    mw::TileAnimation* m_pZoneQuonAnim;
    mw::TileAnimation* m_pFrothdogAnim;
    mw::TileAnimation* m_pPirraAnim;
    mw::TileAnimation* m_pZonePirraAnim;
    mw::TileAnimation* m_pRocksAnim;
    std::unique_ptr<Talker> m_pQuonTalker;
    std::unique_ptr<Talker> m_pPirraTalker;
};

} // namespace game

#endif
