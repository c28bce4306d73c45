#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/anim/TileAnimation.h"
#include "engine/input/Buttons.h"
#include "game/scenes/GameNisScene.h"
#include "game/scenes/GameVideoNis.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/app/GameAppRig.h"

namespace apptest {
namespace {

const char* const kClick = "h_TROM_DefaultClickSfx_6.ogg";

std::size_t Clicks(const GameAppRig& rig) {
    const std::vector<std::string> clips = rig.StartedClips();
    return static_cast<std::size_t>(std::count(clips.begin(), clips.end(), kClick));
}

// Each scene the start-up showed, with how long it was current.
struct Shown {
    std::uint32_t id;
    std::uint32_t ms;
};

std::vector<Shown> RunStartUp(GameAppRig& rig, const std::function<void()>& eachFrame = nullptr) {
    std::vector<Shown> shown = {{rig.SceneId(), 0}};
    std::uint32_t since = rig.Now();
    for (int i = 0; i < 900 && !(rig.SceneId() == game::SceneId::eMainMenu && !rig.Scenes().IsChangePending()); ++i) {
        rig.Frame();
        if (eachFrame) eachFrame();
        if (rig.SceneId() == shown.back().id) continue;
        shown.back().ms = rig.Now() - since;
        since = rig.Now();
        shown.push_back({rig.SceneId(), 0});
    }
    return shown;
}

std::vector<std::uint32_t> Ids(const std::vector<Shown>& shown) {
    std::vector<std::uint32_t> ids;
    for (const Shown& s : shown) ids.push_back(s.id);
    return ids;
}

// The logo shows "Idle" (1 s) and a second more, the title card "Idle", its spoken name
// (1.5 s) and a second, the video its 4 s; each with its change's cover on top.
TEST(StartUpScenesTest, LogoTitleCardAndVideoPlayInTurnThenTheMainMenu) {
    GameAppRig rig;
    rig.Enter();
    std::uint32_t voiceScene = 0;
    const std::vector<Shown> shown = RunStartUp(rig, [&] {
        const std::vector<std::string> clips = rig.StartedClips();
        if (!voiceScene && std::find(clips.begin(), clips.end(), "PKVK0001.ogg") != clips.end())
            voiceScene = rig.SceneId();
    });
    ASSERT_EQ((std::vector<std::uint32_t>{game::SceneId::eTamoLogo, game::SceneId::eTitleCard, game::SceneId::eIntroVideo,
                                          game::SceneId::eMainMenu}),
              Ids(shown));
    // Each is current from its creation to its destruction under the next change's
    // cover: the logo 2 s and the bubbles' 0.5 s; the title card the bubbles' 0.5 s,
    // its 3.5 s and the fader's 0.5 s; the video its 4 s and both fades.
    EXPECT_GE(shown[0].ms, 2500u);
    EXPECT_LE(shown[0].ms, 3000u);
    EXPECT_GE(shown[1].ms, 4500u);
    EXPECT_LE(shown[1].ms, 5500u);
    EXPECT_GE(shown[2].ms, 4500u);
    EXPECT_LE(shown[2].ms, 5800u);
    EXPECT_EQ(game::SceneId::eTitleCard, voiceScene);
    EXPECT_TRUE(rig.debug.Contains("Video Started"));
    EXPECT_EQ(0u, Clicks(rig));
}

// Until the title has once been left, A, B, the shoulders and taps skip nothing; the
// d-pad, B and hint still click.
TEST(StartUpScenesTest, FirstStartCannotBeSkippedButClicks) {
    const struct {
        std::uint32_t button; // 0: a tap on the screen
        std::size_t clicks;
    } cases[] = {
        {mw::BUTTON_A, 0},    {mw::BUTTON_B, 1},          {mw::BUTTON_LEFT_SHOULDER, 0},
        {0, 0},               {mw::BUTTON_DPAD_UP, 1},    {mw::BUTTON_DPAD_LEFT, 1},
        {mw::BUTTON_HINT, 1},
    };
    for (std::uint32_t scene : {game::SceneId::eTamoLogo, game::SceneId::eTitleCard}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("scene " + std::to_string(scene) + " button " + std::to_string(c.button));
            GameAppRig rig;
            rig.Enter();
            ASSERT_TRUE(rig.RunToScene(scene));
            rig.Frames(3);
            rig.ClearClips();
            if (c.button) {
                rig.Tap(c.button);
            } else {
                rig.input.Down(100, 100);
                rig.Frame();
                rig.input.Up();
            }
            rig.Frame();
            EXPECT_FALSE(rig.Scenes().IsChangePending());
            EXPECT_EQ(c.clicks, Clicks(rig));
        }
    }
}

// Once the title has been left, any skip input ends a scene with a click; B clicks twice,
// once for the skip and once for itself.
TEST(StartUpScenesTest, LaterStartsSkipWithAClick) {
    const struct {
        std::uint32_t scene;
        std::uint32_t button;
        std::size_t clicks;
    } cases[] = {
        {game::SceneId::eTamoLogo, mw::BUTTON_A, 1},
        {game::SceneId::eTamoLogo, mw::BUTTON_B, 2},
        {game::SceneId::eTitleCard, mw::BUTTON_A, 1},
        {game::SceneId::eTitleCard, mw::BUTTON_RIGHT_SHOULDER, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + " button " + std::to_string(c.button));
        GameAppRig rig;
        WriteSave(false, {});
        rig.Enter();
        ASSERT_TRUE(rig.RunToScene(c.scene));
        rig.Frames(3);
        rig.ClearClips();
        rig.Tap(c.button);
        EXPECT_TRUE(rig.Scenes().IsChangePending());
        EXPECT_EQ(c.clicks, Clicks(rig));
        rig.Frames(60);
        EXPECT_NE(c.scene, rig.SceneId());
    }
}

TEST(StartUpScenesTest, VideoCanAlwaysBeSkipped) {
    GameAppRig rig;
    rig.Enter();
    ASSERT_TRUE(rig.RunToScene(game::SceneId::eIntroVideo));
    rig.Frames(3);
    rig.Tap(mw::BUTTON_A);
    EXPECT_TRUE(rig.Scenes().IsChangePending());
    EXPECT_TRUE(rig.RunToScene(game::SceneId::eMainMenu, 60));
}

// Without its voice the title card ends after "Idle" and the wait; without the video its
// placeholder shows until a skip, which hides it.
TEST(StartUpScenesTest, MissingVoiceAndVideoDoNotStopTheStartUp) {
    testsupport::TempDir dir;
    const std::string title = PlaceholderTitleWithout(
        dir, {"Audio/Dialogue/PKVK0001.ogg", "Video/pkol_open_hd_TABR.ogg", "Video/pkol_open_hd.ogg"});
    GameAppRig rig(2, 255, title);
    rig.Enter();
    ASSERT_TRUE(rig.RunToScene(game::SceneId::eTitleCard));
    const std::uint32_t cardStart = rig.Now();
    ASSERT_TRUE(rig.RunToScene(game::SceneId::eIntroVideo));
    EXPECT_GE(rig.Now() - cardStart, 3000u);
    EXPECT_LT(rig.Now() - cardStart, 4000u);

    rig.Frames(200);
    ASSERT_EQ(game::SceneId::eIntroVideo, rig.SceneId());
    EXPECT_TRUE(rig.debug.Contains("Cannot find Intro Video"));
    auto* video = dynamic_cast<game::GameVideoNis*>(rig.Scenes().GetScene());
    ASSERT_NE(nullptr, video);
    ASSERT_TRUE(video->GetPlaceholder()->GetVisible());
    rig.Tap(mw::BUTTON_A);
    EXPECT_FALSE(video->GetPlaceholder()->GetVisible());
    EXPECT_TRUE(rig.RunToScene(game::SceneId::eMainMenu, 60));
}

} // namespace
} // namespace apptest
