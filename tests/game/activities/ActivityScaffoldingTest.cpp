// What every learning activity shares: the standard question managers' answer flow, the
// pause button that works while input is locked, the release that sets the buttons back,
// the spoken stylus prompt on the first d-pad press, the A button, and the skeleton.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/input/Buttons.h"
#include "game/activities/find/A1BQuestionManager.h"
#include "game/activities/find/A1CQuestionManager.h"
#include "game/activities/find/A1QuestionManager.h"
#include "game/activities/fillin/A2QuestionManager.h"
#include "game/activities/yesno/A3QuestionManager.h"
#include "game/activities/A4Scene.h"
#include "game/activities/match/A4cQuestionManager.h"
#include "game/activities/GameActivityScene.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"

namespace {

using game::GameActivityScene;
using mwfw::QuestionManager;
using testsupport::GameActivityKit;
typedef std::vector<std::string> Names;
typedef GameActivityScene::ActivityInput Input;

const char* const kClick = "h_TROM_DefaultClickSfx_6";
const char* const kPrompt = "PKNA0202";

// A made-up activity: any question manager, any input preset, nothing else; it counts
// the touches the framework hands it.
class ScaffoldScene : public GameActivityScene {
public:
    // The scene takes the question manager over through the unique_ptr, so the manager lives
    // exactly as long as the scene does. The preset is applied in the constructor body, once the
    // base scene is built.
    ScaffoldScene(bool firstVisit, std::unique_ptr<game::GameQuestionManager> questions, const Input& input)
        : GameActivityScene(firstVisit), m_pQuestions(std::move(questions)) {
        SetActivityInput(input);
    }
    // The call has to stand in the destructor body: m_pQuestions is destroyed right after it and
    // the base scene after that, so this is the last point where manager and scene both exist.
    ~ScaffoldScene() override { m_pQuestions->SeqEmpty(); }

    mwfw::QuestionManager* GetQuestionManager() override { return m_pQuestions.get(); }
    void Update(std::uint32_t ms) override {
        // The scene is updated first, then the manager with the same milliseconds, so steps queued
        // on the manager move on once per frame.
        GameActivityScene::Update(ms);
        m_pQuestions->Update(ms);
    }
    void StylusDown(const mw::Vector2& point) override {
        // Counted before the base class sees the touch, so the number says whether the framework
        // delivered it, whatever the base does with it. A touch held back by the input lock leaves
        // the count at 0.
        ++stylusDowns;
        GameActivityScene::StylusDown(point);
    }

    game::GameQuestionManager& Questions() { return *m_pQuestions; }
    mwfw::Button* HintButton() const { return m_pHintButton; }
    mwfw::Button* PauseButton() const { return m_pPauseButton; }
    mw::TileAnimation* StylusHint() const { return m_pStylusHintAnim; }
    int stylusDowns = 0;

private:
    std::unique_ptr<game::GameQuestionManager> m_pQuestions;
};

// Returns a factory instead of a manager because the scene is built later, inside the kit's
// callback. A captured unique_ptr would also make that lambda uncopyable, which std::function does
// not accept.
template <class M>
std::function<std::unique_ptr<game::GameQuestionManager>()> Make() {
    return [] { return std::unique_ptr<game::GameQuestionManager>(new M()); };
}

// Runs the made-up scene under the fill-in-the-blank scene id, whatever manager it carries, so the
// manager's own activity id may differ from the scene's. The lambda copies make and input, so it
// does not depend on the caller's arguments. Two frames let the scene start, and clearing the
// clips afterwards means that the tests count just the sounds they cause. The returned reference
// is good while the kit still runs this scene.
ScaffoldScene& Start(GameActivityKit& kit, const Input& input,
                     std::function<std::unique_ptr<game::GameQuestionManager>()> make = Make<game::A2QuestionManager>()) {
    kit.Start(game::SceneId::eFillInTheBlank, [=](bool first) { return new ScaffoldScene(first, make(), input); });
    kit.Pump(2);
    kit.Kit().ClearClips();
    return *kit.SceneAs<ScaffoldScene>();
}

TEST(ActivityScaffolding, StandardManagersRestInFeedbackCompleteAndFinishBehindWhatIsQueued) {
    // Each row gives the id the manager must report and whether its answers reach the activity
    // log. The three A1 kinds share id 13 and write no log lines; the other three do.
    const struct {
        const char* name;
        std::function<std::unique_ptr<game::GameQuestionManager>()> make;
        std::uint32_t id;
        bool logged;
    } rows[] = {
        {"A1", Make<game::A1QuestionManager>(), 13, false},  {"A1B", Make<game::A1BQuestionManager>(), 13, false},
        {"A1C", Make<game::A1CQuestionManager>(), 13, false}, {"A2", Make<game::A2QuestionManager>(), 16, true},
        {"A3", Make<game::A3QuestionManager>(), 17, true},    {"A4c", Make<game::A4cQuestionManager>(), 20, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameActivityKit kit;
        ScaffoldScene& scene = Start(kit, Input::Quiz(), row.make);
        game::GameQuestionManager& q = scene.Questions();
        EXPECT_EQ(row.id, q.GetActivityId());
        q.m_LogId = 41;
        // The states are set by hand, without taps, so that the checks below see just what each
        // state does by itself.
        q.SetState(QuestionManager::eSetup);
        q.SetState(QuestionManager::eSetupQuestion);
        q.SetState(QuestionManager::eWaitForAnswer);

        // Feedback passes on to feedback complete inside the SetState call: no frame is pumped
        // before the next check. The correct answer then goes the same way, from feedback
        // complete.
        q.SetState(QuestionManager::eFeedbackWa);
        EXPECT_EQ(QuestionManager::eFeedbackComplete, q.GetState());
        q.SetState(QuestionManager::eFeedbackCa);
        EXPECT_EQ(QuestionManager::eFeedbackComplete, q.GetState());
        // Feedback complete moves on to neither the next question nor the round's end.
        q.SetState(QuestionManager::eFeedbackComplete);
        EXPECT_EQ(QuestionManager::eFeedbackComplete, q.GetState());
        EXPECT_EQ((Names{"[Wrong Answer]", "[Correct Answer]"}), kit.AnswerLines());
        // Both answers show up in AnswerLines for every row, but in the log just where the row
        // says so. That separates the spoken-of result from the logging.
        EXPECT_EQ(row.logged ? 1u : 0u, kit.LogLines("WrongAnswer").size());
        EXPECT_EQ(row.logged ? 1u : 0u, kit.LogLines("CorrectAnswer").size());
        // The hint leaves the state alone when called directly.
        q.PlayHint();
        EXPECT_EQ(QuestionManager::eFeedbackComplete, q.GetState());

        // Three waits of 100 go into the sequence ahead of GameFinished, so the end of the round
        // has to queue behind them. Were it to act at once, the state would already have changed
        // after the two frames below.
        for (int i = 0; i < 3; ++i) q.SeqWait(100);
        // The static_cast is unchecked, so a manager added to the table must derive from
        // StandardQuestionManager.
        static_cast<game::StandardQuestionManager&>(q).GameFinished();
        // Correct answers are logged again from here on, whatever the activity said.
        EXPECT_TRUE(q.GetCaLoggingActive());
        kit.Pump(2);
        EXPECT_EQ(QuestionManager::eFeedbackComplete, q.GetState()) << "state 11 waits for the three items";
        ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }));
        const Names states = kit.StateNames();
        // Guards the end() - 2 below, which needs at least two names. Just the tail is compared,
        // since the states set by hand come before it.
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ((Names{"RoundComplete", "Leaving"}), Names(states.end() - 2, states.end()));
        EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
        // The save slot is the activity id less 13: id 13 gives slot 0, 16 gives 3, 17 gives 4 and
        // 20 gives 7. The finished round must have been stored there as round 1.
        EXPECT_EQ(1u, kit.Slot(static_cast<int>(row.id) - 13).round);
    }
}

TEST(ActivityScaffolding, PauseButtonPausesAndResumesWhileInputIsLocked) {
    GameActivityKit kit;
    ScaffoldScene& scene = Start(kit, Input::Quiz());
    // The lock is set before the first tap, so both taps on the button must work without the
    // normal touch path. The lock must also survive the pause and the resume.
    scene.LockInput();
    ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
    kit.Pump(2);
    EXPECT_TRUE(scene.IsPaused());
    EXPECT_EQ(0, scene.stylusDowns) << "the pause tap takes the frame";
    ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
    kit.Pump(2);
    EXPECT_FALSE(scene.IsPaused());
    EXPECT_TRUE(scene.StylusLocked()) << "resuming gives the lock back as it was";

    // A tap elsewhere reaches the activity in the same frame.
    scene.UnlockInput();
    // This point lies away from the pause button, so after the unlock the touch goes on to
    // StylusDown. It is the first one counted in this test.
    kit.Kit().Tap(300, 200);
    kit.Pump();
    EXPECT_EQ(1, scene.stylusDowns);
}

TEST(ActivityScaffolding, APauseTapWhileSomethingElsePausedOnlyShows) {
    GameActivityKit kit;
    ScaffoldScene& scene = Start(kit, Input::Quiz());
    kit.Manager().ExitPrompt(); // pauses under the exit pop-up, no overlay
    kit.Pump();
    ASSERT_TRUE(scene.IsPaused());
    // The button takes the tap and changes its look, but must not undo a pause it did not make.
    // Otherwise the scene would run on behind the open pop-up.
    ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
    kit.Pump();
    EXPECT_EQ("Trigger", scene.PauseButton()->GetState());
    EXPECT_TRUE(scene.IsPaused());
    EXPECT_TRUE(kit.IsExitPopUpOpen());
}

TEST(ActivityScaffolding, AReleaseWhileLockedSetsTheActivitysButtonsActive) {
    const struct {
        const char* name;
        Input input;
        bool hintActive;
    } rows[] = {{"search", Input::SearchAndFind(), true},
                {"quiz", Input::Quiz(), false},
                {"order", Input::Order(), false},
                {"sort", Input::Sort(), true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameActivityKit kit;
        ScaffoldScene& scene = Start(kit, row.input);
        // Both buttons are put into the pressed look by hand, so a change back to Active can come
        // from nothing but the release of the tap below, which lands on neither button.
        scene.HintButton()->SetState(mwfw::Button::kTrigger);
        scene.PauseButton()->SetState(mwfw::Button::kTrigger);
        scene.LockInput();
        kit.Kit().Tap(300, 200);
        kit.Pump(2);
        EXPECT_EQ("Active", scene.PauseButton()->GetState());
        // The pause button comes back with every preset, the hint button just for search and sort.
        // In the quiz and order rows it must stay as it was.
        EXPECT_EQ(row.hintActive ? "Active" : "Trigger", scene.HintButton()->GetState());
        EXPECT_EQ(0, scene.stylusDowns);
    }
}

TEST(ActivityScaffolding, FirstDpadPressSpeaksTheStylusPromptAndTheNextOnlyClicks) {
    // The two rounds differ in whether the prompt locks input. That decides what a second press
    // during the line does, and so shifts the order expected at the end.
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "quiz: locked while speaking" : "search: not locked");
        GameActivityKit kit;
        ScaffoldScene& scene = Start(kit, locks ? Input::Quiz() : Input::SearchAndFind());
        kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
        kit.Pump();
        EXPECT_EQ(Names{kPrompt}, kit.StartedClips());
        EXPECT_TRUE(scene.StylusHint()->GetVisible());
        EXPECT_EQ(locks, scene.DPadLocked());
        EXPECT_EQ(locks, scene.StylusLocked());

        // A press while the prompt is said is not dispatched (locked) or only clicks.
        kit.Kit().ClearClips();
        kit.Kit().TapButtons(mw::BUTTON_DPAD_RIGHT);
        kit.Pump();
        EXPECT_EQ(locks ? Names{} : Names{kClick}, kit.StartedClips());

        // The line has ended once the sequence is empty. The extra frame lets the scene hide the
        // hint and give the locks back before they are checked.
        ASSERT_TRUE(kit.PumpUntil([&] { return scene.Questions().GetSequencer().IsEmpty(); }));
        kit.Pump();
        EXPECT_FALSE(scene.StylusHint()->GetVisible());
        EXPECT_FALSE(scene.DPadLocked());
        EXPECT_FALSE(scene.StylusLocked());

        // Prompted, click, prompted again (the search's click during the line cleared it).
        const Names expected[] = {locks ? Names{kClick} : Names{kPrompt}, locks ? Names{kPrompt} : Names{kClick}};
        for (const Names& clips : expected) {
            // Waits out a line started by the press before; in the quiz a press during it would be
            // locked out and the expected clip would be missing.
            ASSERT_TRUE(kit.PumpUntil([&] { return scene.Questions().GetSequencer().IsEmpty(); }));
            kit.Kit().ClearClips();
            kit.Kit().TapButtons(mw::BUTTON_DPAD_UP);
            kit.Pump();
            EXPECT_EQ(clips, kit.StartedClips());
        }
    }
}

TEST(ActivityScaffolding, TheAButtonClicksOnlyWhereTheActivityWantsIt) {
    const struct {
        const char* name;
        Input input;
        bool click;
    } rows[] = {{"search", Input::SearchAndFind(), true},
                {"quiz", Input::Quiz(), false},
                {"order", Input::Order(), false},
                {"sort", Input::Sort(), true},
                {"plain", Input::Plain(), true}};
    for (const auto& row : rows) {
        // A fresh kit for each row keeps the sounds and button state of one preset out of the
        // next.
        GameActivityKit kit;
        Start(kit, row.input);
        kit.Kit().TapButtons(mw::BUTTON_A);
        kit.Pump(2);
        EXPECT_EQ(row.click ? Names{kClick} : Names{}, kit.StartedClips()) << row.name;
    }
}

TEST(ActivityScaffolding, TheSkeletonBuildsRunsAndGoes) {
    GameActivityKit kit;
    kit.Start(game::SceneId::eFillInTheBlank, [](bool first) { return new game::A4Scene(first); });
    kit.Pump(3);
    game::A4Scene* scene = kit.SceneAs<game::A4Scene>();
    ASSERT_NE(nullptr, scene);
    // The scene runs under the fill-in-the-blank id, yet its manager must report the park search
    // id: the two ids are independent.
    EXPECT_EQ(game::SceneId::eParkSearch, static_cast<game::GameQuestionManager*>(scene->GetQuestionManager())->GetActivityId());
    kit.Kit().ClearClips();
    kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
    kit.Pump();
    EXPECT_EQ(Names{kClick}, kit.StartedClips()) << "the skeleton keeps the plain d-pad";
    // No expectation follows. The frames let the leave and the teardown of the skeleton run, and
    // the test passes if they get through.
    kit.Manager().DoneScene(mwfw::ExitReason::eBack);
    kit.Pump(30);
}

} // namespace
