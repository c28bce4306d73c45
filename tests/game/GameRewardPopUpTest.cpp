// The reward pop-up as a top window on the headless display, with the title's sound
// manager on the headless audio, the manual clock and generated art: a 60 x 40 panel per
// "Badge" frame anchored at its bottom-right corner, and one 16 x 8 colour per badge name.
#include "tests/support/SoundFixture.h"

#include <string>
#include <vector>

#include "engine/anim/AnimInfo.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "game/app/GameSoundManager.h"
#include "game/scenes/GameRewardPopUp.h"
#include "platform/audio/Audio.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/OggWriter.h"
#include "tests/support/TileAnimWriter.h"

namespace {

using game::GameRewardPopUp;
using testsupport::Rgba;
using testsupport::TileAnimImage;

const int kBadgeFrames = 6;
const std::uint32_t kPanel = 0x406080FFu;
const std::uint32_t kLevelUp = 0xFFFFFFFFu;

// The name of badge n, as a colour of its own.
std::uint32_t NameColour(int n) { return (std::uint32_t(10 * n + 5) << 24) | (std::uint32_t(250 - 10 * n) << 16) | 0x80FFu; }

Rgba ToRgba(std::uint32_t c) { return Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 255}; }

class GameRewardPopUpTest : public soundtest::SoundFixture {
protected:
    GameRewardPopUpTest() {
        RegisterDuckSettings(10, 4, 70);
        game::GameSoundManager::Create();
        // The panel's "BadgeText" moves down a pixel a frame: the text goes with it.
        testsupport::TileAnimSpec popUp;
        testsupport::TileAnimSequenceSpec& badge = popUp.Sequence("Badge");
        std::vector<testsupport::TileAnimPoint> textPoints;
        for (int f = 0; f < kBadgeFrames; ++f) {
            badge.Frame(TileAnimImage::Solid(60, 40, kPanel));
            textPoints.push_back({10, std::int16_t(10 + f)});
        }
        badge.PointOnAllFrames("Origin", {60, 40}).Point("BadgeText", textPoints);
        badge.RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 60, 40});
        testsupport::SaveTileAnim(m_dir / "Title/AnimData", "RewardPopUp", popUp);

        testsupport::TileAnimSpec names;
        testsupport::TileAnimSequenceSpec& achieved = names.Sequence("Achieved");
        for (int n = 0; n < 25; ++n) achieved.Frame(TileAnimImage::Solid(16, 8, NameColour(n)));
        achieved.PointOnAllFrames("Origin", {0, 0}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 16, 8});
        testsupport::SaveTileAnim(m_dir / "Title/AnimData", "RewardPopUpText", names);

        testsupport::TileAnimSpec levelUp;
        levelUp.Sequence("Achieved").Frame(TileAnimImage::Solid(16, 8, kLevelUp)).PointOnAllFrames("Origin", {0, 0});
        testsupport::SaveTileAnim(m_dir / "Title/AnimData", "LevelUpText", levelUp);

        const std::vector<unsigned char> jingle =
            testsupport::MakeOggVorbis(testsupport::SineWave(22050 / 5, 1, 22050, 880.0), 1, 22050);
        m_dir.Write("Shared/h_TROM_BadgeSfx_6.ogg", jingle);
        m_dir.Write("Shared/h_TROM_Level_Up_6.ogg", jingle);
        platform::audio::ClearClipLog();
    }
    ~GameRewardPopUpTest() override {
        if (m_pPopUp) mw::WindowManager::sm_pInstance->CloseWindow(m_pPopUp.get());
        m_pPopUp.reset();
        mw::WindowManager::Destroy();
        mw::ScreenManager::Destroy();
        mw::GameHost::Destroy();
        mw::SoundManager::Destroy();
    }

    // What the scene manager does with its first scene, on a screen of that size.
    GameRewardPopUp& Open(std::uint16_t width = 480, std::uint16_t height = 272) {
        m_profile->screenWidth = width;
        m_profile->screenHeight = height;
        mw::GameHost::Create();
        mw::ScreenManager::Create();
        mw::WindowManager::Create();
        m_pPopUp.reset(new GameRewardPopUp());
        mw::WindowManager::sm_pInstance->OpenWindow(m_pPopUp.get(), true);
        return *m_pPopUp;
    }

    // One 33 ms frame of the title: clock, sounds, windows, drawing.
    testsupport::Image GameFrame() {
        Frame(33);
        mw::GameHost::s_pGameHost->Update();
        mw::SoundManager::sm_pInstance->Update(33);
        mw::WindowManager* wm = mw::WindowManager::sm_pInstance;
        wm->Update(33);
        wm->Clear();
        wm->Draw();
        return testsupport::ReadScreen();
    }

    // The colour the badge text shows this frame, read where the text stands; the panel's
    // colour when the text is hidden.
    Rgba TextPixel(const testsupport::Image& img) const {
        const mw::Vector3 at = m_pPopUp->GetBadgeTextAnimation()->GetPosition();
        return img.At(at.x.ToInt() + 8, at.y.ToInt() + 4);
    }

    std::vector<std::uint32_t> JingleStarts(const std::string& name) const {
        std::vector<std::uint32_t> times;
        for (const platform::audio::ClipEvent& e : platform::audio::ClipLog())
            if (e.kind == platform::audio::ClipEvent::kStarted && e.path.find(name) != std::string::npos)
                times.push_back(e.timeMs);
        return times;
    }

    std::unique_ptr<GameRewardPopUp> m_pPopUp;
};

TEST_F(GameRewardPopUpTest, IdleInTheBottomRightCornerWithTheTextsHidden) {
    struct Case {
        std::uint16_t width, height;
    } cases[] = {{480, 272}, {320, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        GameRewardPopUp& popUp = Open(c.width, c.height);
        const testsupport::Image img = GameFrame();
        EXPECT_EQ(std::size_t(60) * 40, img.Count(ToRgba(kPanel)));
        EXPECT_EQ(ToRgba(kPanel), img.At(c.width - 60, c.height - 40));
        EXPECT_EQ(ToRgba(kPanel), img.At(c.width - 1, c.height - 1));
        EXPECT_FALSE(popUp.GetBadgeTextAnimation()->GetVisible());
        EXPECT_FALSE(popUp.GetLevelUpTextAnimation()->GetVisible());
        EXPECT_FALSE(popUp.IsNotificationShowing());
        mw::WindowManager::sm_pInstance->CloseWindow(m_pPopUp.get());
        m_pPopUp.reset();
        mw::WindowManager::Destroy();
        mw::ScreenManager::Destroy();
        mw::GameHost::Destroy();
    }
}

TEST_F(GameRewardPopUpTest, ABadgeShowsItsNameWhileBadgePlays) {
    GameRewardPopUp& popUp = Open();
    popUp.ShowBadge(7);
    EXPECT_TRUE(popUp.IsNotificationShowing());
    int frames = 0;
    int shown = 0;
    while (popUp.IsNotificationShowing() && frames < 100) {
        const testsupport::Image img = GameFrame();
        ++frames;
        const mw::Vector3 point =
            popUp.GetPopUpAnimation()->GetPoint(mw::HashString("BadgeText"), -1, mw::CURRENT_SEQUENCE_HASH);
        EXPECT_EQ(point.x, popUp.GetBadgeTextAnimation()->GetPosition().x);
        EXPECT_EQ(point.y, popUp.GetBadgeTextAnimation()->GetPosition().y) << "the text follows the panel";
        if (popUp.GetBadgeTextAnimation()->GetVisible()) {
            EXPECT_EQ(ToRgba(NameColour(7)), TextPixel(img));
            ++shown;
        }
    }
    EXPECT_FALSE(popUp.IsNotificationShowing());
    EXPECT_GE(shown, 15) << "six frames at 12 a second";
    EXPECT_EQ(ToRgba(kPanel), TextPixel(GameFrame())) << "hidden again";
    EXPECT_EQ(5, popUp.GetPopUpAnimation()->GetCurrentFrame()) << "the panel rests on its last frame";
    EXPECT_EQ(1u, JingleStarts("h_TROM_BadgeSfx_6").size());
}

TEST_F(GameRewardPopUpTest, TwoBadgesAtOncePlayOneAfterTheOther) {
    GameRewardPopUp& popUp = Open();
    popUp.ShowBadge(3);
    popUp.ShowBadge(9);
    // The name shown each frame (-1: none), and whether the panel's "Badge" has ended.
    std::vector<int> names;
    std::vector<bool> ended;
    std::vector<bool> showing;
    while (popUp.IsNotificationShowing() && names.size() < 200) {
        const Rgba pixel = TextPixel(GameFrame());
        int name = -1;
        for (int n : {3, 9})
            if (popUp.GetBadgeTextAnimation()->GetVisible() && pixel == ToRgba(NameColour(n))) name = n;
        names.push_back(name);
        ended.push_back(popUp.GetPopUpAnimation()->IsAnimEnded());
        showing.push_back(popUp.IsNotificationShowing());
    }
    ASSERT_LT(names.size(), 200u);
    // Runs of the same name: badge 3 for as long as "Badge" plays (six frames of 83 ms end
    // with the update that passes 500 ms, the 16th), one frame with no name, then badge 9
    // just as long.
    std::vector<std::pair<int, int>> runs;
    for (int n : names) {
        if (runs.empty() || runs.back().first != n) runs.push_back({n, 0});
        ++runs.back().second;
    }
    const std::vector<std::pair<int, int>> want = {{3, 16}, {-1, 1}, {9, 16}};
    EXPECT_EQ(want, runs);
    // Badge 9 starts only after the first "Badge" ended.
    ASSERT_EQ(33u, ended.size());
    EXPECT_TRUE(ended[15]);
    EXPECT_FALSE(ended[17]) << "the second Badge plays";
    EXPECT_TRUE(std::all_of(showing.begin(), showing.end() - 1, [](bool s) { return s; }))
        << "showing between the two as well";

    const std::vector<std::uint32_t> jingles = JingleStarts("h_TROM_BadgeSfx_6");
    ASSERT_EQ(2u, jingles.size());
    EXPECT_GE(jingles[1] - jingles[0], 500u) << "the second jingle comes with the second notice";
}

TEST_F(GameRewardPopUpTest, ALevelUpShowsItsOwnText) {
    GameRewardPopUp& popUp = Open();
    popUp.ShowLevelUp();
    const testsupport::Image img = GameFrame();
    EXPECT_TRUE(popUp.GetLevelUpTextAnimation()->GetVisible());
    EXPECT_FALSE(popUp.GetBadgeTextAnimation()->GetVisible());
    EXPECT_EQ(ToRgba(kLevelUp), TextPixel(img));
    while (popUp.IsNotificationShowing()) GameFrame();
    GameFrame();
    EXPECT_FALSE(popUp.GetLevelUpTextAnimation()->GetVisible());
    EXPECT_EQ(1u, JingleStarts("h_TROM_Level_Up_6").size());
    EXPECT_TRUE(JingleStarts("h_TROM_BadgeSfx_6").empty());
}

} // namespace
