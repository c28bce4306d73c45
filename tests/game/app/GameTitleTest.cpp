/*
 * Takes the game's application from start-up to shutdown on a test rig and checks the traces it
 * leaves: process-wide instances, settings, log lines, the save record, started clips and the
 * request to pop the application. A test that needs a save writes it before Enter, which reads it,
 * then moves through scenes with frames and taps, and calls Exit where the shutdown itself is
 * checked. The instances hang on static pointers, so each table row that enters the title builds
 * its own rig. The grade comparison, the package record and the making of the application are
 * checked by direct calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/input/Buttons.h"
#include "engine/scene/Scene.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/log/BadgeManager.h"
#include "framework/level/StyleManager.h"
#include "framework/log/Logger.h"
#include "framework/scene/SimpleScene.h"
#include "game/app/GameScenes.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameTitle.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/scenes/SceneMenu.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "game/sound/SoundCategory.h"
#include "platform/app/AllocOverideEnable.h"
#include "platform/app/CAppManager.h"
#include "tests/game/app/GameAppRig.h"
#include "tests/support/ProbeScene.h"

namespace apptest {
namespace {

using game::GameSceneManager;
using game::GameTitle;
using game::SoundCategory;
using mw::FixedPoint;

// Reads the static pointer anew at each call and dereferences it unchecked, so it may be called
// only after a rig's Enter.
const mw::Settings& Settings() { return *mw::Settings::s_pSettings; }

TEST(GameTitleTest, EnterBringsUpTheGameAndStartsWithTheLogo) {
    GameAppRig rig;
    // Has to come before Enter, because the title fills its badge table from the record while
    // starting: 3 and 7 are the rows expected as awarded below.
    WriteSave(false, {3, 7});
    rig.Enter();

    EXPECT_EQ(1u, platform::AllocOverideEnableCount());
    // The pointer has the base type, so the cast proves that the game's own manager was installed;
    // a null instance fails as well.
    EXPECT_NE(nullptr, dynamic_cast<game::GameSoundManager*>(mw::SoundManager::sm_pInstance));
    // Asserted rather than expected, as are the next few, so that the test stops here instead of
    // dereferencing a null instance further down.
    ASSERT_NE(nullptr, GameSceneManager::Get());
    ASSERT_NE(nullptr, game::GameSaveGame::s_pSaveGame);
    ASSERT_NE(nullptr, mwfw::Logger::sm_pInstance);
    ASSERT_NE(nullptr, game::TileAnimScreenTransition::sm_pInstance);
    // The style registry the world's arenas read, empty until a scene loads its styles.
    ASSERT_NE(nullptr, mwfw::StyleManager::sm_pInstance);
    EXPECT_EQ(nullptr, mwfw::StyleManager::sm_pInstance->GetStyle(1));
    EXPECT_NE(mw::Window::eClosed, game::TileAnimScreenTransition::sm_pInstance->GetWindowState());
    // Relies on the ids from the logo to the intro video following one another without a gap.
    for (std::uint32_t id = game::SceneId::eTamoLogo; id <= game::SceneId::eIntroVideo; ++id)
        EXPECT_TRUE(rig.Scenes().HasSceneClass(id)) << id;
    EXPECT_EQ(game::SceneId::eTamoLogo, rig.SceneId());
    EXPECT_EQ(FixedPoint(12), mw::TileAnimation::DefaultFPS);

    // The badge table comes from the save record, platform ids one above the rows.
    const mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance;
    ASSERT_EQ(GameTitle::s_Badges, badges->GetBadges());
    EXPECT_EQ(25u, badges->GetBadgeCount());
    EXPECT_EQ(2u, badges->GetAwardedCount());
    for (std::uint32_t i = 0; i < 25; ++i) {
        EXPECT_EQ(i, GameTitle::s_Badges[i].m_BadgeNumber);
        EXPECT_EQ(i + 1, GameTitle::s_Badges[i].m_PlatformId);
        // The conditional binds more loosely than ||, so both comparisons form its condition: rows
        // 3 and 7 expect 1 and the other 23 expect 0, in line with the awarded count of 2.
        EXPECT_EQ(i == 3 || i == 7 ? 1 : 0, GameTitle::s_Badges[i].m_bAwarded) << i;
    }
    // The placeholder's description: product 4242, "PN-FT-01", "1.0.0".
    ASSERT_FALSE(rig.LogLines().empty());
    // Taking the front line also fixes the order: nothing may be logged ahead of the title's
    // start.
    EXPECT_EQ("TitleStart\t4242\tPN-FT-01\t1.0.0\t1", rig.LogLines().front());
}

TEST(GameTitleTest, RegistersTheGamesSettingsBeforeTheFrameworksAndSetsItsValues) {
    // The row's place in the table is the index the setting must have in its group, so reordering
    // rows changes what is checked.
    struct Row {
        const char* name;
        std::uint32_t type;
        std::int32_t value, min, max, step; // raw 16.16
    };
    // 1.0 in 16.16 fixed point. The step 0x1999 is 6553, and 6553 / 65536 is just under 0.1, while
    // whole numbers such as the last game flow step are multiplied by this constant.
    const std::int32_t one = 0x10000;
    const Row game[] = {
        {"Unlock All Games", mw::SettingType::Bool, 0, 0, 0, 0},
        {"Unlock All Unlockables", mw::SettingType::Bool, 0, 0, 0, 0},
        {"Skip to Game Flow", mw::SettingType::S32, -one, -one,
         static_cast<std::int32_t>(game::GameFlowStep::eDigTally) * one, one},
        {"Set Speed Multiplier", mw::SettingType::Real, one, one, 3 * one, 0x1999},
        {"Activity Game Level", mw::SettingType::U32, one, one, 3 * one, one},
    };
    GameAppRig rig;
    rig.Enter();
    // Five rows belong to the game, which leaves five for the framework. A setting added to either
    // side changes this total and may shift the indices used below.
    ASSERT_EQ(10u, Settings().GetSettingCount("1.Global"));
    for (std::uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(game[i].name);
        const mw::Setting* s = Settings().GetSetting("1.Global", i);
        ASSERT_NE(nullptr, s);
        EXPECT_STREQ(game[i].name, s->m_pName);
        EXPECT_EQ(game[i].type, s->m_Type);
        // Raw integers are compared, so a difference of a single 1/65536 still fails.
        EXPECT_EQ(game[i].value, s->m_Value.Raw());
        // The limits of a Bool row are only fillers in the table and are not compared.
        if (game[i].type == mw::SettingType::Bool) continue;
        EXPECT_EQ(game[i].min, s->m_Min.Raw());
        EXPECT_EQ(game[i].max, s->m_Max.Raw());
        EXPECT_EQ(game[i].step, s->m_Step.Raw());
    }
    // The framework's follow, with the game's values.
    EXPECT_STREQ("Sound Duck Amount", Settings().GetSetting("1.Global", 5)->m_pName);
    EXPECT_TRUE(Settings().GetBoolValue("Throttle Framerate"));
    EXPECT_EQ(70u, Settings().GetU32Value("Background Music Level"));
    EXPECT_EQ(10u, Settings().GetU32Value("Sound Duck Amount"));
    EXPECT_EQ(4u, Settings().GetU32Value("Sound Duck Step"));
    EXPECT_EQ(30u, mw::GameHost::s_pGameHost->m_TargetFrameRate);
    EXPECT_EQ(2u, mw::GameHost::s_pGameHost->m_FrameTicks);
    // At 30 frames a second the period is 1000 / 30 = 33.3 ms, held as 33 whole milliseconds.
    EXPECT_EQ(33u, mw::GameHost::s_pGameHost->GetFramePeriodMs());
}

// Leaving stores the first activation as over and the seconds played, and logs the end:
// after the child's home in the main menu with reason 0, otherwise with the title's own.
TEST(GameTitleTest, LeaveWritesTheSaveAndLogsTheTitlesEnd) {
    // The logged number is not the reason itself: reason 0 is written as 1 and reason 7 as 3.
    const struct {
        bool homeInMainMenu;
        const char* exitLine;
    } cases[] = {
        {true, "TitleExit\t1"},  // reason 0
        {false, "TitleExit\t3"}, // reason 7, the host ending the title
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.homeInMainMenu);
        // Built inside the loop, so the second case does not inherit the first one's pop request
        // or save.
        GameAppRig rig;
        rig.Enter();
        ASSERT_TRUE(rig.RunToScene(game::SceneId::eMainMenu));
        if (c.homeInMainMenu) {
            rig.Tap(mw::BUTTON_HOME);
            // The request comes some frames after the tap, because the home sound plays first. The
            // limit of 60 frames turns a request that never comes into a failure instead of an
            // endless loop.
            for (int i = 0; i < 60 && !CAppManager::Instance()->IsPopRequested(); ++i) rig.Frame();
            EXPECT_TRUE(CAppManager::Instance()->IsPopRequested());
        }
        // 45 seconds into the title.
        rig.clock.Set(5000 + 45400);
        // The clock has to be moved before this call, as the play time is settled on leaving. Of
        // the 50400 ms set, 5000 are the offset before the title, so 45400 ms remain and are
        // stored as 45 seconds.
        rig.Exit();
        const SavedRecord saved = ReadSave();
        EXPECT_TRUE(saved.exists);
        EXPECT_EQ(0u, saved.firstActivation);
        EXPECT_EQ(45u, saved.playTime);
        ASSERT_FALSE(rig.LogLines().empty());
        EXPECT_EQ(c.exitLine, rig.LogLines().back());
        // Shutdown must clear the static pointers as well as end the objects, or later code
        // testing them for null would take a dead instance for a live one.
        EXPECT_EQ(nullptr, mw::SoundManager::sm_pInstance);
        EXPECT_EQ(nullptr, mwfw::SceneManager::sm_pInstance);
        EXPECT_EQ(nullptr, game::GameSaveGame::s_pSaveGame);
        EXPECT_EQ(nullptr, game::TileAnimScreenTransition::sm_pInstance);
        EXPECT_EQ(nullptr, mwfw::StyleManager::sm_pInstance);
    }
}

// Home and back, scene by scene: the exit prompt in activities, the world and the mini
// games (where back is theirs), leaving the title from the main menu, nothing elsewhere
// and nothing while the scene or menu takes no input or the bubbles cover a change.
TEST(GameTitleTest, HomeAndBackFollowTheScene) {
    enum Expect { kNothing, kPrompt, kLeave };
    // The setup also decides whether a menu scene gets a class: kPlain registers none, the other
    // three do. kMenuClass does nothing beyond that, while kInputLocked and kBubbles each add the
    // condition that should swallow the press.
    enum Setup { kPlain, kInputLocked, kBubbles, kMenuClass };
    const struct {
        std::uint32_t scene;
        std::uint32_t button;
        Setup setup;
        Expect expect;
    } cases[] = {
        {game::SceneId::eFillInTheBlank, mw::BUTTON_HOME, kPlain, kPrompt},
        {game::SceneId::eParkSearch, mw::BUTTON_B, kPlain, kPrompt},
        {game::SceneId::eWorld, mw::BUTTON_HOME, kPlain, kPrompt},
        {game::SceneId::eFillInTheBlank, mw::BUTTON_HOME, kInputLocked, kNothing},
        {game::SceneId::eFillInTheBlank, mw::BUTTON_HOME, kBubbles, kNothing},
        {game::SceneId::eShellGame, mw::BUTTON_B, kPlain, kNothing},
        {game::SceneId::eFossilPairs, mw::BUTTON_B, kPlain, kNothing},
        {game::SceneId::eFireworks, mw::BUTTON_HOME, kPlain, kPrompt},
        {game::SceneId::eIntroVideo, mw::BUTTON_HOME, kPlain, kNothing},
        {game::SceneId::eTripEnd, mw::BUTTON_HOME, kPlain, kNothing},
        {game::SceneId::eActivityPicker, mw::BUTTON_HOME, kMenuClass, kNothing},
        {game::SceneId::eMainMenu, mw::BUTTON_B, kMenuClass, kNothing},
        {game::SceneId::eMainMenu, mw::BUTTON_HOME, kMenuClass, kLeave},
        {game::SceneId::eMainMenu, mw::BUTTON_HOME, kPlain, kLeave}, // no main menu class yet: its empty screen
        {game::SceneId::eMainMenu, mw::BUTTON_HOME, kInputLocked, kNothing},
        {game::SceneId::eMainMenu, mw::BUTTON_HOME, kBubbles, kNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + " button " + std::to_string(c.button) + " setup " +
                     std::to_string(c.setup));
        GameAppRig rig;
        rig.Enter();
        GameSceneManager& scenes = rig.Scenes();
        // The scene manager takes ownership on the next line. The raw pointer is kept to read the
        // prompt count and is good only while the manager holds this pop-up.
        CountingExitPopUp* popUp = new CountingExitPopUp();
        scenes.SetExitPopUp(std::unique_ptr<game::ExitPopUp>(popUp));
        // Stays null until the factory below runs, which happens when the scene is placed, and for
        // scenes that are no menus it remains null.
        StandInMenu* menu = nullptr;
        // Ids from eMainMenu upwards are treated as menus and those below as scenes, so the order
        // of the ids matters here.
        if (c.scene >= game::SceneId::eMainMenu && (c.setup != kPlain)) {
            scenes.RegisterMenu(c.scene, [&menu](const GameSceneManager::MenuFlags&) {
                menu = new StandInMenu();
                return game::MakeSceneMenu(menu);
            });
        } else if (c.scene < game::SceneId::eMainMenu && c.scene != game::SceneId::eIntroVideo) {
            // A probe stands in for the real scene, so only the title's handling of the button is
            // tested. The intro video is left out because the start-up has already registered its
            // class.
            scenes.RegisterScene(c.scene, [](bool) { return new testsupport::ProbeScene(nullptr, "Probe"); });
        }
        // Registration has to be finished by now, since placing the scene is what makes use of the
        // registered class.
        rig.Place(c.scene);
        ASSERT_EQ(c.scene, rig.SceneId());
        if (c.setup == kInputLocked) {
            // A lock belongs to the object that would take the press: the menu where one was made,
            // otherwise the current scene. Neither exists before Place.
            if (menu) menu->inputLocked = true;
            else scenes.GetScene()->LockInput();
        }
        // Started by hand, without a change of scene, so that the press arrives while the bubbles
        // cover the screen.
        if (c.setup == kBubbles) game::TileAnimScreenTransition::sm_pInstance->Play("FadeOut");
        // Forgets the clips started while entering and placing, so that a home sound found later
        // can only stem from this press.
        rig.ClearClips();

        rig.Tap(c.button);
        // About a second at the title's 33 ms period. That outlasts the 400 ms home sound, so a
        // leave has reached its request by then, and an unwanted reaction has had time to show.
        rig.Frames(30);
        const std::vector<std::string> clips = rig.StartedClips();
        const bool homeSound = std::find(clips.begin(), clips.end(), "h_TROM_HomeSfx_6.ogg") != clips.end();
        // An exact count, so that a single tap opening the prompt twice fails too.
        EXPECT_EQ(c.expect == kPrompt ? 1 : 0, popUp->prompts);
        EXPECT_EQ(c.expect == kLeave, CAppManager::Instance()->IsPopRequested());
        // The sound goes with the prompt as well as with leaving, and with the back button too: B
        // in eParkSearch prompts and is heard. Silence means that the press was ignored.
        EXPECT_EQ(c.expect != kNothing, homeSound);
        EXPECT_EQ(c.expect == kLeave, rig.app->GetTitle().IsQuitting());
    }
}

// The home sound is waited for before the device is asked to end the title.
TEST(GameTitleTest, HomeInTheMainMenuEndsTheTitleAfterItsSound) {
    GameAppRig rig;
    rig.Enter();
    ASSERT_TRUE(rig.RunToScene(game::SceneId::eMainMenu));
    // The walk to the main menu starts clips of its own, which must not enter the count at the
    // end.
    rig.ClearClips();
    rig.Tap(mw::BUTTON_HOME);
    // Measured on the rig's clock. The loop below gives up after 5000 ms, so a missing request
    // fails the next assertion instead of hanging.
    const std::uint32_t pressedAt = rig.Now();
    while (!CAppManager::Instance()->IsPopRequested() && rig.Now() - pressedAt < 5000) rig.Frame();
    ASSERT_TRUE(CAppManager::Instance()->IsPopRequested());
    // The placeholder's home sound lasts 400 ms.
    EXPECT_GE(rig.Now() - pressedAt, 400u);
    // The 200 ms above the sound's length leave room for the frames in which its end is noticed
    // and the request is made.
    EXPECT_LE(rig.Now() - pressedAt, 600u);
    // The main menu's own lines (its tour) may go on meanwhile.
    const std::vector<std::string> clips = rig.StartedClips();
    EXPECT_EQ(1, std::count(clips.begin(), clips.end(), "h_TROM_HomeSfx_6.ogg"));
}

TEST(GameTitleTest, SuspendPausesTheMusicAndSoundsUnlessTheExitPopUpIsOpen) {
    GameAppRig rig;
    rig.Enter();
    ASSERT_TRUE(rig.RunToScene(game::SceneId::eMainMenu));
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    mw::StreamingSound* music = sounds->GetBackgroundMusic();
    ASSERT_NE(nullptr, music);
    ASSERT_TRUE(music->IsPlaying());
    // Owned by the test and used twice, in a category of the game first and in the pop-up's later,
    // so it has to be stopped in between.
    mw::StreamingSound voice("PKVK0001", true);
    ASSERT_TRUE(sounds->Play(&voice, SoundCategory::eSpare2, false));
    ASSERT_TRUE(voice.IsPlaying());

    rig.app->Suspend();
    EXPECT_TRUE(music->IsPaused());
    EXPECT_TRUE(voice.IsPaused());
    rig.app->Resume();
    EXPECT_FALSE(music->IsPaused());
    EXPECT_FALSE(voice.IsPaused());

    // An open exit pop-up keeps what it paused (the music) paused, and its own
    // category playing.
    sounds->Stop(SoundCategory::eSpare2);
    CountingExitPopUp* popUp = new CountingExitPopUp();
    rig.Scenes().SetExitPopUp(std::unique_ptr<game::ExitPopUp>(popUp));
    rig.Scenes().RegisterScene(game::SceneId::eFillInTheBlank,
                               [](bool) { return new testsupport::ProbeScene(nullptr, "Probe"); });
    rig.Place(game::SceneId::eFillInTheBlank);
    // Opens the pop-up, which pauses the music before the suspend that is tested next.
    rig.Tap(mw::BUTTON_HOME);
    ASSERT_TRUE(rig.Scenes().IsExitPopUpOpen());
    // Fetched again because the change of scene may have replaced the music, leaving the earlier
    // pointer stale.
    music = sounds->GetBackgroundMusic();
    ASSERT_NE(nullptr, music);
    // Without this the last check would prove little: the music has to be paused by the pop-up
    // already, so that Resume has something it must leave alone.
    ASSERT_TRUE(music->IsPaused());
    ASSERT_TRUE(sounds->Play(&voice, SoundCategory::eSystem, false));
    rig.app->Suspend();
    EXPECT_FALSE(voice.IsPaused());
    rig.app->Resume();
    EXPECT_TRUE(music->IsPaused());
    // The voice is declared after the rig and so is destroyed before it; it is stopped while its
    // object still exists.
    sounds->Stop(SoundCategory::eSystem);
}

TEST(GameTitleTest, LevelDataIsResetWhenThePlayersGradeRose) {
    // 255 stands for no grade. A saved 255 gives way to a real grade, so 2 over 255 resets
    // although 2 is the smaller number, while 4 over 5 and 4 over 4 keep the levels.
    const struct {
        std::uint32_t player, saved;
        bool reset;
    } cases[] = {
        {255, 255, false}, {2, 255, true}, {4, 3, true}, {4, 5, false}, {4, 4, false},
        {255, 3, true}, // the comparison is unsigned: no grade counts as the highest
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reset, GameTitle::IsGradeReset(c.player, c.saved)) << c.player << " over " << c.saved;
    }
    // Through the start-up: a record saved in grade 3 starts again at grade 4's levels.
    GameAppRig rig(2, 3);
    // Level 7 in activity 0 serves as a marker: if it is still there after the start-up, the
    // levels were not reset.
    WriteSave(false, {}, [](game::GameSaveGame& save) { save.SetData_ActivityLevel(0, 7); });
    ASSERT_EQ(3u, ReadSave().grade);
    // Raised between writing the record and entering, so that the start-up meets a player in grade
    // 4 and a saved grade 3, the 4 over 3 case of the table.
    rig.profile->grade = 4;
    rig.Enter();
    EXPECT_EQ(4u, game::GameSaveGame::s_pSaveGame->GetData_Grade());
    // Only the loss of the marker is checked, so the starting levels of a grade can change without
    // touching this test.
    EXPECT_NE(7u, game::GameSaveGame::s_pSaveGame->GetData_ActivityLevel(0));
}

TEST(GameTitleTest, TitleStartRecordKeepsItsDefaultsWithoutAValidDescription) {
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    profile->titlePath = dir.MakeDir("Title");
    // The file can be read but has none of the keys the record takes, so all three fields have to
    // keep their defaults.
    dir.Write("Title/meta.inf", "ShortName=No package id\n");
    GameTitle::PackageRecord record = GameTitle::ReadPackageRecord();
    EXPECT_EQ(99u, record.productId);
    EXPECT_EQ("PartNumber", record.partNumber);
    EXPECT_EQ("PackageVersion", record.packageVersion);

    // Replaces the file at the same path; the second call must read it afresh, or it would return
    // the defaults again.
    dir.Write("Title/meta.inf", "PackageId=LP-X\nProductId=7\nPartNumber=PN\nPackageVersion=2.1\n");
    record = GameTitle::ReadPackageRecord();
    EXPECT_EQ(7u, record.productId);
    EXPECT_EQ("PN", record.partNumber);
    EXPECT_EQ("2.1", record.packageVersion);
}

// Nothing thrown while the application is made reaches the host: it gets an empty
// pointer and a debug line saying why.
TEST(GameTitleTest, MakingTheApplicationThrowsNothingAcrossTheModule) {
    testsupport::DebugCapture debug;
    // The return type is spelled out because a body that only throws would be deduced as void.
    EXPECT_FALSE(game::GameApp_pf::ShareWithHost([]() -> CAppInterface* { throw std::bad_alloc(); }));
    EXPECT_TRUE(debug.Contains("CreateApp: the application could not be made: std::bad_alloc")) << debug.Lines().size();
    // An int does not derive from std::exception and has no message, so only a catch-all handler
    // can stop it, and the debug line can give no more than an unknown exception.
    EXPECT_FALSE(game::GameApp_pf::ShareWithHost([]() -> CAppInterface* { throw 3; }));
    EXPECT_TRUE(debug.Contains("CreateApp: the application could not be made: an unknown exception"));

    // Declared before the application so that it is destroyed after it.
    testsupport::ProfileScope profile;
    const boost::shared_ptr<CAppInterface> app =
        game::GameApp_pf::ShareWithHost([]() -> CAppInterface* { return new game::GameApp(); });
    ASSERT_TRUE(app);
    // A count of 1 means that no second owner was kept, so the application ends when the host
    // drops its pointer.
    EXPECT_EQ(1, app.use_count());
    EXPECT_NE(nullptr, dynamic_cast<game::GameApp*>(app.get()));
}

} // namespace
} // namespace apptest
