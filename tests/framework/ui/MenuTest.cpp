// A menu of buttons in a row, hosted in a simple scene of the kit's scene stack and driven
// through the platform's input service: taps at the buttons' points, d-pad, A, B and the
// menu key. Scene 40 (the menu) leads to 41 on every reason.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/screen/WindowManager.h"
#include "framework/scene/SimpleScene.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "framework/ui/Button.h"
#include "framework/ui/Menu.h"
#include "tests/framework/ui/UiArt.h"
#include "tests/support/ProbeScene.h"

namespace {

using mw::FixedPoint;
using mwfw::Button;
using mwfw::ExitReason;
using Lines = std::vector<std::string>;

// Buttons 1 to n at the background's points "B0".., linked left and right in a row
// (the shoulders as well), up and down to themselves; every call logged with the id of
// the button it concerns.
class RowMenu : public mwfw::Menu {
public:
    RowMenu(const std::vector<bool>& enabled, Lines& log) : Menu(nullptr, "TestBackground"), m_log(log) {
        CentreBackground();
        mw::TileAnimData* data = m_AnimDataMap.GetAnimData("TestButton");
        for (std::size_t i = 0; i < enabled.size(); ++i) {
            const std::string point = "B" + std::to_string(i);
            Button* b = new Button(data, m_AnimEngine, GetBackgroundPoint(point.c_str(), FixedPoint(10)));
            b->m_Id = static_cast<std::uint32_t>(i + 1);
            if (enabled[i]) b->Enable();
            else b->Disable();
            buttons.push_back(b);
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            Button* left = i > 0 ? buttons[i - 1] : nullptr;
            Button* right = i + 1 < buttons.size() ? buttons[i + 1] : nullptr;
            AddButton(buttons[i], nullptr, nullptr, left, right, left, right);
        }
    }
    ~RowMenu() override {
        for (Button* b : buttons) delete b;
    }

    void Select(Button* b) override {
        Note("Select", b);
        Menu::Select(b);
    }
    void Trigger() override {
        Note("Trigger", m_pSelected);
        Menu::Trigger();
    }
    void Untrigger() override {
        Note("Untrigger", m_pSelected);
        Menu::Untrigger();
    }
    void Activate() override {
        Note("Activate", m_pSelected);
        Menu::Activate();
    }
    void Invalid(Button* b) override { Note("Invalid", b); }
    void Back() override {
        Note("Back", m_pSelected);
        Menu::Back();
    }

    std::vector<Button*> buttons;

private:
    void Note(const char* call, Button* b) {
        m_log.push_back(std::string(call) + " " + (b ? std::to_string(b->m_Id) : "-"));
    }

    Lines& m_log;
};

class MenuScene : public mwfw::SimpleScene {
public:
    explicit MenuScene(RowMenu* menu) : m_menu(menu) { SetView(menu); }

private:
    std::unique_ptr<RowMenu> m_menu;
};

// A window under the menu that counts the input passed on to it.
class UnderWindow : public mw::Window {
public:
    void Draw() override {}
    bool HandleInput() override {
        ++offered;
        return true;
    }
    int offered = 0;
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        kit.WriteAnim("TestButton", uitest::ButtonSpec(40, 20));
        kit.WriteAnim("TestBackground", uitest::BackgroundSpec());
        kit.AddScene({40, "Menu", {41, 41, 41, 41, 41, 41, 41}, 0}, [this]() -> mw::Scene* {
            menu = new RowMenu(enabled, log);
            return new MenuScene(menu);
        });
        kit.AddScene({41, "Next", {}, 0}, [] { return new testsupport::ProbeScene(nullptr, "Next"); });
    }
    ~MenuTest() override {
        if (under.GetWindowState() != mw::Window::eClosed) mw::WindowManager::sm_pInstance->CloseWindow(&under);
    }

    // The menu on screen after its first frame, with the window under it open.
    void Start(const std::vector<bool>& buttonsEnabled, int selected = -1) {
        enabled = buttonsEnabled;
        mw::WindowManager::sm_pInstance->OpenWindow(&under, false);
        ASSERT_TRUE(kit.Start(40));
        if (selected >= 0) menu->Select(menu->buttons[selected]);
        kit.Pump();
        log.clear();
    }

    Button* B(int i) const { return menu->buttons[i]; }
    static int X(int i) { return 100 + 80 * i; }
    std::string State(int i) const { return B(i)->GetState(); }
    std::vector<std::string> States() const {
        std::vector<std::string> s;
        for (Button* b : menu->buttons) s.push_back(b->GetState());
        return s;
    }

    testsupport::SceneKit kit;
    std::vector<bool> enabled;
    RowMenu* menu = nullptr;
    Lines log;
    UnderWindow under;
};

TEST_F(MenuTest, TheBackgroundIsCentredAndTheButtonsStandAtItsPoints) {
    Start({true, false, true});
    EXPECT_EQ(uitest::ToRgba(uitest::kBackgroundRgba), kit.Pixel(10, 10));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mw::Vector3(FixedPoint(X(i)), FixedPoint(136), FixedPoint(10)), B(i)->GetPosition());
        EXPECT_EQ(uitest::ToRgba(uitest::LookRgba(i == 1 ? "Inactive" : "Active")), kit.Pixel(X(i), 136));
    }
    EXPECT_EQ(-1, menu->GetSelectedId());
    EXPECT_TRUE(menu->GetTypeInfo()->IsA(mw::Window::typeInfo));
    EXPECT_EQ(mw::HashConst("Menu"), menu->GetTypeInfo()->id);
}

TEST_F(MenuTest, ATapOnTheSelectedButtonTriggersAndActivatesAtOnceAndReleasesToActive) {
    Start({true, true, true}, 1);
    kit.Tap(X(1), 136);
    kit.Pump();
    EXPECT_EQ((Lines{"Select 2", "Trigger 2", "Activate 2"}), log);
    EXPECT_EQ("Activate", State(1));
    EXPECT_EQ(0, under.offered);
    kit.Pump();
    EXPECT_EQ((Lines{"Select 2", "Trigger 2", "Activate 2", "Untrigger 2"}), log);
    EXPECT_EQ("Active", State(1));
    EXPECT_EQ(2, menu->GetSelectedId());
}

TEST_F(MenuTest, ATapOnAnotherEnabledButtonMovesTheSelectionThere) {
    Start({true, true, true}, 0);
    kit.Tap(X(2), 136);
    kit.Pump();
    EXPECT_EQ((Lines{"Select 3", "Trigger 3", "Activate 3"}), log);
    EXPECT_EQ((std::vector<std::string>{"Active", "Active", "Activate"}), States());
    EXPECT_EQ(3, menu->GetSelectedId());
}

TEST_F(MenuTest, ATapOnADisabledButtonIsInvalidOnly) {
    Start({true, false, true}, 0);
    kit.Tap(X(1), 136);
    kit.Pump(2);
    EXPECT_EQ((Lines{"Invalid 2", "Untrigger 1"}), log);
    EXPECT_EQ((std::vector<std::string>{"Active", "Inactive", "Active"}), States());
    EXPECT_EQ(1, menu->GetSelectedId());
}

TEST_F(MenuTest, ATapBesideTheButtonsChangesNothing) {
    Start({true, true}, 0);
    // Just outside the first button's hotspot (x 80..120, y 126..146), and far away.
    for (const std::pair<int, int>& at : std::vector<std::pair<int, int>>{{121, 136}, {100, 147}, {20, 250}}) {
        kit.Touch(at.first, at.second);
        kit.Pump();
        kit.Lift();
        kit.Pump();
    }
    EXPECT_EQ((Lines{"Untrigger 1", "Untrigger 1", "Untrigger 1"}), log);
    EXPECT_EQ((std::vector<std::string>{"Active", "Active"}), States());
    EXPECT_EQ(1, menu->GetSelectedId());
}

TEST_F(MenuTest, DraggingOffTheSelectionDeselectsItButKeepsItSelected) {
    Start({true, true}, 0);
    kit.Touch(X(0), 136);
    kit.Pump();
    EXPECT_EQ("Activate", State(0));
    kit.Touch(X(1), 136);
    kit.Pump();
    EXPECT_EQ((std::vector<std::string>{"Active", "Active"}), States());
    EXPECT_EQ(1, menu->GetSelectedId());
    kit.Lift();
    kit.Pump();
    log.clear();
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    EXPECT_EQ((Lines{"Trigger 1", "Activate 1"}), log);
    EXPECT_EQ("Activate", State(0));
}

TEST_F(MenuTest, DraggingOntoATriggeredButtonSelectsIt) {
    Start({true, true}, 0);
    B(1)->SetState("Trigger");
    kit.Touch(X(0), 136);
    kit.Pump();
    log.clear();
    kit.Touch(X(1), 136);
    kit.Pump();
    EXPECT_EQ((Lines{"Select 2"}), log);
    EXPECT_EQ(2, menu->GetSelectedId());
}

TEST_F(MenuTest, TheDpadShouldersAndAMoveAndChooseInTheirOrder) {
    struct Case {
        std::uint32_t buttons;
        int selectedAfter; // index
        Lines calls;
    } cases[] = {
        {mw::BUTTON_DPAD_RIGHT, 2, {"Select 3"}},
        {mw::BUTTON_DPAD_LEFT, 0, {"Select 1"}},
        {mw::BUTTON_RIGHT_SHOULDER, 2, {"Select 3"}},
        {mw::BUTTON_LEFT_SHOULDER, 0, {"Select 1"}},
        {mw::BUTTON_DPAD_UP, 1, {"Select 2"}},   // up leads to itself: selected again
        {mw::BUTTON_DPAD_DOWN, 1, {"Select 2"}},
        {mw::BUTTON_A, 1, {"Trigger 2", "Activate 2"}},
        // The first in the order up, down, right, left, shoulders, A decides.
        {mw::BUTTON_DPAD_UP | mw::BUTTON_A, 1, {"Select 2"}},
        {mw::BUTTON_DPAD_LEFT | mw::BUTTON_DPAD_RIGHT, 2, {"Select 3"}},
        {mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER, 2, {"Select 3"}},
        {mw::BUTTON_DPAD_LEFT | mw::BUTTON_RIGHT_SHOULDER, 0, {"Select 1"}},
        {mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_A, 0, {"Select 1"}},
        // Keys that are none of these are consumed all the same.
        {mw::BUTTON_HINT, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.buttons);
        Start({true, true, true}, 1);
        kit.TapButtons(c.buttons);
        kit.Pump();
        EXPECT_EQ(c.calls, log);
        EXPECT_EQ(c.selectedAfter + 1, menu->GetSelectedId());
        EXPECT_EQ(0, under.offered);
        kit.Pump();
        mw::WindowManager::sm_pInstance->CloseWindow(&under);
        kit.Manager().DestroyScene();
    }
}

TEST_F(MenuTest, NavigationPassesOverDisabledButtonsWhileTheCountAllows) {
    struct Case {
        std::vector<bool> enabled;
        int from;
        mwfw::eMenuDirection direction;
        int to;
    } cases[] = {
        {{true, false, true}, 0, mwfw::eMenuRight, 2},
        {{true, false, false}, 0, mwfw::eMenuRight, 0},
        {{true, false, true}, 2, mwfw::eMenuLeft, 0},
        {{true, false, false, true}, 0, mwfw::eMenuRight, 3},
        {{true, false, false, true}, 0, mwfw::eMenuRightShoulder, 3},
        {{true, true, true}, 0, mwfw::eMenuRight, 1},
        {{true, true, true}, 0, mwfw::eMenuLeft, 0},
        {{true}, 0, mwfw::eMenuRight, 0},
        {{true, true}, 1, mwfw::eMenuUp, 1},
        // A selection that is itself disabled still moves on to an enabled neighbour.
        {{false, true}, 0, mwfw::eMenuRight, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " direction " << c.direction << " over "
                                        << c.enabled.size());
        Start(c.enabled, c.from);
        mwfw::Button* result = menu->Navigate(c.direction);
        EXPECT_EQ(B(c.to), result);
        EXPECT_EQ(B(c.to), menu->GetSelected());
        EXPECT_EQ("Select", State(c.to));
        for (std::size_t i = 0; i < c.enabled.size(); ++i) {
            if (static_cast<int>(i) != c.to) {
                EXPECT_NE("Select", State(static_cast<int>(i))) << i;
            }
        }
        mw::WindowManager::sm_pInstance->CloseWindow(&under);
        kit.Manager().DestroyScene();
    }
}

TEST_F(MenuTest, TheDpadWalksOverADisabledButtonFrameByFrame) {
    Start({true, false, true}, 0);
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
    kit.Pump();
    EXPECT_EQ((std::vector<std::string>{"Active", "Inactive", "Select"}), States());
    kit.Pump();
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
    kit.Pump();
    EXPECT_EQ((std::vector<std::string>{"Active", "Inactive", "Select"}), States());
    kit.Pump();
    kit.TapButtons(mw::BUTTON_DPAD_LEFT);
    kit.Pump();
    EXPECT_EQ((std::vector<std::string>{"Select", "Inactive", "Active"}), States());
    EXPECT_EQ(uitest::ToRgba(uitest::LookRgba("Select")), kit.Pixel(X(0), 136));
}

TEST_F(MenuTest, WithoutASelectionBackStillWorksAndTheDpadIsPassedOn) {
    Start({true, true});
    const int offered = under.offered;
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT | mw::BUTTON_A);
    kit.Pump();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(offered + 1, under.offered);
    EXPECT_EQ(-1, menu->GetSelectedId());
    kit.Pump();
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump();
    EXPECT_EQ((Lines{"Back -"}), log);
    EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eBack}, kit.DoneSceneReasons());
    EXPECT_TRUE(menu->IsInputLocked());
}

TEST_F(MenuTest, BackComesBeforeTheButtons) {
    Start({true, true}, 0);
    kit.TapButtons(mw::BUTTON_B | mw::BUTTON_A | mw::BUTTON_DPAD_RIGHT);
    kit.Pump();
    EXPECT_EQ((Lines{"Back 1"}), log);
    EXPECT_EQ("Select", State(0));
    EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eBack}, kit.DoneSceneReasons());
}

TEST_F(MenuTest, TheMenuKeyIsBackToo) {
    Start({true, true}, 0);
    kit.TapButtons(mw::BUTTON_HOME);
    kit.Pump();
    EXPECT_EQ((Lines{"Back 1"}), log);
    EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eBack}, kit.DoneSceneReasons());
}

// A manager like the game's: the change is covered by a timed wait (the bubbles) rather
// than the framework's fade, so input still reaches the menu meanwhile, and every
// DoneScene asked of it is logged.
class BubbleManager : public mwfw::SceneManager {
public:
    explicit BubbleManager(std::function<mw::Scene*(std::uint32_t)> make) : m_make(make) {}
    bool CreateScene(std::uint32_t id) override {
        m_pScene = m_make(id);
        EnterScene();
        return true;
    }
    bool DoneScene(ExitReason::eExitReason reason) override {
        reasons.push_back(reason);
        return SceneManager::DoneScene(reason);
    }
    void QueueFadeOutEffect(ExitReason::eExitReason) override {
        m_Sequencer.AppendItem(new mwfw::WaitSeqItem(500, kSceneChangeId));
    }
    void QueueFadeInEffect() override { m_Sequencer.AppendItem(new mwfw::WaitSeqItem(500, kSceneChangeId)); }

    std::vector<ExitReason::eExitReason> reasons;

private:
    std::function<mw::Scene*(std::uint32_t)> m_make;
};

// The mend: a menu asks for its scene's end once. Resumed during the bubbles (as the exit
// pop-up's "no" resumes the current scene), a second B or menu key asks nothing more.
TEST_F(MenuTest, ADoubleBackDuringTheBubblesEndsTheSceneOnce) {
    enabled = {true, true};
    mw::Scene* menuScene = nullptr;
    std::unique_ptr<BubbleManager> owned(new BubbleManager([&](std::uint32_t id) -> mw::Scene* {
        if (id != 40) return new testsupport::ProbeScene(nullptr, "Next");
        menu = new RowMenu(enabled, log);
        return menuScene = new MenuScene(menu);
    }));
    BubbleManager& manager = *owned;
    kit.UseSceneManager(std::move(owned));
    ASSERT_TRUE(kit.Start(40));
    kit.Pump();
    menu->Select(B(0));
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump();
    ASSERT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eBack}, manager.reasons);
    int offered = 0;
    const std::uint32_t keys[] = {mw::BUTTON_B, mw::BUTTON_HOME};
    while (kit.CurrentScene() == menuScene) {
        menu->Resume();
        EXPECT_TRUE(menu->IsInputLocked());
        kit.TapButtons(keys[offered++ % 2]);
        kit.Pump();
        if (kit.CurrentScene() == menuScene) kit.Pump();
    }
    EXPECT_GE(offered, 5);
    EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eBack}, manager.reasons);
    EXPECT_TRUE(kit.PumpUntil([&] { return manager.GetSceneId() == 41 && !manager.IsChangePending(); }));
    EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eBack}, manager.reasons);
}

// B on a menu that has just been made, before its play step (its input is live under the
// bubbles), is taken and leads on once the menu has played. B on a menu whose scene is
// being left already is refused, and spends nothing: the menu neither stays locked nor
// counts itself as leaving, and a second B asks again.
TEST(MenuBackTest, BackIsTakenBeforeThePlayStepAndARefusedBackSpendsNothing) {
    for (bool beingLeft : {false, true}) {
        SCOPED_TRACE(beingLeft ? "the menu's scene is being left" : "before the menu's play step");
        testsupport::SceneKit k;
        k.WriteAnim("TestButton", uitest::ButtonSpec(40, 20));
        k.WriteAnim("TestBackground", uitest::BackgroundSpec());
        RowMenu* made = nullptr;
        Lines own;
        const std::vector<bool> two = {true, true};
        std::unique_ptr<BubbleManager> owned(new BubbleManager([&](std::uint32_t id) -> mw::Scene* {
            if (id != 40) return new testsupport::ProbeScene(nullptr, "Next");
            made = new RowMenu(two, own);
            return new MenuScene(made);
        }));
        BubbleManager& manager = *owned;
        k.UseSceneManager(std::move(owned));
        k.AddScene({40, "Menu", {41, 41, 41, 41, 41, 41, 41}, 0}, nullptr);
        k.AddScene({41, "Next", {}, 0}, nullptr);
        ASSERT_TRUE(k.Start(40));
        std::vector<ExitReason::eExitReason> expected = {ExitReason::eBack};
        if (beingLeft) {
            k.Pump();
            ASSERT_TRUE(manager.DoneScene(ExitReason::eCompleted));
            for (int press = 0; press < 2; ++press) {
                k.TapButtons(mw::BUTTON_B);
                k.Pump();
                EXPECT_FALSE(made->IsLeaving());
                EXPECT_FALSE(made->IsInputLocked());
                k.Pump(); // B up again
            }
            expected = {ExitReason::eCompleted, ExitReason::eBack, ExitReason::eBack};
        } else {
            k.TapButtons(mw::BUTTON_B); // taken in the first frame, before the play step
            k.Pump();
            EXPECT_TRUE(made->IsLeaving());
            // Asked once; the manager carries it out through the same call after the play.
            expected = {ExitReason::eBack, ExitReason::eBack};
        }
        EXPECT_EQ(expected, manager.reasons);
        EXPECT_TRUE(k.PumpUntil([&] { return manager.GetSceneId() == 41 && !manager.IsChangePending(); }, 120));
        EXPECT_EQ(40u, manager.GetSceneData().returnId);
    }
}

TEST_F(MenuTest, APausedMenuNeitherAnimatesNorTakesInput) {
    Start({true, true}, 0);
    mw::TileAnimation* anim = B(1)->GetAnimation();
    const std::uint16_t frame = anim->GetCurrentFrame();
    menu->Pause();
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_TRUE(menu->IsInputLocked());
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
    kit.Tap(X(1), 136);
    kit.Pump(10);
    EXPECT_EQ(frame, anim->GetCurrentFrame());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(1, menu->GetSelectedId());
    menu->Resume();
    EXPECT_FALSE(menu->IsInputLocked());
    kit.Pump(10);
    EXPECT_NE(frame, anim->GetCurrentFrame());
}

// Where two hotspots overlap, the tap goes to the button drawn in front.
TEST_F(MenuTest, ATapWhereButtonsOverlapTakesTheOneInFront) {
    // At equal depths the one drawn in front is taken, whichever of the two the allocator
    // placed first: both drawing orders are tried, so one of them has the front button at
    // the higher address.
    struct Case {
        int secondDepth;
        bool firstFiledAgain; // the first button's animation filed again, behind the second
        int chosen;           // index
    } cases[] = {{5, false, 1}, {20, false, 0}, {10, false, 0}, {10, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.secondDepth << (c.firstFiledAgain ? " filed again" : ""));
        Start({true, true});
        // The second button half over the first, nearer or farther than its depth 10.
        B(1)->SetPosition(mw::Vector3(FixedPoint(X(0) + 20), FixedPoint(136), FixedPoint(c.secondDepth)));
        if (c.firstFiledAgain) {
            menu->GetAnimationEngine().RemoveAnimation(B(0)->GetAnimation());
            menu->GetAnimationEngine().AddAnimation(B(0)->GetAnimation());
        }
        kit.Tap(X(0) + 10, 136);
        kit.Pump();
        EXPECT_EQ(c.chosen + 1, menu->GetSelectedId());
        EXPECT_EQ("Activate", State(c.chosen));
        EXPECT_EQ(uitest::ToRgba(uitest::LookRgba("Activate")), kit.Pixel(X(0) + 10, 136));
        kit.Pump();
        mw::WindowManager::sm_pInstance->CloseWindow(&under);
        kit.Manager().DestroyScene();
    }
}

TEST_F(MenuTest, AButtonAddedTwiceKeepsItsFirstLinks) {
    Start({true, true, true}, 0);
    menu->AddButton(B(0), B(2), B(2), B(2), B(2), B(2), B(2));
    EXPECT_EQ(3u, menu->GetButtonCount());
    EXPECT_EQ(B(1), menu->GetMenuItem(B(0))->GetNeighbour(mwfw::eMenuRight));
    EXPECT_EQ(B(0), menu->GetMenuItem(B(0))->GetNeighbour(mwfw::eMenuUp));
    EXPECT_EQ(B(0), menu->GetMenuItem(B(0))->GetNeighbour(mwfw::eMenuLeft));
}

TEST_F(MenuTest, SelectionCallsSetTheLooksOfTheSelection) {
    Start({true, true}, 0);
    menu->Trigger();
    EXPECT_TRUE(B(0)->IsTriggered());
    menu->Untrigger();
    EXPECT_TRUE(B(0)->IsActive());
    menu->Activate();
    EXPECT_EQ("Activate", State(0));
    menu->Select(B(1));
    EXPECT_EQ((std::vector<std::string>{"Active", "Select"}), States());
    menu->Deselect();
    EXPECT_EQ((std::vector<std::string>{"Active", "Active"}), States());
    EXPECT_EQ(2, menu->GetSelectedId());
    menu->Disable(B(1));
    menu->Prompt(B(0));
    EXPECT_FALSE(B(1)->IsEnabled());
    EXPECT_EQ(mw::HashConst("Prompt"), B(0)->GetAnimation()->GetCurrentSequenceHash());
    menu->Select(nullptr);
    EXPECT_EQ(-1, menu->GetSelectedId());
    EXPECT_EQ(nullptr, menu->Navigate(mwfw::eMenuRight));
}

} // namespace
