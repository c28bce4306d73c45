#ifndef GAME_A1SCENE_H
#define GAME_A1SCENE_H

#include <cstdint>

#include "engine/math/Vector3.h"
#include "game/activities/find/A1QuestionData.h"
#include "game/activities/find/A1QuestionManager.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/IdlePrompt.h"

namespace mw {
class TileAnimation;
}

namespace game {

class Talker;

// Search and find in the park: Quon, Frothdog and VinKel look for a bird, a rabbit and a
// squirrel, each hidden behind a hiding spot at one of its three places. Every spot not
// yet opened is a find (there are no wrong answers); after the third find the badge is
// given and the two walk out of the park. The whole script runs on the question
// manager's sequencer, which this scene's Update advances.
class A1Scene : public GameActivityScene {
public:
    enum Animal { kBird = 0, kRabbit = 1, kSquirrel = 2, kAnimals = 3 };
    // The places each animal may hide at, read from the background's points.
    static constexpr std::uint32_t kSpots = 3;
    static constexpr std::uint32_t kBadge = 10;

    explicit A1Scene(bool firstVisit);
    ~A1Scene() override;

    void Update(std::uint32_t ms) override;
    // The judge: the first unopened spot under the stylus is a find.
    void StylusDown(const mw::Vector2& point) override;
    void StylusUp(const mw::Vector2& point) override;
    // Repeats the question, only while nothing is queued.
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_Questions; }

    void StorySetup();
    // Quon asks the current question again; nothing once all three are found.
    void RepeatQuestion();
    // The idle reminder runs from now.
    void InactiveReset();
    // Plays the sound effect whose name hashes to value.
    void OnSoundFXCallback(std::uint32_t value);
    bool IsPuppyDone();
    void SetHintLock(bool lock) { m_bHintLock = lock; }
    void SetProcessingInput(bool processing) { m_bProcessingInput = processing; }
    void SetOutroMoving(bool moving) { m_bOutroMoving = moving; }

    // What the draws chose, for whoever watches the play.
    std::uint32_t GetSpotChoice(int animal) const { return m_SpotChoice[animal]; }
    std::uint32_t GetHideKind(int animal) const { return m_HideKind[animal]; }
    std::uint32_t GetQuestionOrder(int question) const { return m_QuestionOrder[question]; }
    const A1QuestionData* GetQuestionData() const { return m_pQuestionData; }
    std::uint32_t GetQuestionIndex() const { return m_iQuestion; }
    std::uint8_t GetFoundMask() const { return m_FoundMask; }
    mw::TileAnimation* GetSpotAnim(int animal) const { return *m_Hiding[animal].spot; }
    mw::TileAnimation* GetAnimalAnim(int animal) const { return *m_Hiding[animal].animal; }

private:
    // One animal's hiding: its spot, the spot's look name and the animal itself.
    struct Hiding {
        mw::TileAnimation** spot;
        std::uint32_t* spotName;
        mw::TileAnimation** animal;
    };

    mw::Vector3 BackgroundPoint(const char* name) const;
    void Hide(int animal, const mw::Vector3& place, const char* look, const char* hiddenSequence);
    void Find(int animal);
    void QueueCompletion();
    // Quon's or VinKel's line, tagged and followed by the talker's idle.
    void QuonSays(const char* line);
    void VinKelSays(const char* line);
    void QueueLoop(mw::TileAnimation* animation, bool loop);
    void QueueSetter(void (*thunk)(void*, bool), bool value);
    void PumpSoundMarkers();

    A1QuestionManager m_Questions;
    mw::TileAnimation* m_pBackground;
    mw::Vector3 m_QuonPos;
    mw::Vector3 m_FrothdogPos;
    mw::Vector3 m_BirdPos[kSpots];
    mw::Vector3 m_SquirrelPos[kSpots];
    mw::Vector3 m_RabbitPos[kSpots];
    std::uint32_t m_SpotChoice[kAnimals];
    std::uint32_t m_HideKind[kAnimals];
    mw::TileAnimation* m_pQuonAnim;
    mw::TileAnimation* m_pFrothdogAnim;
    mw::TileAnimation* m_pVinKelAnim;
    Talker* m_pQuonTalker;
    Talker* m_pVinKelTalker;
    mw::TileAnimation* m_pBirdSpotAnim;
    std::uint32_t m_BirdSpotName;
    mw::TileAnimation* m_pBirdAnim;
    mw::TileAnimation* m_pRabbitSpotAnim;
    std::uint32_t m_RabbitSpotName;
    mw::TileAnimation* m_pRabbitAnim;
    mw::TileAnimation* m_pSquirrelSpotAnim;
    std::uint32_t m_SquirrelSpotName;
    mw::TileAnimation* m_pSquirrelAnim;
    A1QuestionData* m_pQuestionData;
    std::uint32_t m_QuestionOrder[kAnimals];
    std::uint32_t m_iQuestion;
    bool m_bProcessingInput;
    std::uint8_t m_FoundMask;
    IdlePrompt m_IdlePrompt;
    bool m_bHintLock;
    bool m_bSkipDeadClick;
    bool m_bOutroMoving;
    // Bird, rabbit, squirrel: the members above, in the judge's order.
    Hiding m_Hiding[kAnimals];
};

} // namespace game

#endif
