#ifndef GAME_A4ASCENE_H
#define GAME_A4ASCENE_H

#include <cstdint>
#include <string>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "game/activities/order/A4aDialogue.h"
#include "game/activities/order/A4aQuestionData.h"
#include "game/activities/order/A4aQuestionManager.h"
#include "game/activities/GameActivityScene.h"

namespace mw {
class TileAnimation;
}

namespace game {

class A4aObject;
class CharacterBob;
class Talker;

// Put in order (scene 18): two to four named objects stand at shuffled places under as
// many numbered slots; Quon asks for the object of each slot in turn and the child drags
// them in, slot after slot. VinKel swims in to praise a right drop, Quon remarks on a
// wrong one, and the narrator shows the answer on the second hint or from the third wrong
// drop on. Every step goes on the question manager's sequencer, which also carries the
// drag and the judging.
//
// The background carries the layout: during the intro it pans from Quon's swim-on view to
// the level's view, and the slots and objects ride with it until the first placement.
class A4aScene : public GameActivityScene {
public:
    static constexpr std::uint32_t kMaxObjects = A4aQuestionData::kMaxObjects;
    static constexpr int kFirstIdleMs = 20000;
    static constexpr int kIdleLimitMs = 30000;

    explicit A4aScene(bool firstVisit);
    ~A4aScene() override;

    void Update(std::uint32_t ms) override;
    // A release above the screen first, so that an object being dragged when the scene
    // was paused goes home.
    void Resume() override;
    void StylusDown(const mw::Vector2& point) override;
    void StylusUp(const mw::Vector2& point) override;
    void StylusHeld(const mw::Vector2& point) override;
    // The prompt again on the first press since the last right drop, the answer shown on
    // later ones; only while the play is on.
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }
    void ResetIdleTimer() override;

    A4aObject* GetA4aObject(unsigned long index);
    // No answer location is kept: null for every index.
    mw::TileAnimation* GetAnswerLocation(unsigned long index);

    // Sequencer steps of the intro and outro.
    void IntroFinished();
    void SetIsPanning(bool panning);
    void SetVinKelPosition();

    // The outro, after the last right drop.
    void Finished();
    // Every object home and unplaced.
    void ResetObjectPositions();
    // x and y of an object; depth 7 while dragged, else 8.
    void MoveObject(unsigned long index, mw::Vector2 position, bool dragging);

    static std::string GetObjectVo(A4aID id);
    static std::string GetObjectName(A4aID id);

    // Quon's remark on a wrong drop; VinKel's praise of a right one (input locked until
    // he has swum off).
    void PlayWrongVO();
    void PlayCorrectVO();
    // The prompt for the next slot, untagged.
    void QueuePrompt();
    // The object of the next slot, then the slot, lit with the narrator's lines.
    void QueueAnswerReveal();

    // --- Read by tests ------------------------------------------------------------------
    A4aQuestionManager& GetA4aQuestionManager() { return m_QuestionManager; }
    const A4aQuestionData& GetQuestionData() const { return *m_pQuestionData; }
    mw::TileAnimation* GetSlot(unsigned long index) const { return index < kMaxObjects ? m_pSlots[index] : nullptr; }
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    mw::TileAnimation* GetQuonAnim() const { return m_pQuonAnim; }
    mw::TileAnimation* GetVinKelAnim() const { return m_pVinKelAnim; }
    std::uint32_t GetPlacedCount() const { return m_PlacedCount; }
    std::uint32_t GetHintCount() const { return m_HintCount; }
    mw::FixedPoint GetIdleTimer() const { return m_IdleTimer; }
    bool IsSlotFilled(unsigned long index) const { return index < kMaxObjects && m_bSlotFilled[index]; }
    bool IsIntroFinished() const { return m_bIntroFinished; }

private:
    friend class A4aQuestionManager;

    static const char* PromptVo(std::uint32_t placed);
    // The level's view of the background: "Level" + (count - 1).
    std::uint32_t LevelSequence() const;
    mw::FixedPoint QuonPointY() const;

    bool m_bSlotFilled[kMaxObjects];
    A4aDialogue m_Dialogue;
    A4aQuestionManager m_QuestionManager;
    A4aQuestionData* m_pQuestionData;
    bool m_bIntroFinished;
    bool m_bIsPanning;
    mw::TileAnimation* m_pQuonAnim;
    Talker* m_pQuonTalker;
    CharacterBob* m_pQuonBob;
    mw::TileAnimation* m_pVinKelAnim;
    Talker* m_pVinKelTalker;
    mw::TileAnimation* m_pBackground;
    mw::TileAnimation* m_pSlots[kMaxObjects];
    mw::FixedPoint m_IdleTimer;
    mw::FixedPoint m_IdleLimit;
    mw::FixedPoint m_LevelRefY;
    mw::FixedPoint m_PanRefY;
    std::uint32_t m_PlacedCount;
    std::uint32_t m_HintCount;
    A4aObject* m_pObjects[kMaxObjects];
};

} // namespace game

#endif
