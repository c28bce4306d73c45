#ifndef GAME_A4CSCENE_H
#define GAME_A4CSCENE_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "game/activities/match/A4cQuestionData.h"
#include "game/activities/match/A4cQuestionManager.h"
#include "game/activities/GameActivityScene.h"

namespace mw {
class TileAnimation;
}

namespace game {

class CharacterBob;
class Talker;

// Match one of three (scene 20): Quon (city) or Pirra (park, dig) asks which of three
// choices goes with an item; VinKel swims on and names the tapped choice. A right choice
// brings praise and the next question, a wrong one is hidden and the question asked
// again. After the last question the background pans down and the character closes.
//
// The whole script runs on the question manager's sequencer. The layout comes from the
// background's points: the item and the three answer places, and the "Character" point
// that the character and the question's pieces follow while the background pans.
class A4cScene : public GameActivityScene {
public:
    // The park asks the most: every question of its level.
    static constexpr std::uint32_t kMaxQuestions = A4cQuestionId::kParkPerLevel;
    // A city or dig play asks three questions, drawn from its level's; the city's one from
    // each of its places.
    static constexpr std::uint32_t kDrawnQuestions = 3;

    explicit A4cScene(bool firstVisit);
    ~A4cScene() override;

    void Update(std::uint32_t ms) override;
    // A tap on a visible choice answers; a tap on the item speaks its name again.
    void StylusDown(const mw::Vector2& point) override;
    void StylusUp(const mw::Vector2& point) override;
    // The first hint asks again; the second and later ones show the right choice.
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // The play's questions by story step and level.
    void GetQuestionSet();
    // The item, the choices and their bubbles of the current question.
    void LoadAnims();
    void UnloadAnims();
    void PlayIntro();
    void IntroFinished();
    void NextQuestion();
    void PlayCorrectVO();
    void PlayWrongVO();
    void PlayOutro();
    void SetIsPanning(bool panning) { m_bIsPanning = panning; }

    // The choice's sequence in "A4c_Choices" and VinKel's line naming it.
    static const char* GetChoiceBaseAnim(A4cAnswerChoice::AnswerChoiceID choice);
    static const char* GetChoiceVo(A4cAnswerChoice::AnswerChoiceID choice);

    // For tests and automation.
    A4cQuestionId::QuestionIdEnum GetQuestionId(std::uint32_t index) const { return m_QuestionIds[index]; }
    std::uint32_t GetQuestionIndex() const { return m_QuestionIndex; }
    std::uint32_t GetQuestionCount() const { return m_QuestionCount; }
    std::uint32_t GetHintCount() const { return m_HintCount; }
    const A4cQuestionData* GetQuestionData() const { return m_pQuestionData; }
    // Slot k shows entry k of the question's choices: slot 0 is the right one.
    mw::TileAnimation* GetChoiceAnim(std::uint32_t slot) const { return m_pChoiceAnims[slot]; }
    mw::TileAnimation* GetBubbleAnim(std::uint32_t slot) const { return m_pBubbleAnims[slot]; }
    mw::TileAnimation* GetItemAnim() const { return m_pItemAnim; }
    mw::TileAnimation* GetCharacterAnim() const { return m_pCharacterAnim; }
    mw::TileAnimation* GetVinKelAnim() const { return m_pVinKelAnim; }
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    bool IsPanning() const { return m_bIsPanning; }
    mw::FixedPoint GetIdleTimer() const { return m_IdleTimer; }
    A4cQuestionManager& GetA4cQuestionManager() { return m_QuestionManager; }

private:
    // A point of the background on the frame it shows.
    mw::Vector3 BackgroundPoint(const char* name, mw::FixedPoint depth) const;
    void Answer(std::uint32_t slot);
    // The tagged steps and the voice they are playing, for a sound that takes their place.
    void CutTaggedLines();
    void QueueSetLoop(mw::TileAnimation* animation, bool loop);
    void QueueSetVisible(mw::TileAnimation* animation, bool visible);
    void QueueBob(bool enabled);
    void QueueSetIsPanning(bool panning);
    // The question shown now, with its log number, started in the question manager.
    void StartQuestion();
    void FollowPan();

    A4cQuestionId::QuestionIdEnum m_QuestionIds[kMaxQuestions];
    std::uint32_t m_QuestionIndex;
    std::uint32_t m_QuestionCount;
    std::uint32_t m_HintCount;
    mw::FixedPoint m_PanRefY;
    mw::FixedPoint m_IdleTimer;
    mw::FixedPoint m_IdleLimit;
    mw::TileAnimation* m_pChoiceAnims[A4cQuestionData::kChoiceCount];
    mw::TileAnimation* m_pBubbleAnims[A4cQuestionData::kChoiceCount];
    mw::TileAnimation* m_pItemAnim;
    mw::TileAnimation* m_pCharacterAnim;
    Talker* m_pCharacterTalker;
    CharacterBob* m_pCharacterBob;
    mw::TileAnimation* m_pVinKelAnim;
    Talker* m_pVinKelTalker;
    mw::TileAnimation* m_pBackground;
    A4cQuestionData* m_pQuestionData;
    bool m_bIsPanning;
    A4cQuestionManager m_QuestionManager;
};

} // namespace game

#endif
