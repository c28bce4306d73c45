/*
 * Runs a question-and-answer activity as a state machine and keeps its scores, rounds and levels.
 * SetState records a state and at once runs the method belonging to it; FeedbackComplete alone
 * moves on by itself, so all other states stay until SetState is called again. The Seq builders
 * append timed steps, state changes among them, to one sequencer that Update drives. Scores follow
 * the first answer to each question, while logging follows every answer. SetupQuestion must
 * therefore run before each question, as it reopens the first answer and restarts the answer
 * count.
 */
#include "framework/question/QuestionManager.h"

#include "engine/core/AutomationPrintf.h"
#include "framework/log/Logger.h"
#include "framework/question/QuestionManager_pf.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/FaderSeqItem.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ChangeStateSeqItem.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "framework/sequencer/PlayMyMemorySoundSeqItem.h"
#include "framework/sequencer/PlayMyStreamingSoundSeqItem.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/WaitSeqItem.h"

namespace mwfw {

namespace {

const std::uint32_t kDefaultPriority = 100;
const std::uint32_t kDefaultVolume = 100;

typedef ChangeStateSeqItem<QuestionManager, QuestionManager::eState> StateItem;

// Levels count from 1, so this must hold before level - 1 is used as an index into the sublevel
// table.
bool IsLevel(std::uint32_t level) { return level >= 1 && level <= QuestionManager::kLevels; }

// A negative wait becomes no wait. Cast directly, -1 would turn into 4294967295 ms, a wait of more
// than 49 days.
std::uint32_t WaitMs(int ms) { return ms < 0 ? 0u : static_cast<std::uint32_t>(ms); }

} // namespace

const char* QuestionManager::GetStateName(std::uint32_t state) {
    // The names must stay in the order of eState, since the state's value is the index. A state
    // added to the enum without a name here would leave a null entry, not the "?" given for values
    // out of range.
    static const char* const kNames[kStateCount] = {
        "Setup",         "Introduction", "Instruction", "SetupQuestion", "AskQuestion",      "WaitForAnswer", "ProcessAnswer",
        "FeedbackCa",    "FeedbackWa",   "PlayHint",    "FeedbackComplete", "RoundComplete", "Leaving"};
    return state < kStateCount ? kNames[state] : "?";
}

// Positions (level, sublevel, round, question) start at 1 and tallies at 0. The first-answer flag
// starts set, so an answer given before any SetupQuestion would still be scored.
QuestionManager::QuestionManager()
    : m_bFirstAnswer(1), m_MaxLevel(1), m_CaCount(0), m_WaCount(0), m_CaRun(0), m_WaRun(0), m_Level(1), m_Sublevel(1),
      m_Round(1), m_Question(1), m_RoundCount(0), m_QuestionCount(0), m_AnswerCount(0), m_State(eSetup),
      m_QuestionsPerRound(2), m_LogId(0), m_bSubleveledUp(0), m_bSubleveledDown(0), m_bCaLoggingActive(1),
      m_bWaLoggingActive(1), m_bCorrectAnswer(0) {
    for (std::uint32_t& count : m_SublevelsPerLevel) count = 1;
}

// Queued items can hold a pointer to this manager, so the queue is emptied while all its members
// still stand.
QuestionManager::~QuestionManager() { SeqEmpty(); }

// The elapsed time goes to the sequencer alone; no state keeps a clock of its own, so anything
// timed has to be queued.
void QuestionManager::Update(std::uint32_t ms) { m_Sequencer.Update(ms); }

// --- States --------------------------------------------------------------------------------

void QuestionManager::SetState(eState state) {
    // Stored before the handler runs, because a handler may call SetState itself. From
    // FeedbackComplete the inner call leaves SetupQuestion or RoundComplete in place; storing
    // afterwards would overwrite that with the older state.
    m_State = state;
    // The listener hears of the state before its handler has acted, so counters read from it are
    // those from before the change. In a nested change it is told of both states, outer one first.
    if (m_StateListener) m_StateListener(state);
    switch (state) {
    case eSetup: Setup(); break;
    case eIntroduction: Introduction(); break;
    case eInstruction: Instruction(); break;
    case eSetupQuestion: SetupQuestion(); break;
    case eAskQuestion: AskQuestion(); break;
    case eWaitForAnswer: WaitForAnswer(); break;
    case eProcessAnswer: ProcessAnswer(); break;
    case eFeedbackCa: FeedbackCa(); break;
    case eFeedbackWa: FeedbackWa(); break;
    case ePlayHint: PlayHint(); break;
    case eFeedbackComplete: FeedbackComplete(); break;
    case eRoundComplete: RoundComplete(); break;
    case eLeaving: Leaving(); break;
    default: break;
    }
}

QuestionManager::eState QuestionManager::GetState() const { return static_cast<eState>(m_State); }

// Entering any of these five states has no effect beyond the stored state and the listener call.
void QuestionManager::Setup() {}
void QuestionManager::Introduction() {}
void QuestionManager::Instruction() {}
void QuestionManager::AskQuestion() {}
void QuestionManager::WaitForAnswer() {}

void QuestionManager::SetupQuestion() {
    // Counted when the question is set up, not when it is answered, so FeedbackComplete finds the
    // current question already included.
    IncrementQuestionCount(1);
    m_bFirstAnswer = 1;
    SetAnswerCount(0);
}

// The count restarts in SetupQuestion, so it tells how many answers the current question has had:
// a second try makes it 2.
void QuestionManager::ProcessAnswer() { IncrementAnswerCount(1); }

void QuestionManager::FeedbackCa() {
    // Nothing in the feedback for a wrong answer clears this, so one right answer at any time is
    // enough for Leaving to report the scene completed.
    m_bCorrectAnswer = 1;
    if (GetCaLoggingActive()) LogAnswer(true);
    // Only the first answer to a question scores. Wrong and then right adds 1 to the wrong count
    // and nothing to the right count, though both answers can be logged.
    if (m_bFirstAnswer) IncrementCaCount(1);
    m_bFirstAnswer = 0;
}

void QuestionManager::FeedbackWa() {
    if (GetWaLoggingActive()) LogAnswer(false);
    if (m_bFirstAnswer) IncrementWaCount(1);
    m_bFirstAnswer = 0;
}

// Sends the log id and texts as they stand at this moment, so they must be set before a feedback
// state is entered. Without a logger the answer is only reported to the automation output, and the
// scoring in the caller goes on.
void QuestionManager::LogAnswer(bool correct) {
    Logger* logger = Logger::sm_pInstance;
    if (!logger) {
        mw::AutomationPrintf("QuestionManager: no activity log for the answer to question %u\n", m_LogId);
        return;
    }
    logger->LogAnswer(m_LogId, m_QuestionText, m_AnswerText, correct);
}

// Records the hint in the log and touches no counter or first-answer flag, so an answer given
// after a hint still scores as a first answer.
void QuestionManager::PlayHint() {
    Logger* logger = Logger::sm_pInstance;
    if (!logger) {
        mw::AutomationPrintf("QuestionManager::PlayHint: no activity log for the hint to question %u\n", m_LogId);
        return;
    }
    logger->LogHint(m_LogId, m_QuestionText);
}

void QuestionManager::FeedbackComplete() {
    // With 2 questions per round and the count starting from 0, the first feedback compares 1 < 2
    // and sets up another question; the second compares 2 < 2 and completes the round.
    if (GetQuestionCount() < GetQuestionsPerRound()) SetState(eSetupQuestion);
    else SetState(eRoundComplete);
}

void QuestionManager::RoundComplete() {
    // Counted before the sublevel checks, so that they see the round just finished.
    IncrementRoundCount(1);
    const bool up = SublevelUp();
    SetSubleveledUp(up);
    // Moving down is considered only when moving up was refused, so at most one of the two flags
    // is set. Both are rewritten every round and describe the latest one only.
    const bool down = up ? false : SublevelDown();
    SetSubleveledDown(down);
    // After a change the count starts again, which makes it the number of rounds finished since
    // the last sublevel change.
    if (up || down) SetRoundCount(0);
}

void QuestionManager::Leaving() {
    SceneManager* manager = SceneManager::sm_pInstance;
    if (!manager) {
        mw::AutomationPrintf("QuestionManager::Leaving: no scene manager\n");
        return;
    }
    manager->DoneScene(m_bCorrectAnswer ? ExitReason::eCompleted : ExitReason::eNoCorrectAnswer);
}

// With these two answers no round changes the sublevel: RoundComplete clears both flags and the
// round count keeps growing.
bool QuestionManager::SublevelUp() { return false; }
bool QuestionManager::SublevelDown() { return false; }

void QuestionManager::StartTutorial(std::string path, std::string tutorialId, std::string extra) {
    m_TutorialArguments = "tutorialId=" + tutorialId;
    // Appended as it is, so extra must bring its own separator: id 12 with extra "&step=3" gives
    // "tutorialId=12&step=3".
    if (!extra.empty()) m_TutorialArguments += extra;
    mw::AutomationPrintf("QuestionManager::StartTutorial() path:%s  vars:%s", path.c_str(), m_TutorialArguments.c_str());
    QuestionManager_pf::PushApp(path, m_TutorialArguments.c_str());
}

// --- Counters ------------------------------------------------------------------------------

void QuestionManager::SetMaxLevel(std::uint32_t max) {
    m_MaxLevel = max;
    // Lowering the maximum pulls the current level down with it: at level 5, a maximum of 3 leaves
    // level 3. Raising it leaves the level alone.
    if (GetLevel() > max) SetLevel(max);
}

std::uint32_t QuestionManager::GetMaxLevel() const { return m_MaxLevel; }
void QuestionManager::SetQuestionsPerRound(std::uint32_t count) { m_QuestionsPerRound = count; }
std::uint32_t QuestionManager::GetQuestionsPerRound() const { return m_QuestionsPerRound; }

void QuestionManager::SetSublevelsPerLevel(std::uint32_t level, std::uint32_t count) {
    if (!IsLevel(level)) {
        mw::AutomationPrintf("QuestionManager::SetSublevelsPerLevel: no level %u (1 to %u)\n", level, kLevels);
        return;
    }
    m_SublevelsPerLevel[level - 1] = count;
    // Keeps the current sublevel within the new count, but only for the level being played: at
    // level 2, sublevel 4, a count of 3 for level 2 gives sublevel 3.
    if (GetLevel() == level && GetSublevel() > count) SetSublevel(count);
}

std::uint32_t QuestionManager::GetSublevelsPerLevel(std::uint32_t level) const {
    if (!IsLevel(level)) {
        mw::AutomationPrintf("QuestionManager::GetSublevelsPerLevel: no level %u (1 to %u)\n", level, kLevels);
        // The same single sublevel that the constructor gives each level.
        return 1;
    }
    return m_SublevelsPerLevel[level - 1];
}

std::uint32_t QuestionManager::GetCaCount() const { return m_CaCount; }
void QuestionManager::SetCaCount(std::uint32_t count) { m_CaCount = count; }

// A right answer ends the run of wrong ones, and IncrementWaCount does the reverse, so at most one
// run is above zero when scoring goes through these two. Right, right, wrong gives counts of 2 and
// 1 and runs of 0 and 1.
void QuestionManager::IncrementCaCount(std::uint32_t n) {
    SetCaCount(GetCaCount() + n);
    SetWaRun(0);
    IncrementCaRun(n);
}

std::uint32_t QuestionManager::GetWaCount() const { return m_WaCount; }
void QuestionManager::SetWaCount(std::uint32_t count) { m_WaCount = count; }

void QuestionManager::IncrementWaCount(std::uint32_t n) {
    m_WaCount += n;
    SetCaRun(0);
    IncrementWaRun(n);
}

std::uint32_t QuestionManager::GetCaRun() const { return m_CaRun; }
void QuestionManager::SetCaRun(std::uint32_t run) { m_CaRun = run; }
void QuestionManager::IncrementCaRun(std::uint32_t n) { SetCaRun(GetCaRun() + n); }
std::uint32_t QuestionManager::GetWaRun() const { return m_WaRun; }
void QuestionManager::SetWaRun(std::uint32_t run) { m_WaRun = run; }
void QuestionManager::IncrementWaRun(std::uint32_t n) { SetWaRun(GetWaRun() + n); }
std::uint32_t QuestionManager::GetLevel() const { return m_Level; }
void QuestionManager::SetLevel(std::uint32_t level) { m_Level = level; }
std::uint32_t QuestionManager::GetSublevel() const { return m_Sublevel; }
void QuestionManager::SetSublevel(std::uint32_t sublevel) { m_Sublevel = sublevel; }
std::uint32_t QuestionManager::GetRound() const { return m_Round; }
void QuestionManager::SetRound(std::uint32_t round) { m_Round = round; }
std::uint32_t QuestionManager::GetQuestion() const { return m_Question; }
void QuestionManager::SetQuestion(std::uint32_t question) { m_Question = question; }
std::uint32_t QuestionManager::GetRoundCount() const { return m_RoundCount; }
void QuestionManager::SetRoundCount(std::uint32_t count) { m_RoundCount = count; }
void QuestionManager::IncrementRoundCount(std::uint32_t n) { SetRoundCount(GetRoundCount() + n); }
std::uint32_t QuestionManager::GetQuestionCount() const { return m_QuestionCount; }
void QuestionManager::SetQuestionCount(std::uint32_t count) { m_QuestionCount = count; }
void QuestionManager::IncrementQuestionCount(std::uint32_t n) { SetQuestionCount(GetQuestionCount() + n); }
std::uint32_t QuestionManager::GetAnswerCount() const { return m_AnswerCount; }
void QuestionManager::SetAnswerCount(std::uint32_t count) { m_AnswerCount = count; }
void QuestionManager::IncrementAnswerCount(std::uint32_t n) { SetAnswerCount(GetAnswerCount() + n); }
bool QuestionManager::GetSubleveledUp() const { return m_bSubleveledUp != 0; }
void QuestionManager::SetSubleveledUp(bool flag) { m_bSubleveledUp = flag ? 1 : 0; }
bool QuestionManager::GetSubleveledDown() const { return m_bSubleveledDown != 0; }
void QuestionManager::SetSubleveledDown(bool flag) { m_bSubleveledDown = flag ? 1 : 0; }
bool QuestionManager::GetCaLoggingActive() const { return m_bCaLoggingActive != 0; }
void QuestionManager::SetCaLoggingActive(bool flag) { m_bCaLoggingActive = flag ? 1 : 0; }
bool QuestionManager::GetWaLoggingActive() const { return m_bWaLoggingActive != 0; }
void QuestionManager::SetWaLoggingActive(bool flag) { m_bWaLoggingActive = flag ? 1 : 0; }

// --- Sequencer builders --------------------------------------------------------------------

void QuestionManager::SeqEmpty() {
    if (!m_Sequencer.IsEmpty()) m_Sequencer.Empty();
}

// The item is given this manager and the target state, which lets a state change wait its turn
// behind queued sounds, animations and pauses.
void QuestionManager::SeqState(eState state) { m_Sequencer.AppendItem(new StateItem(this, state)); }

void QuestionManager::SeqState(eState state, std::uint32_t id) {
    m_Sequencer.AppendItem(new StateItem(this, state, id));
}

void QuestionManager::SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, bool noWait) {
    m_Sequencer.AppendItem(new PlayAnimSequenceSeqItem(animation, sequence, 0, noWait));
}

void QuestionManager::SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t id, bool noWait) {
    m_Sequencer.AppendItem(new PlayAnimSequenceSeqItem(animation, sequence, 0, noWait, id));
}

void QuestionManager::SeqHold(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t frame) {
    m_Sequencer.AppendItem(new HoldAnimSequenceSeqItem(animation, sequence, frame));
}

void QuestionManager::SeqWait(int ms) { m_Sequencer.AppendItem(new WaitSeqItem(WaitMs(ms))); }

void QuestionManager::SeqWait(int ms, std::uint32_t id) { m_Sequencer.AppendItem(new WaitSeqItem(WaitMs(ms), id)); }

void QuestionManager::SeqSound(const std::string& name, bool noWait, std::uint32_t category) {
    m_Sequencer.AppendItem(new PlaySoundSeqItem(name, category, kSeqIdUntagged, noWait, kDefaultVolume));
}

// The shorter forms fill in the default priority and the untagged id and end in the five-argument
// form, the one place where a named streaming sound is queued.
void QuestionManager::SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category) {
    SeqStreamingSound(name, noWait, category, kDefaultPriority, kSeqIdUntagged);
}

void QuestionManager::SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category,
                                        std::uint32_t priority) {
    SeqStreamingSound(name, noWait, category, priority, kSeqIdUntagged);
}

void QuestionManager::SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category,
                                        std::uint32_t priority, std::uint32_t id) {
    m_Sequencer.AppendItem(new PlayStreamingSoundSeqItem(name.c_str(), category, id, noWait, priority));
}

void QuestionManager::SeqMemorySound(const std::string& name, bool noWait, std::uint32_t category, std::uint32_t id) {
    m_Sequencer.AppendItem(new PlayMemorySoundSeqItem(name.c_str(), category, id, noWait, kDefaultPriority));
}

// The caller's own sound object is passed by address, so it must outlive the queued item. The same
// goes for the memory sound below.
void QuestionManager::SeqStreamingSound(mw::StreamingSound& sound, const std::string& name, bool noWait,
                                        std::uint32_t category) {
    m_Sequencer.AppendItem(new PlayMyStreamingSoundSeqItem(&sound, category, name, noWait));
}

void QuestionManager::SeqMemorySound(mw::MemorySound& sound, bool noWait, std::uint32_t category) {
    m_Sequencer.AppendItem(new PlayMyMemorySoundSeqItem(&sound, category, noWait));
}

void QuestionManager::SeqFade(bool fadeIn, std::uint32_t ms) {
    // The fader takes 16 bits, so longer fades are held at 65535 ms. A bare cast would keep only
    // the low bits and turn 70000 ms into 4464 ms.
    const std::uint16_t duration = ms > 0xFFFFu ? std::uint16_t(0xFFFFu) : static_cast<std::uint16_t>(ms);
    m_Sequencer.AppendItem(new FaderSeqItem(duration, fadeIn));
}

// As with the items built above, no pointer is kept here once the item is appended. Pass one made
// with new, append it once and leave its deletion to the sequencer; this holds for the next two
// methods too.
void QuestionManager::SeqFunction(ClassFuncSeqItem* item) { m_Sequencer.AppendItem(item); }
void QuestionManager::SeqRetBoolFunction(ClassCheckBoolFuncSeqItem* item) { m_Sequencer.AppendItem(item); }
void QuestionManager::SeqSequenceItem(SequencerItem* item) { m_Sequencer.AppendItem(item); }

} // namespace mwfw
