/*
 * Checks the question manager's states, counters, answer log, tutorial launch and queue of timed
 * steps. Setting a state stores it, tells the listener and runs that state's handler, which may
 * set a further state within the same call. The tests therefore use a recording subclass and a
 * listener to see the order, not just the final state. Queued steps move on through Update, which
 * the tests call with a chosen frame time. The logger, scene manager and app manager are shared by
 * the whole process, so the fixture sets up or replaces what a test needs and takes it down
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/Logger.h"
#include "framework/question/QuestionManager.h"
#include "engine/sound/MemorySound.h"
#include "engine/sound/StreamingSound.h"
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
#include "framework/sequencer/SequencerItem.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "platform/app/CAppManager.h"
#include "tests/support/ActivityKit.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace {

using mwfw::ExitReason;
using mwfw::QuestionManager;
typedef QuestionManager::eState State;

// The scene manager's part the question manager uses: the scene endings asked.
class EndingRecorder : public mwfw::SceneManager {
public:
    // Accepts every request without passing it to the base class, so no scene is really ended.
    bool DoneScene(ExitReason::eExitReason reason) override {
        reasons.push_back(reason);
        return true;
    }
    std::vector<ExitReason::eExitReason> reasons;
};

// Records which handlers ran and what the state was when each ran, and every setter
// call; optionally changes sublevels.
class RecordingManager : public QuestionManager {
public:
    // Handlers that only take a note leave out the base class. Those that go on to the base
    // version keep its effects on counters, log and state.
    void Setup() override { Note("Setup"); }
    void Introduction() override { Note("Introduction"); }
    void Instruction() override { Note("Instruction"); }
    void SetupQuestion() override { Note("SetupQuestion"), QuestionManager::SetupQuestion(); }
    void AskQuestion() override { Note("AskQuestion"); }
    void WaitForAnswer() override { Note("WaitForAnswer"); }
    void ProcessAnswer() override { Note("ProcessAnswer"), QuestionManager::ProcessAnswer(); }
    void FeedbackCa() override { Note("FeedbackCa"), QuestionManager::FeedbackCa(); }
    void FeedbackWa() override { Note("FeedbackWa"), QuestionManager::FeedbackWa(); }
    void PlayHint() override { Note("PlayHint"), QuestionManager::PlayHint(); }
    // The note must come before the base call, which can set the next state itself. Taken
    // afterwards, it would read "FeedbackComplete@3" and stand behind the nested
    // "SetupQuestion@3".
    void FeedbackComplete() override { Note("FeedbackComplete"), QuestionManager::FeedbackComplete(); }
    void RoundComplete() override { Note("RoundComplete"), QuestionManager::RoundComplete(); }
    void Leaving() override { Note("Leaving"), QuestionManager::Leaving(); }
    // Recording these calls shows which counter changes go through the virtual setters and which
    // are written directly.
    void SetCaCount(std::uint32_t n) override { setters.push_back("SetCaCount"), QuestionManager::SetCaCount(n); }
    void SetWaCount(std::uint32_t n) override { setters.push_back("SetWaCount"), QuestionManager::SetWaCount(n); }
    void SetCaRun(std::uint32_t n) override { setters.push_back("SetCaRun"), QuestionManager::SetCaRun(n); }
    void SetWaRun(std::uint32_t n) override { setters.push_back("SetWaRun"), QuestionManager::SetWaRun(n); }
    // The test decides the answer through a flag, so no rule for changing the sublevel is
    // involved.
    bool SublevelUp() override { return up; }
    bool SublevelDown() override { return down; }

    // Joins the handler's name and the state number at that moment, such as "Setup@0", which
    // proves that the state was stored before its handler ran.
    void Note(const std::string& handler) { handlers.push_back(handler + "@" + std::to_string(GetState())); }

    std::vector<std::string> handlers;
    std::vector<std::string> setters;
    bool up = false;
    bool down = false;
};

// Player 2's activity log in a temporary folder, and a scene manager that records.
class QuestionManagerTest : public ::testing::Test {
protected:
    QuestionManagerTest() {
        m_profile->dataRoot = m_dir.Path();
        m_profile->packageId = "LP-TITLE-0001";
        m_profile->playerId = 2;
        mwfw::Logger::Create();
        // The shared pointer refers to a member of this fixture, so it has to be cleared before
        // the fixture goes.
        mwfw::SceneManager::sm_pInstance = &m_scenes;
    }
    // This body runs before the members are destroyed, so the logger is closed while the profile
    // and the temporary folder still exist.
    ~QuestionManagerTest() override {
        mwfw::SceneManager::sm_pInstance = nullptr;
        mwfw::Logger::Destroy();
        // Tutorial launches are kept in this shared manager; destroying it lets the next test
        // count them from zero.
        CAppManager::Destroy();
    }

    std::vector<std::string> Log() const { return testsupport::ActivityKit::ReadActivityLog(); }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
    EndingRecorder m_scenes;
};

// What one SetState leaves behind, from a new manager.
struct Outcome {
    // The order of these fields is the order of the columns in the table and of the values
    // collected after each call. A new field has to be added there, in the comparison and in the
    // printout.
    std::uint32_t state, questions, answers, ca, wa, caRun, waRun, rounds;
    bool firstAnswer, hadCorrect;
    std::vector<std::string> log;
    std::vector<ExitReason::eExitReason> endings;
    std::vector<std::string> handlers;

    // A member left out here would make a wrong result pass unnoticed.
    bool operator==(const Outcome& o) const {
        return state == o.state && questions == o.questions && answers == o.answers && ca == o.ca && wa == o.wa &&
               caRun == o.caRun && waRun == o.waRun && rounds == o.rounds && firstAnswer == o.firstAnswer &&
               hadCorrect == o.hadCorrect && log == o.log && endings == o.endings && handlers == o.handlers;
    }
};

// Lets a failed comparison print readable values. Log lines and handlers are written out in full,
// scene endings only as a number.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "state " << o.state << " questions " << o.questions << " answers " << o.answers << " ca " << o.ca << " wa "
        << o.wa << " runs " << o.caRun << "/" << o.waRun << " rounds " << o.rounds << " first " << o.firstAnswer
        << " correct " << o.hadCorrect << " log [";
    for (const std::string& l : o.log) out << l << "; ";
    out << "] endings " << o.endings.size() << " handlers [";
    for (const std::string& h : o.handlers) out << h << " ";
    return out << "]";
}

TEST_F(QuestionManagerTest, EachStateRunsItsOwnHandlerWithTheStateAlreadyStored) {
    // A log line is tab-separated: the event, the log id 7, the question text and, for answers,
    // the answer text. A hint has no answer field.
    const std::vector<std::string> ca = {"CorrectAnswer\t7\tq\ta"};
    const std::vector<std::string> wa = {"WrongAnswer\t7\tq\ta"};
    const std::vector<std::string> hint = {"HintRequest\t7\tq"};
    const std::vector<ExitReason::eExitReason> none;
    const std::vector<ExitReason::eExitReason> noCorrect = {ExitReason::eNoCorrectAnswer};
    // state, questions, answers, ca, wa, caRun, waRun, rounds, first, correct, log, endings, handlers
    const Outcome table[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, true, false, {}, none, {"Setup@0"}},
        {1, 0, 0, 0, 0, 0, 0, 0, true, false, {}, none, {"Introduction@1"}},
        {2, 0, 0, 0, 0, 0, 0, 0, true, false, {}, none, {"Instruction@2"}},
        {3, 1, 0, 0, 0, 0, 0, 0, true, false, {}, none, {"SetupQuestion@3"}},
        {4, 0, 0, 0, 0, 0, 0, 0, true, false, {}, none, {"AskQuestion@4"}},
        {5, 0, 0, 0, 0, 0, 0, 0, true, false, {}, none, {"WaitForAnswer@5"}},
        {6, 0, 1, 0, 0, 0, 0, 0, true, false, {}, none, {"ProcessAnswer@6"}},
        {7, 0, 0, 1, 0, 1, 0, 0, false, true, ca, none, {"FeedbackCa@7"}},
        {8, 0, 0, 0, 1, 0, 1, 0, false, false, wa, none, {"FeedbackWa@8"}},
        {9, 0, 0, 0, 0, 0, 0, 0, true, false, hint, none, {"PlayHint@9"}},
        // Fewer questions than the two per round: the next question, inside the call.
        {3, 1, 0, 0, 0, 0, 0, 0, true, false, {}, none, {"FeedbackComplete@10", "SetupQuestion@3"}},
        {11, 0, 0, 0, 0, 0, 0, 1, true, false, {}, none, {"RoundComplete@11"}},
        {12, 0, 0, 0, 0, 0, 0, 0, true, false, {}, noCorrect, {"Leaving@12"}},
        // Beyond the table: stored, nothing runs.
        {13, 0, 0, 0, 0, 0, 0, 0, true, false, {}, none, {}},
    };
    // The row number is the state that is set, while a row's first column is the state expected
    // afterwards. They differ only in row 10, where setting 10 ends in state 3.
    for (std::uint32_t state = 0; state < sizeof(table) / sizeof(table[0]); ++state) {
        // A new folder and a cleared list for each state, so that a row is compared with its own
        // log lines and endings alone.
        testsupport::TempDir dir;
        m_profile->dataRoot = dir.Path();
        m_scenes.reasons.clear();
        RecordingManager qm;
        qm.m_LogId = 7;
        qm.m_QuestionText = "q";
        qm.m_AnswerText = "a";
        // The cast allows 13, which is stored although no handler belongs to it.
        qm.SetState(static_cast<State>(state));
        const Outcome got = {qm.GetState(),  qm.GetQuestionCount(), qm.GetAnswerCount(), qm.GetCaCount(),
                             qm.GetWaCount(), qm.GetCaRun(),        qm.GetWaRun(),       qm.GetRoundCount(),
                             qm.IsFirstAnswer(), qm.HadCorrectAnswer(), Log(),           m_scenes.reasons,
                             qm.handlers};
        EXPECT_EQ(table[state], got) << "SetState(" << state << ")";
    }
}

TEST_F(QuestionManagerTest, StatesAreToldInTheOrderEnteredAndANestedChangeWins) {
    RecordingManager qm;
    std::vector<std::uint32_t> told;
    qm.SetStateListener([&](std::uint32_t s) { told.push_back(s); });
    qm.SetState(QuestionManager::eSetupQuestion);
    qm.SetState(QuestionManager::eFeedbackComplete); // 1 of 2: the next question
    qm.SetState(QuestionManager::eFeedbackComplete); // 2 of 2: the round is complete
    // Each state is told before its handler runs, so 10 comes before the 3 or 11 set inside it.
    // When the nested call returns, the outer one does not put 10 back.
    EXPECT_EQ((std::vector<std::uint32_t>{3, 10, 3, 10, 11}), told);
    EXPECT_EQ(QuestionManager::eRoundComplete, qm.GetState());
    EXPECT_EQ(1u, qm.GetRoundCount());
}

TEST_F(QuestionManagerTest, OnlyTheFirstAnswerToAQuestionCountsButEveryAnswerIsLogged) {
    RecordingManager qm;
    qm.m_LogId = 31;
    qm.SetState(QuestionManager::eSetupQuestion);
    // This wrong answer is the first to the question and the only one that counts. The second
    // wrong one and the right one after it are just logged, which leaves 0 right and 1 wrong.
    qm.SetState(QuestionManager::eFeedbackWa);
    qm.SetState(QuestionManager::eFeedbackWa);
    qm.SetState(QuestionManager::eFeedbackCa);
    EXPECT_EQ(0u, qm.GetCaCount());
    EXPECT_EQ(1u, qm.GetWaCount());
    EXPECT_EQ(1u, qm.GetWaRun());
    EXPECT_EQ((std::vector<std::string>{"WrongAnswer\t31\t\t", "WrongAnswer\t31\t\t", "CorrectAnswer\t31\t\t"}), Log());
    qm.SetState(QuestionManager::eLeaving);
    // The right answer came too late to be counted, yet it is enough for the scene to end as
    // completed.
    EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eCompleted}), m_scenes.reasons);
}

TEST_F(QuestionManagerTest, ARightAnswerEndsTheWrongRunAndTheOtherWayRound) {
    RecordingManager qm;
    qm.SetState(QuestionManager::eSetupQuestion);
    qm.SetState(QuestionManager::eFeedbackCa);
    // Setting up a question makes the next answer a first answer again; without it the wrong
    // answer below would not be counted.
    qm.SetState(QuestionManager::eSetupQuestion);
    qm.SetState(QuestionManager::eFeedbackWa);
    EXPECT_EQ(1u, qm.GetCaCount());
    EXPECT_EQ(1u, qm.GetWaCount());
    // Traced as right run/wrong run: the right answer gives 1/0, the wrong one 0/1 and the last
    // right one 1/0. The totals are not reset along with the runs.
    EXPECT_EQ(0u, qm.GetCaRun());
    EXPECT_EQ(1u, qm.GetWaRun());
    qm.SetState(QuestionManager::eSetupQuestion);
    qm.SetState(QuestionManager::eFeedbackCa);
    EXPECT_EQ(1u, qm.GetCaRun());
    EXPECT_EQ(0u, qm.GetWaRun());
}

TEST_F(QuestionManagerTest, CountersGoThroughTheSettersExceptTheWrongCount) {
    RecordingManager qm;
    qm.IncrementCaCount(2);
    // The wrong run is cleared through its setter between storing the right count and the right
    // run, so overrides see that order.
    EXPECT_EQ((std::vector<std::string>{"SetCaCount", "SetWaRun", "SetCaRun"}), qm.setters);
    qm.setters.clear();
    qm.IncrementWaCount(3);
    // SetWaCount is missing from the list, although the count does rise to 3. An override of that
    // setter is therefore not told about added wrong answers.
    EXPECT_EQ((std::vector<std::string>{"SetCaRun", "SetWaRun"}), qm.setters);
    EXPECT_EQ(3u, qm.GetWaCount());
    EXPECT_EQ(3u, qm.GetWaRun());
    EXPECT_EQ(0u, qm.GetCaRun());
}

TEST_F(QuestionManagerTest, LoggingSwitchedOffStillCountsAndStillMarksACorrectAnswer) {
    RecordingManager qm;
    qm.SetCaLoggingActive(false);
    qm.SetState(QuestionManager::eSetupQuestion);
    qm.SetState(QuestionManager::eFeedbackCa);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(1u, qm.GetCaCount());
    // Right and wrong answers have separate switches; the first one is still off here.
    qm.SetWaLoggingActive(false);
    qm.SetState(QuestionManager::eSetupQuestion);
    qm.SetState(QuestionManager::eFeedbackWa);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(1u, qm.GetWaCount());
    qm.SetState(QuestionManager::eLeaving);
    // The last question was answered wrongly, but the right answer to the one before it is
    // remembered, so setting up a question does not clear that mark.
    EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eCompleted}), m_scenes.reasons);
}

TEST_F(QuestionManagerTest, FeedbackCompleteEndsTheRoundAfterTheQuestionsPerRound) {
    // The round ends once the questions set up reach the number per round: 2 of 3 goes on to
    // another question, 2 of 2 ends it. With 0 per round it ends at once, since 0 has already been
    // reached.
    const struct {
        std::uint32_t perRound, setups;
        QuestionManager::eState after;
    } cases[] = {{2, 1, QuestionManager::eSetupQuestion},
                 {2, 2, QuestionManager::eRoundComplete},
                 {3, 2, QuestionManager::eSetupQuestion},
                 {1, 1, QuestionManager::eRoundComplete},
                 {0, 0, QuestionManager::eRoundComplete}};
    for (const auto& c : cases) {
        RecordingManager qm;
        qm.SetQuestionsPerRound(c.perRound);
        // The handler is called directly, which raises the question count without going through
        // SetState.
        for (std::uint32_t i = 0; i < c.setups; ++i) qm.SetupQuestion();
        qm.SetState(QuestionManager::eFeedbackComplete);
        EXPECT_EQ(c.after, qm.GetState()) << c.perRound << " per round, " << c.setups << " set up";
    }
}

TEST_F(QuestionManagerTest, RoundCompleteAsksForASublevelChangeAndRestartsTheRoundsOnOne) {
    // Every case starts from 2 rounds. Without a sublevel change the count goes up to 3; with one
    // it restarts at 0. If both directions say yes, up wins and down is not marked.
    const struct {
        bool up, down;
        std::uint32_t rounds;
        bool subleveledUp, subleveledDown;
    } cases[] = {{false, false, 3, false, false}, {true, false, 0, true, false}, {false, true, 0, false, true},
                 {true, true, 0, true, false}};
    for (const auto& c : cases) {
        RecordingManager qm;
        qm.up = c.up;
        qm.down = c.down;
        qm.SetRoundCount(2);
        qm.SetState(QuestionManager::eRoundComplete);
        EXPECT_EQ(c.rounds, qm.GetRoundCount()) << c.up << c.down;
        EXPECT_EQ(c.subleveledUp, qm.GetSubleveledUp()) << c.up << c.down;
        EXPECT_EQ(c.subleveledDown, qm.GetSubleveledDown()) << c.up << c.down;
    }
}

TEST_F(QuestionManagerTest, MaxLevelAndSublevelTablePullTheCurrentValuesDown) {
    RecordingManager qm;
    qm.SetLevel(5);
    // The level is above the new maximum and drops from 5 to 3. Below, a level of 2 is under the
    // same maximum and stays as it is.
    qm.SetMaxLevel(3);
    EXPECT_EQ(3u, qm.GetLevel());
    qm.SetLevel(2);
    qm.SetMaxLevel(3);
    EXPECT_EQ(2u, qm.GetLevel());

    qm.SetSublevel(3);
    // The entry changed belongs to the current level, 2, so the sublevel drops from 3 to the new
    // limit of 1.
    qm.SetSublevelsPerLevel(2, 1);
    EXPECT_EQ(1u, qm.GetSublevel());
    EXPECT_EQ(1u, qm.GetSublevelsPerLevel(2));
    qm.SetLevel(1);
    qm.SetSublevel(3);
    // The current level is now 1, so changing the entry for level 2 is stored but leaves the
    // sublevel at 3.
    qm.SetSublevelsPerLevel(2, 2);
    EXPECT_EQ(3u, qm.GetSublevel());
    EXPECT_EQ(2u, qm.GetSublevelsPerLevel(2));
}

TEST_F(QuestionManagerTest, SublevelTableHoldsLevelsOneToFortyOnly) {
    testsupport::DebugCapture debug;
    RecordingManager qm;
    qm.SetSublevelsPerLevel(40, 6);
    EXPECT_EQ(6u, qm.GetSublevelsPerLevel(40));
    // Setting the last entry does not touch its neighbour, which still has the starting value of
    // 1.
    EXPECT_EQ(1u, qm.GetSublevelsPerLevel(39));
    // The values just outside each end of the table, and the largest one the type can hold.
    for (std::uint32_t level : {0u, 41u, 0xFFFFFFFFu}) {
        qm.SetLevel(level);
        qm.SetSublevel(9);
        qm.SetSublevelsPerLevel(level, 2);
        EXPECT_EQ(1u, qm.GetSublevelsPerLevel(level)) << level;
        // An unknown level changes no entry and does not pull down the sublevel, even though it is
        // the current level.
        EXPECT_EQ(9u, qm.GetSublevel()) << level;
    }
    EXPECT_EQ(6u, qm.GetSublevelsPerLevel(40));
    EXPECT_EQ(1u, qm.GetSublevelsPerLevel(1));
    // Three levels with one write and one read of the table each make six debug lines.
    EXPECT_EQ(6u, debug.Count("no level"));
}

TEST_F(QuestionManagerTest, StartTutorialAsksTheDeviceWithAnArgumentTextItKeeps) {
    testsupport::DebugCapture debug;
    RecordingManager qm;
    {
        std::string path = "/Tutorials/Letters";
        std::string id = "T12";
        qm.StartTutorial(path, id, "&level=2");
        // Overwriting both strings after the call shows that the launch does not depend on the
        // caller's text staying as it was.
        path.assign(40, 'x');
        id.assign(40, 'y');
    }
    qm.StartTutorial("/Tutorials/Numbers", "T7", "");
    const std::vector<CAppManager::PushedApp>& pushed = CAppManager::Instance()->GetPushedApps();
    ASSERT_EQ(2u, pushed.size());
    EXPECT_EQ("/Tutorials/Letters", pushed[0].path);
    // The arguments are "tutorialId=", the id and the extra text joined as given, so the caller
    // has to supply the leading "&". An empty extra text adds nothing.
    EXPECT_EQ("tutorialId=T12&level=2", pushed[0].arguments);
    EXPECT_EQ("tutorialId=T7", pushed[1].arguments);
    // The manager keeps the arguments of the latest tutorial only.
    EXPECT_EQ("tutorialId=T7", qm.GetTutorialArguments());
    EXPECT_TRUE(debug.Contains("QuestionManager::StartTutorial() path:/Tutorials/Numbers  vars:tutorialId=T7"));
}

TEST_F(QuestionManagerTest, QueuedStateChangesRunInOrderAfterTheWaitsBeforeThem) {
    RecordingManager qm;
    std::vector<std::uint32_t> told;
    qm.SetStateListener([&](std::uint32_t s) { told.push_back(s); });
    // At 40 ms an update the wait reaches 120 in the third one and is over. The first state change
    // runs in the fourth, the wait of -20 uses the fifth, and the second change runs in the sixth.
    qm.SeqWait(100);
    qm.SeqState(QuestionManager::eSetupQuestion, mwfw::kSeqIdInterruptible);
    qm.SeqWait(-20); // no time
    qm.SeqState(QuestionManager::eAskQuestion);
    // The id can be found in the queue while its step is still waiting behind another.
    EXPECT_EQ(1u, qm.GetSequencer().HasSeqID(mwfw::kSeqIdInterruptible));
    for (int frame = 0; frame < 3; ++frame) qm.Update(40);
    EXPECT_TRUE(told.empty()); // the wait ends in the third update
    qm.Update(40);
    EXPECT_EQ((std::vector<std::uint32_t>{3}), told);
    qm.Update(40);
    qm.Update(40);
    EXPECT_EQ((std::vector<std::uint32_t>{3, 4}), told);

    qm.SeqWait(1000);
    qm.SeqState(QuestionManager::eLeaving);
    // Emptying the queue drops the state change too. The 40 updates that follow add up to 1600 ms,
    // well beyond the wait of 1000, and still no ending is requested.
    qm.SeqEmpty();
    for (int frame = 0; frame < 40; ++frame) qm.Update(40);
    EXPECT_TRUE(m_scenes.reasons.empty());
}

TEST_F(QuestionManagerTest, WithoutLogOrSceneManagerAnswersStillCountAndADebugLineSaysWhy) {
    // Takes away what the fixture has set up, so the manager has to work with neither a log nor a
    // scene manager.
    mwfw::Logger::Destroy();
    mwfw::SceneManager::sm_pInstance = nullptr;
    testsupport::DebugCapture debug;
    RecordingManager qm;
    qm.SetState(QuestionManager::eFeedbackCa);
    qm.SetState(QuestionManager::ePlayHint);
    qm.SetState(QuestionManager::eLeaving);
    EXPECT_EQ(1u, qm.GetCaCount());
    // One line for the right answer and one for the hint, the two states here that write to the
    // log.
    EXPECT_EQ(2u, debug.Count("no activity log"));
    EXPECT_TRUE(debug.Contains("QuestionManager::Leaving: no scene manager"));
}

// Also true for classes derived from Item, and false for a null pointer.
template <typename Item>
bool Is(mwfw::SequencerItem* item) {
    return dynamic_cast<Item*>(item) != nullptr;
}

TEST_F(QuestionManagerTest, EachBuilderQueuesItsOwnKindOfStepWithItsId) {
    // The type must be given with the same template arguments that SeqState uses, otherwise the
    // cast in Is fails.
    typedef mwfw::ChangeStateSeqItem<QuestionManager, QuestionManager::eState> StateItem;
    // Two builders take a sound owned by the caller. Both sounds are declared before the manager,
    // so they are destroyed after it and after any step that refers to them.
    mw::StreamingSound stream;
    mw::MemorySound memory(true);
    RecordingManager qm;
    const struct {
        const char* builder;
        // A function rather than a ready-made step, so that nothing enters the queue until the
        // loop reaches its case.
        std::function<void()> build;
        std::function<bool(mwfw::SequencerItem*)> kind;
        // The id expected on the step; 0 where the builder was given none.
        std::uint32_t id;
    } cases[] = {
        {"SeqState", [&] { qm.SeqState(QuestionManager::eLeaving); }, Is<StateItem>, 0},
        {"SeqState id", [&] { qm.SeqState(QuestionManager::eLeaving, 5); }, Is<StateItem>, 5},
        {"SeqAnim", [&] { qm.SeqAnim(nullptr, 1, true); }, Is<mwfw::PlayAnimSequenceSeqItem>, 0},
        {"SeqAnim id", [&] { qm.SeqAnim(nullptr, 1, 6, true); }, Is<mwfw::PlayAnimSequenceSeqItem>, 6},
        {"SeqHold", [&] { qm.SeqHold(nullptr, 1, 2); }, Is<mwfw::HoldAnimSequenceSeqItem>, 0},
        {"SeqWait", [&] { qm.SeqWait(10); }, Is<mwfw::WaitSeqItem>, 0},
        {"SeqWait id", [&] { qm.SeqWait(10, 7); }, Is<mwfw::WaitSeqItem>, 7},
        {"SeqSound", [&] { qm.SeqSound("X", true, 1); }, Is<mwfw::PlaySoundSeqItem>, 0},
        {"SeqStreamingSound", [&] { qm.SeqStreamingSound("X", true, 1); }, Is<mwfw::PlayStreamingSoundSeqItem>, 0},
        {"SeqStreamingSound id", [&] { qm.SeqStreamingSound("X", true, 1, 90, 8); },
         Is<mwfw::PlayStreamingSoundSeqItem>, 8},
        {"SeqMemorySound", [&] { qm.SeqMemorySound("X", true, 1, 9); }, Is<mwfw::PlayMemorySoundSeqItem>, 9},
        {"SeqStreamingSound own", [&] { qm.SeqStreamingSound(stream, "X", true, 1); },
         Is<mwfw::PlayMyStreamingSoundSeqItem>, 0},
        {"SeqMemorySound own", [&] { qm.SeqMemorySound(memory, true, 1); }, Is<mwfw::PlayMyMemorySoundSeqItem>, 0},
        {"SeqFade", [&] { qm.SeqFade(true, 500); }, Is<mwfw::FaderSeqItem>, 0},
        {"SeqFunction", [&] { qm.SeqFunction(mwfw::NewClassFuncSeqItem<&QuestionManager::SeqEmpty>(&qm, 11)); },
         Is<mwfw::ClassFuncSeqItem>, 11},
        {"SeqRetBoolFunction",
         [&] { qm.SeqRetBoolFunction(mwfw::NewClassCheckBoolFuncSeqItem<&RecordingManager::SublevelUp>(&qm, true)); },
         Is<mwfw::ClassCheckBoolFuncSeqItem>, 0},
        {"SeqSequenceItem", [&] { qm.SeqSequenceItem(new mwfw::WaitSeqItem(1, 12)); }, Is<mwfw::WaitSeqItem>, 12},
    };
    for (const auto& c : cases) {
        // Removes the step of the case before, so that the count of one below speaks for this
        // builder alone. Update is not called, so the test looks at steps that are queued and have
        // not been advanced.
        qm.SeqEmpty();
        c.build();
        // The loop must stop here if the count is wrong, because the checks below use the head of
        // the queue.
        ASSERT_EQ(1u, qm.GetSequencer().GetCount()) << c.builder;
        mwfw::SequencerItem* item = qm.GetSequencer().GetHead();
        EXPECT_TRUE(c.kind(item)) << c.builder;
        EXPECT_EQ(c.id, item->GetID()) << c.builder;
    }
    // Drops the last case's step while the manager and the sounds still exist.
    qm.SeqEmpty();
}

} // namespace
