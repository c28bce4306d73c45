// The exit pop-up in the game's scene stack, opened by the game's scene manager over an
// activity (scene 16, whose reason 0 leads to the main menu, 29): "home" below is the
// manager's ExitPrompt, as the title calls it on the home key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "framework/ui/Button.h"
#include "game/menus/GameExitPopUp.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/menus/GameMenuKit.h"

namespace {

using game::GameExitPopUp;
using gamemenutest::FrameOf;
using gamemenutest::ToRgba;
using mwfw::ExitReason;
using testsupport::ClipRecord;
using Reasons = std::vector<ExitReason::eExitReason>;

// Opens the exit pop-up over a running scene and follows the answer until the scene ends, the
// title is popped or play resumes. Home takes the manager's own route, which picks the target from
// the scene, while HomeTo opens the same window by hand with a target chosen by the test. The
// answers come in as keys or taps. The results are read from the manager's recorded reasons and
// their frames, the kit's clip records and the rig's log of scene calls. The pop-up outlives a
// single opening, so its text and selection can carry over from one to the next.
class GameExitPopUpTest : public ::testing::Test {
protected:
    // The three references point into the rig, so rig must stay the first member declared.
    GameExitPopUpTest() : kit(*rig.kit), manager(*rig.manager), popUp(*rig.popUp) { CAppManager::Destroy(); }

    void Home() { manager.ExitPrompt(); }
    // What the manager does for a scene whose reason 0 leads to that target.
    void HomeTo(std::uint32_t target) {
        // An open pop-up is left as it is, so a loop may call this on each pass without opening
        // the window twice.
        if (IsOpen()) return;
        mw::WindowManager::sm_pInstance->OpenWindow(&popUp, false);
        popUp.ExitPrompt(target);
        manager.PauseScene();
    }
    // Any state other than closed counts as open, so waiting for !IsOpen() waits until the closing
    // is finished.
    bool IsOpen() { return popUp.GetWindowState() != mw::Window::eClosed; }
    std::uint32_t TextSequence() const { return popUp.GetTextAnimation()->GetCurrentSequenceHash(); }
    // Adds the inputs the scene got while locked to the others, so the sum shows what was passed
    // on whether or not the scene was locked. Without a probe it is 0.
    int SceneInputs() const { return rig.probe ? rig.probe->inputs + rig.probe->inputsWhileLocked : 0; }
    std::vector<std::string> Log(const std::string& with) const { return rig.log.With(with); }

    gamemenutest::GameMenuRig rig;
    testsupport::SceneKit& kit;
    gamemenutest::RecordingGameSceneManager& manager;
    GameExitPopUp& popUp;
};

TEST_F(GameExitPopUpTest, TheButtonsStandAtThePointsNamedForEachOther) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    Home();
    ASSERT_TRUE(IsOpen());
    // The manager must hold the very pop-up the fixture drives, or the checks would look at a
    // window that never opened.
    EXPECT_EQ(&popUp, manager.GetExitPopUp()->GetWindow());
    kit.Pump();
    // The panel's "NoButton" point is (310, 166): the yes button stands there.
    const mw::FixedPoint y(166), z(10);
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(310), y, z), popUp.GetYesButton()->GetPosition());
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(170), y, z), popUp.GetNoButton()->GetPosition());
    EXPECT_EQ(1u, popUp.GetYesButton()->m_Id);
    EXPECT_EQ(2u, popUp.GetNoButton()->m_Id);
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(true, 0)), kit.Pixel(310, 166));
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(false, 0)), kit.Pixel(170, 166));
    EXPECT_EQ(ToRgba(gamemenutest::kPanel), kit.Pixel(95, 60));
    EXPECT_EQ(ToRgba(gamemenutest::kMainText), kit.Pixel(240, 96));
    // Yes: up and down lead to itself, the rest to no; and the other way round.
    mwfw::MenuItem* yes = popUp.GetMenuItem(popUp.GetYesButton());
    mwfw::MenuItem* no = popUp.GetMenuItem(popUp.GetNoButton());
    // Goes through all directions for both buttons at once. From yes, up gives yes again, while
    // left gives no.
    for (int d = 0; d < mwfw::eMenuDirectionCount; ++d) {
        const bool self = d == mwfw::eMenuUp || d == mwfw::eMenuDown;
        EXPECT_EQ(self ? popUp.GetYesButton() : popUp.GetNoButton(), yes->GetNeighbour(mwfw::eMenuDirection(d))) << d;
        EXPECT_EQ(self ? popUp.GetNoButton() : popUp.GetYesButton(), no->GetNeighbour(mwfw::eMenuDirection(d))) << d;
    }
}

// Home in an activity whose exit leads to the main menu: "Main", the prompt is spoken,
// A ends the scene with reason 0 once the select sound has ended.
TEST_F(GameExitPopUpTest, YesToTheMainMenuEndsTheSceneAfterTheSelectSound) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    // Music is started so that the test can show the choice silences it along with the spoken
    // prompt.
    mw::SoundManager::sm_pInstance->PlayBackgroundMusic("LongTune", true);
    kit.Pump();
    Home();
    EXPECT_EQ(game::SceneId::eMainMenu, popUp.GetTargetScene());
    EXPECT_EQ(mw::HashConst("Main"), TextSequence());
    EXPECT_EQ(1u, Log("S16 Pause").size());
    kit.Pump();
    EXPECT_TRUE(kit.IsClipPlaying("PKNA0360"));
    // Nothing is selected when the pop-up opens, yet A below still means yes.
    EXPECT_EQ(-1, popUp.GetSelectedId());

    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    // The frame in which the choice was taken; the select sound has to start in this same frame.
    const int chosen = kit.Frame();
    EXPECT_EQ(static_cast<int>(GameExitPopUp::kYesId), popUp.GetSelectedId());
    EXPECT_EQ("Activate", popUp.GetYesButton()->GetState());
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0360"));
    EXPECT_FALSE(kit.IsClipPlaying("LongTune"));
    EXPECT_EQ(chosen, FrameOf(kit, ClipRecord::kStarted, "h_TROM_MenuSelectSfx_6"));
    // No reason yet: the choice is made, but the scene waits for the sound.
    EXPECT_TRUE(manager.reasons.empty());

    ASSERT_TRUE(kit.PumpUntil([this] { return !manager.reasons.empty(); }, 60));
    const int selectEnded = FrameOf(kit, ClipRecord::kEnded, "h_TROM_MenuSelectSfx_6");
    // Makes sure the sound ended after the choice before its end frame is used as a bound.
    ASSERT_GT(selectEnded, chosen);
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager.reasons);
    // Together with the next line this gives a window of three frames. If the sound ends in frame
    // 50, the reason must come in 50, 51 or 52.
    EXPECT_GE(manager.reasonFrames[0], selectEnded);
    EXPECT_LE(manager.reasonFrames[0], selectEnded + 2);
    kit.Pump();
    EXPECT_FALSE(IsOpen());
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
    EXPECT_EQ(game::SceneId::eMainMenu, manager.GetSceneId());
    // Checked again after the change of scene, to show that no second reason was added on the way.
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager.reasons);
    EXPECT_FALSE(rig.PopRequested());
    // A yes must not resume the scene it is about to end.
    EXPECT_TRUE(Log("Resume").empty());
}

TEST_F(GameExitPopUpTest, YesToLeaveTheTitleSaysExitAndPopsTheTitle) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    // With the main scene id as target, yes leaves the whole title instead of one scene.
    HomeTo(mwfw::SceneManager::kMainSceneId);
    EXPECT_EQ(mw::HashConst("Exit"), TextSequence());
    kit.Pump();
    EXPECT_EQ(ToRgba(gamemenutest::kExitText), kit.Pixel(240, 96));
    EXPECT_TRUE(kit.IsClipPlaying("PKNA0360"));
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    // The reason is stored as soon as yes is chosen, but the pop is asked for only after the
    // select sound, so the two are checked apart.
    EXPECT_EQ(ExitReason::eExitConfirmed, manager.m_TitleExitReason);
    EXPECT_FALSE(rig.PopRequested());
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.PopRequested(); }, 60));
    EXPECT_GE(kit.Frame(), FrameOf(kit, ClipRecord::kEnded, "h_TROM_MenuSelectSfx_6"));
    // The scene itself records no end on this way out, and the pop-up stays open.
    EXPECT_TRUE(manager.reasons.empty());
    EXPECT_TRUE(IsOpen());
}

TEST_F(GameExitPopUpTest, AnotherTargetChangesNoTextAndSpeaksNoPromptButYesStillEndsTheScene) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    // The first opening puts up the "Exit" text. The second, with a target that has no text of its
    // own, must leave it standing.
    HomeTo(mwfw::SceneManager::kMainSceneId);
    kit.TapButtons(mw::BUTTON_B);
    // The pop-up has to be fully closed here, because HomeTo does nothing while it is open.
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    kit.ClearClips();
    HomeTo(game::SceneId::eParkSearch);
    EXPECT_EQ(game::SceneId::eParkSearch, popUp.GetTargetScene());
    EXPECT_EQ(mw::HashConst("Exit"), TextSequence());
    // No prompt is set for this target, so the frame pumped next must start no clip at all.
    EXPECT_EQ(nullptr, popUp.GetPromptSound());
    kit.Pump();
    EXPECT_TRUE(kit.StartedClips().empty());
    kit.TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(kit.PumpUntil([this] { return !manager.reasons.empty(); }, 60));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager.reasons);
    // The select sound is the only clip from the second opening to the end of the scene.
    EXPECT_EQ((std::vector<std::string>{"h_TROM_MenuSelectSfx_6"}), kit.StartedClips());
}

TEST_F(GameExitPopUpTest, TappingTheButtonsChoosesWhereTheyStand) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    Home();
    kit.Pump();
    // The no button stands at the panel's "YesButton" point.
    kit.Tap(170, 166);
    kit.Pump();
    EXPECT_EQ(static_cast<int>(GameExitPopUp::kNoId), popUp.GetSelectedId());
    EXPECT_EQ("Activate", popUp.GetNoButton()->GetState());
    // No closes the pop-up with one resume and no reason, so the same scene can be asked again
    // below.
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    EXPECT_EQ(1u, Log("S16 Resume").size());
    EXPECT_TRUE(manager.reasons.empty());
    Home();
    kit.Pump();
    kit.Tap(310, 166);
    ASSERT_TRUE(kit.PumpUntil([this] { return !manager.reasons.empty(); }, 60));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager.reasons);
}

TEST_F(GameExitPopUpTest, NoPlaysTheBackSoundThenResumesAndCloses) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    Home();
    kit.Pump();
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump();
    const int chosen = kit.Frame();
    // B chooses no even though nothing was selected before.
    EXPECT_EQ(static_cast<int>(GameExitPopUp::kNoId), popUp.GetSelectedId());
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0360"));
    EXPECT_EQ(chosen, FrameOf(kit, ClipRecord::kStarted, "h_TROM_BackSfx_6"));
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    const int backEnded = FrameOf(kit, ClipRecord::kEnded, "h_TROM_BackSfx_6");
    ASSERT_GT(backEnded, chosen);
    const std::vector<std::string> resumed = Log("S16 Resume");
    ASSERT_EQ(1u, resumed.size());
    // A log entry begins with its frame number, which stoi reads up to the first character that is
    // no digit. The scene may resume only once the back sound has ended.
    EXPECT_GE(std::stoi(resumed[0]), backEnded);
    EXPECT_TRUE(manager.reasons.empty());
    // The selection stays as the choice left it; the next opening shows both "Active".
    Home();
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(static_cast<int>(GameExitPopUp::kNoId), popUp.GetSelectedId());
    EXPECT_TRUE(popUp.GetNoButton()->IsActive());
    EXPECT_TRUE(popUp.GetYesButton()->IsActive());
    EXPECT_FALSE(popUp.IsInputLocked());
}

TEST_F(GameExitPopUpTest, TheMenuKeyResumesAndClosesWithoutASound) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    Home();
    kit.Pump();
    // Drops the prompt's own start from the list, so the empty list below speaks for the menu key
    // alone.
    kit.ClearClips();
    kit.TapButtons(mw::BUTTON_HOME);
    kit.Pump();
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0360"));
    // Ten frames are enough here, where the other answers get 60: the menu key plays no sound that
    // would have to end first.
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 10));
    EXPECT_EQ(1u, Log("S16 Resume").size());
    EXPECT_TRUE(kit.StartedClips().empty());
    EXPECT_TRUE(manager.reasons.empty());
}

TEST_F(GameExitPopUpTest, TheDpadAndShouldersArePassedOnAndTheHintAndATapBesideOnlyClick) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    Home();
    kit.Pump();
    kit.ClearClips();
    for (std::uint32_t key : {mw::BUTTON_DPAD_UP, mw::BUTTON_DPAD_DOWN, mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT,
                              mw::BUTTON_LEFT_SHOULDER, mw::BUTTON_RIGHT_SHOULDER}) {
        SCOPED_TRACE(key);
        // The count is taken anew for each key, so every key must reach the scene below exactly
        // once.
        const int before = SceneInputs();
        kit.TapButtons(key);
        kit.Pump();
        EXPECT_EQ(before + 1, SceneInputs());
        kit.Pump();
    }
    // A key that is passed on makes no sound in the pop-up.
    EXPECT_TRUE(kit.StartedClips().empty());
    kit.TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    // A tap outside the buttons. With the hint key before it and the tap on the panel after it,
    // that makes the three clicks expected below.
    kit.Tap(20, 20);
    kit.Pump(2);
    kit.Tap(240, 200); // on the panel, beside both buttons
    kit.Pump(2);
    EXPECT_EQ((std::vector<std::string>{"h_TROM_DefaultClickSfx_6", "h_TROM_DefaultClickSfx_6",
                                        "h_TROM_DefaultClickSfx_6"}),
              kit.StartedClips());
    EXPECT_TRUE(IsOpen());
    // The clicks leave the selection empty and both buttons active, so the question is still open.
    EXPECT_EQ(-1, popUp.GetSelectedId());
    EXPECT_TRUE(popUp.GetYesButton()->IsActive());
    EXPECT_TRUE(popUp.GetNoButton()->IsActive());
    EXPECT_TRUE(manager.reasons.empty());
    EXPECT_TRUE(Log("Resume").empty());
}

TEST_F(GameExitPopUpTest, ASecondPressDuringTheSelectSoundChangesNothing) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    Home();
    kit.Pump();
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump(2);
    // The select sound started by the first A is still the one being waited for. This press, the B
    // and the tap on the no button must not start it again or turn the answer round.
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump(2);
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump(2);
    kit.Tap(170, 166);
    ASSERT_TRUE(kit.PumpUntil([this] { return manager.GetSceneId() == game::SceneId::eMainMenu && rig.Settled(); }));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager.reasons);
    const std::vector<std::string> started = kit.StartedClips();
    // The count is 1, so the second A did not replay the sound; the empty resume log below shows
    // that B and the tap did not count as no.
    EXPECT_EQ(1, std::count(started.begin(), started.end(), "h_TROM_MenuSelectSfx_6"));
    EXPECT_TRUE(Log("Resume").empty());
}

// The mend: home pressed again while the bubbles run (they do not stop the input) ends
// nothing a second time. The manager opens no pop-up during a change; a pop-up opened
// all the same prepares nothing and takes no choice until the next scene has entered.
TEST_F(GameExitPopUpTest, HomeDuringTheSceneChangeCannotEndTheSceneAgain) {
    rig.StartIn(game::SceneId::eFillInTheBlank);
    // This opening shows "Exit" and is turned down, so the "Main" text seen in the loop must come
    // from the Home() after it.
    HomeTo(mwfw::SceneManager::kMainSceneId);
    kit.TapButtons(mw::BUTTON_B);
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    Home();
    kit.TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    // The pop-up is closed, but the change of scene is still running; this is the stretch of time
    // the loop tests.
    ASSERT_TRUE(manager.IsChangePending());
    kit.ClearClips();
    Home();
    EXPECT_FALSE(IsOpen());
    const std::uint32_t keys[] = {mw::BUTTON_A, mw::BUTTON_B, mw::BUTTON_HOME};
    int presses = 0;
    // Runs for as long as the old scene is still the current one, with a key and a tap on the yes
    // button's place in each pass.
    while (manager.GetSceneId() == game::SceneId::eFillInTheBlank) {
        HomeTo(mwfw::SceneManager::kMainSceneId);
        // HomeTo asks for the title's exit, yet target and text remain those of the last real
        // opening, which shows that nothing was prepared.
        EXPECT_EQ(game::SceneId::eMainMenu, popUp.GetTargetScene());
        EXPECT_EQ(mw::HashConst("Main"), TextSequence());
        EXPECT_TRUE(popUp.IsInputLocked());
        // The presses take the keys in turn: 0 is A, 1 is B, 2 is home, 3 is A again.
        kit.TapButtons(keys[presses++ % 3]);
        kit.Pump();
        kit.Tap(310, 166);
        kit.Pump(2);
    }
    // With fewer than three passes one of the keys would not have been tried, and the test would
    // prove too little.
    EXPECT_GE(presses, 3);
    // The bubble sound belongs to the change of scene and may or may not have started by now; no
    // click, choice or prompt is allowed beside it.
    EXPECT_TRUE(kit.StartedClips().empty() ||
                kit.StartedClips() == std::vector<std::string>{game::GameSceneManager::kBubbleSound});
    // Reason 0 is the confirmed exit, so any other value means that no press in the loop left the
    // title.
    EXPECT_NE(0u, manager.m_TitleExitReason);
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
    EXPECT_EQ(game::SceneId::eMainMenu, manager.GetSceneId());
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager.reasons);
    EXPECT_FALSE(rig.PopRequested());
    EXPECT_FALSE(IsOpen());
    // Once the next scene plays, the pop-up answers again.
    HomeTo(mwfw::SceneManager::kMainSceneId);
    // The same call that was ignored during the change now unlocks the input, shows "Exit" and
    // speaks the prompt.
    EXPECT_FALSE(popUp.IsInputLocked());
    EXPECT_EQ(mw::HashConst("Exit"), TextSequence());
    kit.Pump();
    EXPECT_TRUE(kit.IsClipPlaying("PKNA0360"));
}

// The mend, in a menu: the activity picker's back during the bubbles, resumed meanwhile by
// the manager (as the pop-up's "no" resumes the scene), takes no second B or menu key.
TEST_F(GameExitPopUpTest, ADoubleBackInAMenuEndsItOnce) {
    rig.StartIn(game::SceneId::eActivityPicker);
    mwfw::Menu* menu = rig.blankMenu;
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump();
    ASSERT_EQ(Reasons{ExitReason::eBack}, manager.reasons);
    int presses = 0;
    // The current menu can be null during the change, so it is tested before its window is
    // compared.
    while (manager.GetCurrentMenu() && manager.GetCurrentMenu()->GetWindow() == menu) {
        // Resuming must not unlock a menu that has already ended, or the next press could end it a
        // second time.
        manager.PauseScene();
        manager.ResumeScene();
        EXPECT_TRUE(menu->IsInputLocked());
        // Even presses are B and odd ones home, so three passes try B twice and home once.
        kit.TapButtons(presses++ % 2 ? mw::BUTTON_HOME : mw::BUTTON_B);
        kit.Pump();
        // The extra frame lets the key come up, and is skipped once the menu has gone.
        if (manager.GetCurrentMenu() && manager.GetCurrentMenu()->GetWindow() == menu) kit.Pump();
    }
    EXPECT_GE(presses, 3);
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
    EXPECT_EQ(Reasons{ExitReason::eBack}, manager.reasons);
}

} // namespace

namespace {

using gamemenutest::GameMenuRig;
using gamemenutest::RigOptions;

// The same test as the fixture's IsOpen, for the tests below, which build their own rig because
// its options must be set before it is constructed.
bool PopUpOpen(const GameMenuRig& rig) { return rig.popUp->GetWindowState() != mw::Window::eClosed; }

// The title's own registrations: home in an activity opens the game's pop-up, and a mini
// game's end leads to the play-again menu rather than the main menu put in for a scene
// without a class.
TEST(GameExitPopUpTitleTest, TheTitleRegistersThePopUpAndPlayAgain) {
    RigOptions options;
    options.titleRegistrations = true;
    GameMenuRig rig(options);
    ASSERT_NE(nullptr, rig.popUp);
    // The scene must have a class registered, or the way from the mini game at the end could not
    // lead to a real play-again menu.
    EXPECT_TRUE(rig.manager->HasSceneClass(game::SceneId::ePlayAgain));
    rig.StartIn(game::SceneId::eFillInTheBlank);
    rig.manager->ExitPrompt();
    ASSERT_TRUE(PopUpOpen(rig));
    EXPECT_EQ(game::SceneId::eMainMenu, rig.popUp->GetTargetScene());
    rig.kit->Pump();
    EXPECT_TRUE(rig.kit->IsClipPlaying("PKNA0360"));
    rig.kit->TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(rig.kit->PumpUntil([&] { return rig.manager->GetSceneId() == game::SceneId::eMainMenu && rig.Settled(); }));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, rig.manager->reasons);

    rig.manager->SetGameMode(game::GameSceneManager::GameMode::eActivity);
    // The first half ended in the main menu; that scene is removed before the mini game is
    // started.
    rig.manager->DestroyScene();
    rig.StartIn(game::SceneId::eFireworks);
    ASSERT_NE(nullptr, rig.probe);
    // The probe ends the mini game itself, with no key pressed and no pop-up involved.
    rig.probe->Finish();
    ASSERT_TRUE(rig.kit->PumpUntil([&] { return rig.manager->GetSceneId() == game::SceneId::ePlayAgain && rig.Settled(); }));
    game::SceneMenu* menu = rig.manager->GetCurrentMenu();
    ASSERT_NE(nullptr, menu);
    // The scene id alone would not show which menu was built; the cast does, as it gives null for
    // any other class.
    EXPECT_NE(nullptr, dynamic_cast<game::PlayAgain*>(menu->GetWindow()));
}

// Without its art the pop-up shows nothing to tap, but it still asks and the keys still
// answer: a tap where the yes button would stand only clicks, A leaves.
TEST(GameExitPopUpTitleTest, WithoutItsArtThePopUpStillAnswersTheKeys) {
    RigOptions options;
    // Set before the rig is built, since the options are handed to its constructor.
    options.twoButtonArt = false;
    GameMenuRig rig(options);
    rig.StartIn(game::SceneId::eFillInTheBlank);
    rig.manager->ExitPrompt();
    ASSERT_TRUE(PopUpOpen(rig));
    rig.kit->Pump();
    EXPECT_TRUE(rig.kit->IsClipPlaying("PKNA0360"));
    // The place where the yes button stands when the art is there.
    rig.kit->Tap(310, 166);
    rig.kit->Pump(2);
    // The corner is tapped too, to show that no button answers at the origin.
    rig.kit->Tap(0, 0);
    rig.kit->Pump(2);
    EXPECT_EQ(-1, rig.popUp->GetSelectedId());
    EXPECT_TRUE(rig.manager->reasons.empty());
    // The key needs no button on the screen: A still means yes and ends the scene with the same
    // reason as with the art.
    rig.kit->TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(rig.kit->PumpUntil([&] { return rig.manager->GetSceneId() == game::SceneId::eMainMenu && rig.Settled(); }));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, rig.manager->reasons);
    const std::vector<std::string> started = rig.kit->StartedClips();
    // One click for each of the two taps, and none for the A key.
    EXPECT_EQ(2, std::count(started.begin(), started.end(), "h_TROM_DefaultClickSfx_6"));
}

} // namespace
