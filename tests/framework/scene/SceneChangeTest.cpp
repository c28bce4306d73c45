#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/screen/WindowManager.h"
#include "framework/scene/ScreenTransition.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"

namespace {

using mwfw::ExitReason;
using testsupport::ProbeScene;
using testsupport::SceneLog;
using Lines = std::vector<std::string>;

// Scene 10 (white) leads to 11 (grey) when completed and to 12 (blue) on back or bonus.
class SceneChangeTest : public ::testing::Test {
protected:
    SceneChangeTest() {
        log.frame = [this] { return kit.Frame(); };
        kit.AddScene({10, "A", {0, 0, 11, 0, 0, 12, 12}, 0}, [this] { return a = new ProbeScene(&log, "A", 0xFFFFFFFFu); });
        kit.AddScene({11, "B", {}, 0}, [this]() -> mw::Scene* {
            if (failCreates > 0) {
                --failCreates;
                return nullptr;
            }
            return b = new ProbeScene(&log, "B", 0x808080FFu);
        });
        kit.AddScene({12, "C", {}, 0}, [this] { return new ProbeScene(&log, "C", 0x0000FFFFu); });
    }

    static std::int32_t Level() { return mwfw::ScreenTransition::sm_pInstance->GetFader().GetLevel().Raw(); }
    // The drawn colour of a scene under a fade of that level (a black quad with that alpha).
    static int Faded(int channel, std::int32_t level) {
        return static_cast<int>(channel * (65536.0 - level) / 65536.0 + 0.5);
    }

    SceneLog log; // outlives the kit, which deletes the last scene
    testsupport::SceneKit kit;
    ProbeScene* a = nullptr;
    ProbeScene* b = nullptr;
    int failCreates = 0;
};

TEST_F(SceneChangeTest, FirstSceneEntersAtOnceAndPlaysInTheFirstFrame) {
    ASSERT_TRUE(kit.Start(10));
    EXPECT_EQ((Lines{"0 A Enter"}), log.lines);
    EXPECT_TRUE(kit.Manager().IsChangePending());
    const auto& normal = mw::WindowManager::sm_pInstance->GetNormalWindows();
    ASSERT_EQ(1u, normal.size());
    EXPECT_EQ(a->GetView(0), normal.front());
    kit.Pump();
    EXPECT_EQ((Lines{"0 A Enter", "1 A Play"}), log.lines);
    EXPECT_FALSE(kit.Manager().IsChangePending());
    EXPECT_EQ(1, a->updates);
    EXPECT_EQ(33u, a->lastMs);
    EXPECT_EQ((testsupport::Rgba{255, 255, 255, 255}), kit.Pixel(240, 136));
    kit.Manager().PauseScene();
    EXPECT_TRUE(a->IsPaused());
    kit.Manager().ResumeScene();
    EXPECT_FALSE(a->IsPaused());
    EXPECT_EQ((Lines{"0 A Enter", "1 A Play", "1 A Pause", "1 A Resume"}), log.lines);
}

// The change runs one step per frame: the fade out waits five frames and takes 500 ms,
// then leave, destroy and create take a frame each, then the fade in, then play.
TEST_F(SceneChangeTest, ChangeLocksFadesLeavesDestroysCreatesFadesInAndPlaysFrameByFrame) {
    kit.Start(10);
    kit.Pump();
    a->Finish(); // the scene tells the manager it is done: reason 2
    EXPECT_EQ(Lines{"1 A LockInput"}, log.With("LockInput"));
    EXPECT_TRUE(a->IsInputLocked());
    EXPECT_EQ(std::vector<ExitReason::eExitReason>{ExitReason::eCompleted}, kit.DoneSceneReasons());

    std::vector<std::int32_t> levels;
    std::vector<int> red;
    std::vector<int> offered; // frames in which the current scene's view was offered input
    const mw::Scene* last = nullptr;
    int lastTotal = 0;
    kit.afterInput = [&] {
        const ProbeScene* scene = static_cast<const ProbeScene*>(kit.CurrentScene());
        if (!scene) return;
        const int total = scene->inputs + scene->inputsWhileLocked;
        if (scene != last) lastTotal = 0;
        if (total != lastTotal) offered.push_back(kit.Frame());
        last = scene;
        lastTotal = total;
    };
    for (int frame = 2; frame <= 50; ++frame) {
        kit.Pump();
        levels.push_back(Level());
        red.push_back(kit.Pixel(240, 136).r);
    }
    EXPECT_EQ((Lines{"0 A Enter", "1 A Play", "1 A LockInput", "24 A Leave", "25 A deleted", "26 B Enter",
                     "49 B Play"}),
              log.lines);
    // A locked scene is still offered input until the fade starts; then nothing is until
    // the fade in has ended.
    EXPECT_EQ((std::vector<int>{2, 48, 49, 50}), offered);
    EXPECT_FALSE(kit.Manager().IsChangePending());
    EXPECT_EQ(11u, kit.Manager().GetSceneId());
    EXPECT_EQ(10u, kit.Manager().GetSceneData().returnId);

    for (int frame = 2; frame <= 50; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        std::int32_t expected = 0;
        if (frame >= 7 && frame <= 21) expected = 131 * 33 * (frame - 6);
        if (frame >= 22 && frame <= 31) expected = 65536;
        if (frame >= 32 && frame <= 46) expected = 65536 - 132 * 33 * (frame - 31);
        const std::int32_t level = levels[frame - 2];
        EXPECT_EQ(expected, level);
        const int colour = frame <= 25 ? 255 : 128;
        EXPECT_LE(std::abs(Faded(colour, level) - red[frame - 2]), 2) << red[frame - 2];
    }
    // Only the new scene's view is open under the transition.
    const auto& normal = mw::WindowManager::sm_pInstance->GetNormalWindows();
    ASSERT_EQ(1u, normal.size());
    EXPECT_EQ(b->GetView(0), normal.front());
    EXPECT_EQ(mwfw::ScreenTransition::sm_pInstance, mw::WindowManager::sm_pInstance->GetTopWindows().front());
}

TEST_F(SceneChangeTest, FailedCreationIsRetriedEveryFrameWithTheScreenCovered) {
    failCreates = 2;
    kit.Start(10);
    kit.Pump();
    a->Finish();
    kit.Pump(25);
    EXPECT_EQ(1, kit.CreateCount(11));
    EXPECT_EQ(nullptr, kit.CurrentScene());
    kit.Pump(2);
    EXPECT_EQ(3, kit.CreateCount(11));
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(Lines{"28 B Enter"}, log.With("B Enter"));
    for (int frame = 29; frame <= 33; ++frame) {
        kit.Pump();
        EXPECT_EQ(65536, Level()) << frame;
        EXPECT_EQ(0, kit.Pixel(240, 136).r) << frame;
    }
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.Manager().IsChangePending(); }, 40));
    EXPECT_EQ(Lines{"51 B Play"}, log.With("B Play"));
}

TEST_F(SceneChangeTest, SecondDoneSceneDuringAChangeIsIgnored) {
    kit.Start(10);
    kit.Pump();
    a->Finish();
    testsupport::DebugCapture debug;
    kit.Pump(9);
    EXPECT_FALSE(kit.Manager().DoneScene(ExitReason::eBack)); // while fading out
    kit.Pump(15);                                            // A is deleted in frame 25
    ASSERT_EQ(nullptr, kit.CurrentScene());
    EXPECT_FALSE(kit.Manager().DoneScene(ExitReason::eBonus)); // between destruction and creation
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.Manager().IsChangePending(); }, 60));
    EXPECT_EQ(2u, debug.Count("SceneManager::DoneScene: a scene change is under way"));
    EXPECT_EQ((Lines{"0 A Enter", "1 A Play", "1 A LockInput", "24 A Leave", "25 A deleted", "26 B Enter",
                     "49 B Play"}),
              log.lines);
    EXPECT_EQ(11u, kit.Manager().GetSceneId());
    EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eCompleted, ExitReason::eBack, ExitReason::eBonus}),
              kit.DoneSceneReasons());
    // Once the change is over the next one is taken.
    b->Finish();
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.Manager().IsChangePending(); }, 60));
    EXPECT_EQ(10u, kit.Manager().GetSceneId()); // B's row has no entries: back where it came from
    EXPECT_EQ(11u, kit.Manager().GetSceneData().returnId);
}

// The new scene takes input before its play step has run (two frames after the fade in
// here, longer under the game's bubbles). A request it makes then is not lost: it is
// carried out right after the play step; one made later at once. Either way B plays
// once, then is left, and its row (no entries) leads back to A.
TEST(SceneChangeRequestTest, RequestOfTheNewSceneBeforeItsPlayStepIsCarriedOutAfterIt) {
    for (int frame = 26; frame <= 51; ++frame) {
        SCOPED_TRACE(testing::Message() << "request after frame " << frame);
        SceneLog own;
        testsupport::SceneKit k;
        own.frame = [&k] { return k.Frame(); };
        ProbeScene* first = nullptr;
        ProbeScene* second = nullptr;
        k.AddScene({10, "A", {0, 0, 11, 0, 0, 12, 12}, 0}, [&] { return first = new ProbeScene(&own, "A"); });
        k.AddScene({11, "B", {}, 0}, [&] { return second = new ProbeScene(&own, "B"); });
        k.Start(10);
        k.Pump();
        first->Finish();
        while (k.Frame() < frame) k.Pump();
        ASSERT_NE(nullptr, second); // made in frame 26
        testsupport::DebugCapture debug;
        EXPECT_TRUE(k.Manager().DoneScene(ExitReason::eBack));
        ASSERT_TRUE(k.PumpUntil([&] { return k.Manager().GetSceneId() == 10 && !k.Manager().IsChangePending(); }, 80));
        const int carried = std::max(frame, 49); // B plays in frame 49
        EXPECT_EQ((Lines{"49 B Play"}), own.With(" B Play"));
        EXPECT_EQ((Lines{std::to_string(carried) + " B LockInput"}), own.With(" B LockInput"));
        EXPECT_EQ(0u, debug.Count("a scene change is under way"));
        EXPECT_EQ(11u, k.Manager().GetSceneData().returnId);
    }
}

// A scene may end from its own Play: the first scene (played in the first frame) and a
// scene reached through a change both go on to their next row, right after playing.
TEST(SceneChangeRequestTest, SceneEndingFromItsPlayGoesToItsNextRow) {
    const struct {
        const char* name;
        bool first; // A ends from its Play; otherwise B, reached from A
        std::uint32_t next, returnId;
    } cases[] = {{"the first scene", true, 11, 10}, {"a scene reached through a change", false, 10, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLog own;
        testsupport::SceneKit k;
        own.frame = [&k] { return k.Frame(); };
        int playsA = 0;
        std::vector<bool> taken;
        ProbeScene* first = nullptr;
        k.AddScene({10, "A", {0, 0, 11, 0, 0, 12, 12}, 0}, [&] {
            first = new ProbeScene(&own, "A");
            first->onPlay = [&] {
                if (c.first && ++playsA == 1) taken.push_back(k.Manager().DoneScene(ExitReason::eCompleted));
            };
            return first;
        });
        k.AddScene({11, "B", {}, 0}, [&] {
            ProbeScene* scene = new ProbeScene(&own, "B");
            if (!c.first) scene->onPlay = [&] { taken.push_back(k.Manager().DoneScene(ExitReason::eBack)); };
            return scene;
        });
        k.Start(10);
        k.Pump();
        if (!c.first) first->Finish();
        ASSERT_TRUE(k.PumpUntil(
            [&] {
                const mwfw::SceneData row = k.Manager().GetSceneData();
                return row.id == c.next && row.returnId == c.returnId && !k.Manager().IsChangePending();
            },
            120));
        EXPECT_EQ(std::vector<bool>{true}, taken);
        const std::string ended = c.first ? "A" : "B";
        const std::vector<std::string> lines = own.With(" " + ended + " ");
        ASSERT_GE(lines.size(), 2u);
        const std::string playFrame = lines[1].substr(0, lines[1].find(' '));
        EXPECT_EQ(playFrame + " " + ended + " Play", lines[1]);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(playFrame + " " + ended + " LockInput", lines[2]);
    }
}

TEST(SceneChangeTitleTest, LeavingTheTitleOnlyLeavesTheScene) {
    struct Case {
        const char* name;
        std::uint32_t titleExitReason;
        ExitReason::eExitReason reason;
    };
    const Case cases[] = {
        {"reason 7", ExitReason::eLeaveTitle, ExitReason::eLeaveTitle},
        {"exit confirmed in the pop-up", ExitReason::eExitConfirmed, ExitReason::eCompleted},
        {"exit confirmed, any reason", ExitReason::eExitConfirmed, ExitReason::eBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLog log;
        testsupport::SceneKit kit;
        ProbeScene* scene = nullptr;
        kit.AddScene({10, "A", {0, 0, 11}, 0}, [&] { return scene = new ProbeScene(&log, "A"); });
        kit.AddScene({11, "B", {}, 0}, [&] { return new ProbeScene(&log, "B"); });
        kit.Start(10);
        kit.Pump();
        kit.Manager().m_TitleExitReason = c.titleExitReason;
        kit.Manager().DoneScene(c.reason);
        EXPECT_EQ((Lines{"A Enter", "A Play", "A LockInput", "A Leave"}), log.lines);
        EXPECT_TRUE(kit.Manager().GetSequencer().IsEmpty());
        kit.Pump(40);
        EXPECT_EQ(scene, kit.CurrentScene());
        EXPECT_EQ(0, mwfw::ScreenTransition::sm_pInstance->GetFader().GetLevel().Raw());
        EXPECT_EQ(4u, log.lines.size());
    }
}

TEST_F(SceneChangeTest, LeavingTheTitleDuringAChangeIsNotIgnored) {
    kit.Start(10);
    kit.Pump();
    a->Finish();
    kit.Pump(4);
    kit.Manager().DoneScene(ExitReason::eLeaveTitle);
    EXPECT_EQ(Lines{"5 A Leave"}, log.With("Leave"));
}

TEST_F(SceneChangeTest, SettingsSceneReturnsWhereItWasOpenedAndItsSceneIsMadeAgainAfter) {
    SceneLog& own = log;
    testsupport::SceneKit& k = kit;
    int made21 = 0;
    k.AddScene({21, "World", {0, 3, 0, 0, 0, 0, 0}, 0}, [&] {
        ++made21;
        return new ProbeScene(&own, "W");
    });
    k.OnCreate(3, [&] { return new ProbeScene(&own, "S"); });
    k.Start(21);
    k.Pump();
    const auto change = [&](ExitReason::eExitReason reason, std::uint32_t to) {
        k.Manager().DoneScene(reason);
        ASSERT_TRUE(k.PumpUntil([&] { return !k.Manager().IsChangePending(); }, 80));
        EXPECT_EQ(to, k.Manager().GetSceneId());
    };
    change(ExitReason::eSettings, 3);
    EXPECT_EQ(21u, k.Manager().GetSceneData().returnId);
    change(ExitReason::eBonus, 21);
    EXPECT_EQ(3u, k.Manager().GetSceneData().returnId);
    change(ExitReason::eBack, 21); // reached from the settings scene: made again
    EXPECT_EQ(3, made21);
}

} // namespace
