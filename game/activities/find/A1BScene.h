#ifndef GAME_A1BSCENE_H
#define GAME_A1BSCENE_H

#include <cstdint>

#include "engine/math/Vector3.h"
#include "game/activities/find/A1BQuestionManager.h"
#include "game/activities/find/PlaceSearchScene.h"

namespace game {

// The nine places of the city map, by row: object name, Pirra's question, VinKel's line.
extern const SearchPlace CityObjects[9];

// Search and find on the city map: Pirra unfolds the map and asks for three of its nine
// places, drawn from the save record's deck so that three plays in a row ask all nine.
// VinKel names every tapped place (PlaceSearchScene); after the third find badge 11 is
// given, Quon joins Pirra and both swim off.
class A1BScene : public PlaceSearchScene {
public:
    static constexpr std::uint32_t kPlaces = 9;
    static constexpr std::uint32_t kBadge = 11;
    static constexpr std::uint32_t kDeckSwaps = 100;

    explicit A1BScene(bool firstVisit);
    ~A1BScene() override;

    void Update(std::uint32_t ms) override;
    // Queues the intro: the map unfolds, Pirra asks the first question.
    void Enter() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_Questions; }

    void ForceCAf() { ForceCA(); }
    void DoOutro();
    // The map open (its "Game" look) with the places shown, or folding with them hidden.
    void SetObjectsVisibility(bool visible);
    void SeqMapOpensSfx();
    void OnSoundFXCallback(std::uint32_t value) override;
    void UseFoldingPirra(bool folding);
    void SetPirraMoving(bool moving) { m_bPirraMoving = moving; }
    void SetQuonMoving(bool moving) { m_bQuonMoving = moving; }
    void SetOutroMoving(bool moving) { m_bOutroMoving = moving; }

    int GetBob() const { return m_iBob; }
    Talker* GetQuonTalker() const { return m_pQuonTalker; }

private:
    Talker* AskerTalker() override { return m_pPirraTalker; }
    mw::TileAnimation* AskerAnim() override { return m_pPirraAnim; }
    void QueueFind(std::uint32_t row) override;
    void Completed() override;

    mw::Vector3 BackdropPoint(const char* name) const;
    void DrawPlaces();
    void Bob(std::uint32_t ms);
    void Follow();

    A1BQuestionManager m_Questions;
    mw::TileAnimation* m_pBackground;
    mw::Vector3 m_PlacePos[kPlaces];
    std::uint32_t m_PlaceName[kPlaces];
    mw::TileAnimation* m_pPlaceAnim[kPlaces];
    mw::TileAnimation* m_pFoldingPirraAnim;
    mw::Vector3 m_PirraPos;
    mw::TileAnimation* m_pPirraAnim;
    bool m_bPirraMoving;
    Talker* m_pPirraTalker;
    mw::Vector3 m_MapPos;
    mw::TileAnimation* m_pMapAnim;
    mw::Vector3 m_QuonPos;
    mw::TileAnimation* m_pQuonAnim;
    bool m_bQuonMoving;
    Talker* m_pQuonTalker;
    bool m_bOutroMoving;
    int m_iBob;
    int m_iBobStep;
};

} // namespace game

#endif
