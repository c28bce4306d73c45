#ifndef MWFW_QUESTIONMANAGER_H
#define MWFW_QUESTIONMANAGER_H

#include <cstdint>
#include <functional>
#include <string>

#include "framework/sequencer/Sequencer.h"

namespace mw {
class MemorySound;
class StreamingSound;
class TileAnimation;
} // namespace mw

namespace mwfw {

class ClassCheckBoolFuncSeqItem;
class ClassFuncSeqItem;
class SequencerItem;

// The answer flow of a learning activity: thirteen states from setting up to leaving,
// the counters the flow keeps, the rule that only the first answer to a question
// counts, the activity-log records of answers and hints, and a sequencer of its own on
// which the activity queues timed steps (voice lines, animations, state changes).
//
// The manager moves by itself only after feedback (FeedbackComplete goes on to the next
// question or to RoundComplete) and when leaving (it ends the scene); every other move
// is the activity's, at once with SetState or queued with SeqState. Handlers and the
// Increment operations read and write the counters through the virtual getters and
// setters (IncrementWaCount alone adds to its count directly), so a subclass that
// overrides a setter sees every change.
//
// The owning scene calls Update once per frame, sets m_LogId and the two texts before
// the answer or hint they describe, and empties the sequencer (SeqEmpty) before it
// deletes anything the queued steps point to.
class QuestionManager {
public:
    enum eState : std::uint32_t {
        eSetup = 0,
        eIntroduction = 1,
        eInstruction = 2,
        eSetupQuestion = 3,
        eAskQuestion = 4,
        eWaitForAnswer = 5,
        eProcessAnswer = 6,
        eFeedbackCa = 7,
        eFeedbackWa = 8,
        ePlayHint = 9,
        eFeedbackComplete = 10,
        eRoundComplete = 11,
        eLeaving = 12
    };
    static constexpr std::uint32_t kStateCount = 13;
    // Levels 1 to kLevels have a sublevel count.
    static constexpr std::uint32_t kLevels = 40;

    // "Setup" .. "Leaving"; "?" above 12.
    static const char* GetStateName(std::uint32_t state);

    // Told every state stored by SetState, before its handler runs (so a handler's own
    // SetState is told after it). For tests and automation.
    typedef std::function<void(std::uint32_t state)> StateListener;

    QuestionManager();
    // Empties the sequencer first: no queued step outlives the manager.
    virtual ~QuestionManager();

    // Advances the own sequencer.
    virtual void Update(std::uint32_t ms);

    // The state handlers, called by SetState; each may also be called directly (the
    // state then stays as it was).
    virtual void Setup();
    virtual void Introduction();
    virtual void Instruction();
    // Question count + 1, first answer expected, answer count 0.
    virtual void SetupQuestion();
    virtual void AskQuestion();
    virtual void WaitForAnswer();
    // Answer count + 1.
    virtual void ProcessAnswer();
    // The scene has had a correct answer; a correct-answer record while CA logging is
    // on; counted when it is the first answer to the question.
    virtual void FeedbackCa();
    // A wrong-answer record while WA logging is on; counted when it is the first answer.
    virtual void FeedbackWa();
    // A hint record; hints are not counted here.
    virtual void PlayHint();
    // The next question while fewer than the questions per round were set up, else
    // RoundComplete.
    virtual void FeedbackComplete();
    // Round count + 1, then SublevelUp, else SublevelDown; a change of sublevel starts
    // the round count again.
    virtual void RoundComplete();
    // Ends the scene: completed (2) after any correct answer, else 3.
    virtual void Leaving();

    virtual void SetMaxLevel(std::uint32_t max);
    virtual std::uint32_t GetMaxLevel() const;
    virtual void SetQuestionsPerRound(std::uint32_t count);
    virtual std::uint32_t GetQuestionsPerRound() const;
    // Levels 1 to 40 only: another level changes nothing (a debug line), and reads 1.
    virtual void SetSublevelsPerLevel(std::uint32_t level, std::uint32_t count);
    virtual std::uint32_t GetSublevelsPerLevel(std::uint32_t level) const;
    virtual std::uint32_t GetCaCount() const;
    virtual void SetCaCount(std::uint32_t count);
    // Count + n, ends the wrong run, run + n.
    virtual void IncrementCaCount(std::uint32_t n);
    virtual std::uint32_t GetWaCount() const;
    virtual void SetWaCount(std::uint32_t count);
    // Count + n (directly), ends the correct run, run + n.
    virtual void IncrementWaCount(std::uint32_t n);
    virtual std::uint32_t GetCaRun() const;
    virtual void SetCaRun(std::uint32_t run);
    virtual void IncrementCaRun(std::uint32_t n);
    virtual std::uint32_t GetWaRun() const;
    virtual void SetWaRun(std::uint32_t run);
    virtual void IncrementWaRun(std::uint32_t n);
    virtual std::uint32_t GetLevel() const;
    virtual void SetLevel(std::uint32_t level);
    virtual std::uint32_t GetSublevel() const;
    virtual void SetSublevel(std::uint32_t sublevel);
    virtual std::uint32_t GetRound() const;
    virtual void SetRound(std::uint32_t round);
    virtual std::uint32_t GetQuestion() const;
    virtual void SetQuestion(std::uint32_t question);
    virtual std::uint32_t GetRoundCount() const;
    virtual void SetRoundCount(std::uint32_t count);
    virtual void IncrementRoundCount(std::uint32_t n);
    virtual std::uint32_t GetQuestionCount() const;
    virtual void SetQuestionCount(std::uint32_t count);
    virtual void IncrementQuestionCount(std::uint32_t n);
    virtual std::uint32_t GetAnswerCount() const;
    virtual void SetAnswerCount(std::uint32_t count);
    virtual void IncrementAnswerCount(std::uint32_t n);
    virtual eState GetState() const;
    // Stores the state, then runs its handler inside the call; a value above 12 is
    // stored and runs nothing.
    virtual void SetState(eState state);
    virtual bool GetSubleveledUp() const;
    virtual void SetSubleveledUp(bool flag);
    virtual bool GetSubleveledDown() const;
    virtual void SetSubleveledDown(bool flag);
    virtual bool GetCaLoggingActive() const;
    virtual void SetCaLoggingActive(bool flag);
    virtual bool GetWaLoggingActive() const;
    virtual void SetWaLoggingActive(bool flag);
    // Asks the device to start the application at path with "tutorialId=<id><extra>".
    // The argument text stays in the manager (GetTutorialArguments) until the next call.
    virtual void StartTutorial(std::string path, std::string tutorialId, std::string extra);
    // True when the sublevel changed; the base never changes it.
    virtual bool SublevelUp();
    virtual bool SublevelDown();

    // --- The own sequencer -----------------------------------------------------------
    // Empties it unless it is empty: call before judging a new answer, so that no step
    // queued for the previous one runs.
    void SeqEmpty();
    void SeqState(eState state);
    void SeqState(eState state, std::uint32_t id);
    // Plays from frame 0; unless noWait, waits until the animation has ended.
    void SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, bool noWait);
    void SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t id, bool noWait);
    void SeqHold(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t frame);
    // A negative time waits no time.
    void SeqWait(int ms);
    void SeqWait(int ms, std::uint32_t id);
    // A group sound of that name, else a streamed one, at volume 100.
    void SeqSound(const std::string& name, bool noWait, std::uint32_t category);
    // Priority 100 unless given.
    void SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category);
    void SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category, std::uint32_t priority);
    void SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category, std::uint32_t priority,
                           std::uint32_t id);
    void SeqMemorySound(const std::string& name, bool noWait, std::uint32_t category, std::uint32_t id);
    // The caller's own sounds, which must outlive the queued step.
    void SeqStreamingSound(mw::StreamingSound& sound, const std::string& name, bool noWait, std::uint32_t category);
    void SeqMemorySound(mw::MemorySound& sound, bool noWait, std::uint32_t category);
    // The screen transition's fade; a time above 65535 ms fades in 65535 ms.
    void SeqFade(bool fadeIn, std::uint32_t ms);
    // Ready-made items; the sequencer owns them from here on.
    void SeqFunction(ClassFuncSeqItem* item);
    void SeqRetBoolFunction(ClassCheckBoolFuncSeqItem* item);
    void SeqSequenceItem(SequencerItem* item);

    Sequencer& GetSequencer() { return m_Sequencer; }
    // True until the first feedback after a SetupQuestion (and after construction).
    bool IsFirstAnswer() const { return m_bFirstAnswer != 0; }
    // True once any FeedbackCa has run.
    bool HadCorrectAnswer() const { return m_bCorrectAnswer != 0; }
    const std::string& GetTutorialArguments() const { return m_TutorialArguments; }
    void SetStateListener(StateListener listener) { m_StateListener = listener; }

protected:
    Sequencer m_Sequencer;
    std::uint8_t m_bFirstAnswer;
    std::uint32_t m_MaxLevel;
    std::uint32_t m_CaCount;
    std::uint32_t m_WaCount;
    std::uint32_t m_CaRun;
    std::uint32_t m_WaRun;
    std::uint32_t m_Level;
    std::uint32_t m_Sublevel;
    std::uint32_t m_Round;
    std::uint32_t m_Question;
    std::uint32_t m_RoundCount;
    std::uint32_t m_QuestionCount;
    std::uint32_t m_AnswerCount;
    std::uint32_t m_State;
    std::uint32_t m_QuestionsPerRound;
    std::uint32_t m_SublevelsPerLevel[kLevels];

public:
    // Written by the activity: the number and texts of the current question, given to
    // every answer record (the hint record takes the question text only).
    std::uint32_t m_LogId;
    std::string m_QuestionText;
    std::string m_AnswerText;

protected:
    std::uint8_t m_bSubleveledUp;
    std::uint8_t m_bSubleveledDown;
    std::uint8_t m_bCaLoggingActive;
    std::uint8_t m_bWaLoggingActive;
    std::uint8_t m_bCorrectAnswer;

private:
    QuestionManager(const QuestionManager&) = delete;
    QuestionManager& operator=(const QuestionManager&) = delete;

    void LogAnswer(bool correct);

    // Kept here, not on the caller's stack: the device may read it after the call.
    std::string m_TutorialArguments;
    StateListener m_StateListener;
};

} // namespace mwfw

#endif
