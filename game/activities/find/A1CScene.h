#ifndef GAME_A1CSCENE_H
#define GAME_A1CSCENE_H

#include <cstdint>

#include "engine/math/Vector3.h"
#include "game/activities/find/A1CQuestionData.h"
#include "game/activities/find/A1CQuestionManager.h"
#include "game/activities/find/PlaceSearchScene.h"

namespace game {

// Search and find at the dinosaur dig: Quon pushes a rock, Pirra swims by, then Quon asks
// for three of the dig's eight objects (seven rocks and a squeaky bone), drawn at random.
// VinKel names every tapped object (PlaceSearchScene); a found rock sparkles with its own
// sound, the big rock and the bone play their own find. After the third find badge 12 is
// given and Quon picks up a rock.
class A1CScene : public PlaceSearchScene {
public:
    static constexpr std::uint32_t kObjects = 8;
    static constexpr std::uint32_t kBadge = 12;
    static constexpr std::uint32_t kTargetSwaps = 100;

    explicit A1CScene(bool firstVisit);
    ~A1CScene() override;

    void Update(std::uint32_t ms) override;
    // Queues the first half of the intro; Enter1 queues the rest and the first question.
    void Enter() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_Questions; }

    void Enter1();
    void MakeQuonTalker();
    void UseRockQuon(bool rock);
    void DoOutro();
    void SetObjectsVisibility(bool visible);
    void OnSoundFXCallback(std::uint32_t value) override;

    mw::TileAnimation* GetSparkleAnim() const { return m_pSparkleAnim; }
    Talker* GetQuonTalker() const { return m_pQuonTalker; }

private:
    Talker* AskerTalker() override { return m_pQuonTalker; }
    mw::TileAnimation* AskerAnim() override { return m_pQuonAnim; }
    void QueueFind(std::uint32_t row) override;
    void Completed() override;

    mw::Vector3 BackgroundPoint(const char* name) const;
    void DrawTargets();
    void QueueVisible(mw::TileAnimation* animation, bool visible);

    A1CQuestionManager m_Questions;
    mw::TileAnimation* m_pBackground;
    mw::Vector3 m_ObjectPos[kObjects];
    std::uint32_t m_ObjectName[kObjects];
    mw::TileAnimation* m_pObjectAnim[kObjects];
    mw::Vector3 m_PirraPos;
    mw::TileAnimation* m_pPirraAnim;
    bool m_bPirraMoving;
    Talker* m_pPirraTalker;
    mw::Vector3 m_QuonPos;
    mw::TileAnimation* m_pQuonAnim;
    Talker* m_pQuonTalker;
    mw::TileAnimation* m_pRockQuonAnim;
    A1CQuestionData* m_pQuestionData;
    mw::TileAnimation* m_pSparkleAnim;
};

} // namespace game

#endif
