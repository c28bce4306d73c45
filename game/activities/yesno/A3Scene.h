#ifndef GAME_A3SCENE_H
#define GAME_A3SCENE_H

#include <cstdint>
#include <string>

#include "engine/math/FixedPoint.h"
#include "game/activities/yesno/A3QuestionData.h"
#include "game/activities/yesno/A3QuestionManager.h"
#include "game/activities/GameActivityScene.h"

namespace mw {
class TileAnimation;
}

namespace game {

class Talker;

// Yes or no (scene 17): the teacher shows one to three items, which pop into view one
// after another, and asks a question; the child taps the Yes or the No bubble. A right
// answer brings VinKel in to cheer and the teacher's thanks, then the next question; a
// wrong one the wrong-answer sound and the teacher's line, and the question stays.
// Story steps 4, 22 and 39 ask one introductory question, with the narrator naming each
// bubble; steps 7, 42 and 46 ask three and end with the pet's finale.
//
// Everything is queued on the question manager's sequencer, on which both talkers are
// built too. Input stays locked while a question is set up, asked or answered.
class A3Scene : public GameActivityScene {
public:
    explicit A3Scene(bool firstVisit);
    ~A3Scene() override;

    // Idle prompts, the finale's pops, then the question manager's steps.
    void Update(std::uint32_t ms) override;
    // Judges a tap on a bubble (No first); else the teacher repeats the question when
    // nothing is queued, and the shell's buttons get the tap.
    void StylusDown(const mw::Vector2& point) override;
    void StylusUp(const mw::Vector2& point) override;
    // The first press since a right answer repeats the question; later ones the
    // narrator's hint with both bubbles pressed, never showing the right one.
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // The set of the next question, by story step and level; at step 42 a play of
    // levels 2 and 3 is steered so that it asks the sets it must.
    unsigned long GetQuestionSet();
    // "Yes" or "No": the start of a bubble's sequence names.
    static const char* GetChoiceBaseAnim(bool yes);

    // Sets up the current question's items and bubbles and queues its asking.
    void LoadAnims();
    void UnloadAnims();
    void NextQuestion();
    void LoadFinaleAnim();
    // The teacher's line after a right or a wrong answer.
    void PlayCorrectVO();
    void PlayWrongVO();

    // A scene change still covers or uncovers the screen (the game's bubbles, or the
    // framework's fader): the first question waits it out.
    bool IsScreenChanging() const;

    // For tests and automation.
    A3QuestionManager& GetA3QuestionManager() { return m_QuestionManager; }
    const A3QuestionData* GetQuestionData() const { return m_pQuestionData; }
    std::uint32_t GetQuestionIndex() const { return m_QuestionIndex; }
    bool IsAnswered() const { return m_Answered; }
    mw::TileAnimation* GetChoiceAnim(bool yes) const { return m_pChoiceAnims[yes ? 1 : 0]; }

private:
    void Answer(bool yes);
    void TeacherSays(const char* code, bool untagged);
    // A visibility change queued as a step.
    void SeqVisible(mw::TileAnimation* animation, bool visible);

    std::uint32_t m_QuestionIndex;
    std::uint32_t m_QuestionSet;
    std::uint32_t m_HintCount;
    mw::FixedPoint m_IdleTimer;
    mw::FixedPoint m_IdleTimeout;
    std::string m_FirstItem;
    std::string m_LastItem;
    // The No bubble, then the Yes bubble.
    mw::TileAnimation* m_pChoiceAnims[2];
    mw::TileAnimation* m_pItemAnims[A3QuestionData::kMaxItems];
    mw::TileAnimation* m_pBubbleAnims[A3QuestionData::kMaxItems];
    mw::TileAnimation* m_pBackgroundAnim;
    mw::TileAnimation* m_pTrumbalAnim;
    Talker* m_pTrumbalTalker;
    mw::TileAnimation* m_pVinKelAnim;
    Talker* m_pVinKelTalker;
    mw::TileAnimation* m_pFrothdogAnim;
    A3QuestionData* m_pQuestionData;
    bool m_SingleQuestion;
    bool m_AskedNoSet;
    bool m_AskedYesSet;
    bool m_Answered;
    A3QuestionManager m_QuestionManager;
};

} // namespace game

#endif
