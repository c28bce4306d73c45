#ifndef GAME_A2SCENE_H
#define GAME_A2SCENE_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "game/activities/fillin/A2QuestionData.h"
#include "game/activities/fillin/A2QuestionManager.h"
#include "game/activities/GameActivityScene.h"

namespace mw {
class TileAnimation;
}

namespace game {

class CharacterBob;
class Talker;

// Fill in the blank (scene 16). The teacher says a sentence with a blank, three answer
// pictures come out of their bubbles and the child taps the one that fills it; the pupil
// (Quon in the park, Pirra elsewhere) names what was tapped. A wrong picture goes with
// its bubble, VinKel swims in with a remark and the question is asked again; the right
// one pops the others, VinKel and the teacher praise and the next question follows.
// A play is the three consecutive questions of one set, chosen by the story's flow step
// and level; after the third the pet swims in, VinKel closes and the round is stored.
//
// Everything is queued on the question manager's sequencer, which Update runs. Input is
// locked from construction until the first question's pictures are out, by every answer,
// and for good after the last one; the Pause button, the d-pad prompt and the silent A
// are the activity shell's (the quiz input).
class A2Scene : public GameActivityScene {
public:
    explicit A2Scene(bool firstVisit);
    ~A2Scene() override;

    void Update(std::uint32_t ms) override;
    void StylusDown(const mw::Vector2& point) override;
    // Only the Hint button goes back to "Active": the shell resets the Pause button.
    void StylusUp(const mw::Vector2& point) override;
    // The first press on a question repeats it; later ones mark the bubbles still up and
    // play the narrator's hint.
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // The first question id of the play, by the story's flow step and level.
    std::uint32_t GetQuestionSet() const;
    void NextQuestion();
    // Builds (removes) the question's board, pictures and bubbles; LoadAnims also queues
    // the question.
    void LoadAnims();
    void UnloadAnims();
    static const char* GetChoiceBaseAnim(A2AnswerChoice::AnswerChoiceID choice);
    static const char* GetChoiceVo(A2AnswerChoice::AnswerChoiceID choice);
    void PlayCorrectVO();
    void PlayWrongVO();
    void PlayCorrectTrumbalVO();
    void SetBGAnimPlaying(bool playing) { m_bBGAnimPlaying = playing; }

    // For tests and automation.
    A2QuestionManager& GetA2QuestionManager() { return m_QuestionManager; }
    const A2QuestionData* GetQuestionData() const { return m_pQuestionData; }
    std::uint32_t GetQuestionIndex() const { return m_QuestionIndex; }
    std::uint32_t GetHintCount() const { return m_HintCount; }
    mw::FixedPoint GetIdleTimer() const { return m_IdleTimer; }
    mw::TileAnimation* GetChoiceAnim(int slot) const { return m_pChoiceAnims[slot]; }
    mw::TileAnimation* GetBubbleAnim(int slot) const { return m_pBubbleAnims[slot]; }
    mw::TileAnimation* GetTrumbalAnim() const { return m_pTrumbalAnim; }
    mw::TileAnimation* GetPupilAnim() const { return m_pPupilAnim; }
    mw::TileAnimation* GetVinKelAnim() const { return m_pVinKelAnim; }
    mw::TileAnimation* GetFrothdogAnim() const { return m_pFrothdogAnim; }
    mw::TileAnimation* GetBackgroundAnim() const { return m_pBackgroundAnim; }

private:
    // A new animation of the scene's cache in the world engine at that depth, anchored
    // at "Origin" unless told otherwise.
    mw::TileAnimation* Make(const char* name, mw::FixedPoint depth, bool anchored = true);
    // At the background's point of that name on its current frame, then at the depth.
    void PlaceAt(mw::TileAnimation* animation, const char* point, mw::FixedPoint depth);
    // Queued steps.
    void SeqShow(mw::TileAnimation* animation, bool visible);
    void SeqLoop(mw::TileAnimation* animation, bool loop);
    void SeqPlay(mw::TileAnimation* animation, const char* sequence, bool noWait);
    void Say(Talker* talker, const char* code, bool facingRight = false, bool untagged = false);
    void AnswerWrong(int slot);
    void AnswerRight();
    void EndOfPlay();
    void UpdateIdleTimer(std::uint32_t ms);

    std::uint32_t m_QuestionIndex;
    std::uint32_t m_HintCount;
    bool m_bBGAnimPlaying;
    mw::FixedPoint m_IdleTimer;
    mw::FixedPoint m_IdleTimeout;
    // Index = choice slot: 0 the right answer, 1 and 2 the wrong ones.
    mw::TileAnimation* m_pChoiceAnims[A2QuestionData::kChoiceCount];
    mw::TileAnimation* m_pBubbleAnims[A2QuestionData::kChoiceCount];
    mw::TileAnimation* m_pQuestionBoardAnim;
    mw::TileAnimation* m_pTrumbalAnim;
    mw::TileAnimation* m_pFrothdogAnim;
    Talker* m_pTrumbalTalker;
    mw::TileAnimation* m_pPupilAnim;
    Talker* m_pPupilTalker;
    CharacterBob* m_pPupilBob;
    mw::TileAnimation* m_pVinKelAnim;
    Talker* m_pVinKelTalker;
    mw::TileAnimation* m_pBackgroundAnim;
    A2QuestionData* m_pQuestionData;
    A2QuestionManager m_QuestionManager;
};

} // namespace game

#endif
