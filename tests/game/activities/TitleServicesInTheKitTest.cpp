// The game's activity kit stands on the services the title sets up, made by the title's
// own start-up code: an activity test sees the badges, settings, fonts, packs, bubbles
// and styles the game would.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/anim/TileAnimation.h"
#include "engine/core/Settings.h"
#include "engine/files/DownloadManager.h"
#include "engine/text/FontManager.h"
#include "framework/level/StyleManager.h"
#include "framework/log/BadgeManager.h"
#include "game/app/GameTitle.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/TempDir.h"

namespace {

TEST(TitleServicesInTheKitTest, TheKitHasTheTitlesBadgesSettingsFontsPacksBubblesAndStyles) {
    testsupport::TempDir packs;
    packs.Write("Extras/meta.inf", std::string("PackageId=LP-PKG-FIELDTRIP-EXTRA1\nShortName=More\n"));
    testsupport::SceneKitOptions options;
    options.contentPacks = {packs / "Extras"};
    testsupport::GameActivityKit kit(options);

    // The title's settings, with the values it sets over the framework's.
    const mw::Settings& settings = *mw::Settings::s_pSettings;
    EXPECT_EQ(mw::FixedPoint(1), settings.GetRealValue("Set Speed Multiplier"));
    EXPECT_EQ(1u, settings.GetU32Value("Activity Game Level"));
    EXPECT_EQ(70u, settings.GetU32Value("Background Music Level"));
    EXPECT_TRUE(settings.GetBoolValue("Throttle Framerate"));

    // The badge table of the title: a badge can be given.
    ASSERT_NE(nullptr, mwfw::BadgeManager::sm_pInstance);
    const std::uint32_t badgeCount = game::GameBadge::eNumBadges;
    EXPECT_EQ(badgeCount, mwfw::BadgeManager::sm_pInstance->GetBadgeCount());
    EXPECT_TRUE(kit.Manager().AwardBadge(static_cast<game::GameBadge::eGameBadge>(10)));
    EXPECT_EQ(1u, kit.AwardedBadgeCount());
    EXPECT_EQ(1u, kit.Save().GetData_Badge(10));

    // The title's fonts, its packs, the bubbles with their art, the style manager, the rate.
    ASSERT_NE(nullptr, mw::FontManager::sm_pInstance);
    mw::Font* font = mw::FontManager::sm_pInstance->GetFont("VKCurry", 12);
    EXPECT_NE(nullptr, font);
    if (font) mw::FontManager::sm_pInstance->ReleaseFont(font);
    ASSERT_NE(nullptr, mw::DownloadManager::Get());
    EXPECT_EQ(1u, mw::DownloadManager::Get()->GetDownloadCount());
    ASSERT_NE(nullptr, game::TileAnimScreenTransition::sm_pInstance);
    EXPECT_NE(nullptr, game::TileAnimScreenTransition::sm_pInstance->GetAnimation());
    EXPECT_NE(mw::Window::eClosed, game::TileAnimScreenTransition::sm_pInstance->GetWindowState());
    EXPECT_NE(nullptr, mwfw::StyleManager::sm_pInstance);
    EXPECT_EQ(mw::FixedPoint(12), mw::TileAnimation::DefaultFPS);
}

TEST(TitleServicesInTheKitTest, TheKitLeavesNoServiceAndPutsTheAnimationRateBack) {
    const mw::FixedPoint rate = mw::TileAnimation::DefaultFPS;
    {
        testsupport::GameActivityKit kit;
        kit.Wait(240000);
        EXPECT_GE(kit.Kit().Now(), 240000u);
    }
    EXPECT_EQ(rate, mw::TileAnimation::DefaultFPS);
    EXPECT_EQ(nullptr, mwfw::BadgeManager::sm_pInstance);
    EXPECT_EQ(nullptr, mwfw::StyleManager::sm_pInstance);
    EXPECT_EQ(nullptr, mw::FontManager::sm_pInstance);
    EXPECT_EQ(nullptr, mw::DownloadManager::Get());
    EXPECT_EQ(nullptr, game::TileAnimScreenTransition::sm_pInstance);
    EXPECT_EQ(nullptr, game::GameSceneManager::Get());
}

} // namespace
