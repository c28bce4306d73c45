/*
 * Builds a complete headless menu setup for tests and takes it down again. The constructor writes
 * made-up art and clips through the kit, seeds settings, content packs, save record and badges,
 * then registers the real menus beside probe scenes and hands the scene manager to the kit.
 * Pictures are plain colours worked out from a button, badge or switch and its state, so one pixel
 * shows what is on screen. Tests then drive the rig by starting a scene, pumping frames until a
 * change settles, and reading back clips, log lines and earned achievements. The destructor relies
 * on the singletons staying alive until the kit is gone.
 */
#include "tests/game/menus/MainMenuRig.h"

#include <cstdio>
#include <map>

#include "engine/core/Settings.h"
#include "engine/files/DownloadManager.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "framework/log/Logger.h"
#include "game/app/GameSoundManager.h"
#include "game/menus/ActivityPicker.h"
#include "game/menus/BadgeMenu.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MicroModMenu.h"
#include "game/menus/PlayAgain.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "platform/DeviceProfile.h"
#include "platform/app/CAppManager.h"
#include "tests/support/OggWriter.h"
#include "tests/support/PackFolder.h"
#include "tests/support/TileAnimWriter.h"
#include "tests/support/WavWriter.h"

namespace mainmenutest {

using game::GameSceneManager;
using testsupport::TileAnimImage;
using testsupport::TileAnimSpec;

namespace {

// One encoding per length for the whole run: the rig writes about a hundred clips.
const std::vector<unsigned char>& OggOf(std::uint32_t ms) {
    // References into a std::map stay valid when other keys are added, so a caller may keep the
    // returned bytes while further lengths are encoded.
    static std::map<std::uint32_t, std::vector<unsigned char>> cache;
    std::vector<unsigned char>& bytes = cache[ms];
    // An empty entry means this length has not been encoded yet. The multiplication comes before
    // the division to keep short lengths exact: 200 ms gives 200 * 22050 / 1000 = 4410 samples.
    if (bytes.empty())
        bytes = testsupport::MakeOggVorbis(testsupport::SineWave(std::size_t(ms) * 22050 / 1000, 1, 22050, 440.0), 1,
                                           22050);
    return bytes;
}

// The position in this list is the look number given to LookColour, so reordering it changes the
// colour of every button state.
const char* const kLooks[] = {"Active", "Inactive", "Select", "Trigger", "Activate", "Prompt"};

// Gives all six looks the same size, origin and hotspot, so only the colour tells them apart. A
// centred 100 x 60 button has its origin at (50, 30); with centred false the origin is (0, 0), and
// the button's position is its top left corner.
TileAnimSpec ButtonSpec(std::uint32_t base, std::int16_t w, std::int16_t h, bool centred = true) {
    const std::int16_t cx = centred ? std::int16_t(w / 2) : std::int16_t(0);
    const std::int16_t cy = centred ? std::int16_t(h / 2) : std::int16_t(0);
    TileAnimSpec spec;
    for (int look = 0; look < 6; ++look) {
        spec.Sequence(kLooks[look])
            .Frame(TileAnimImage::Solid(w, h, LookColour(base, look)))
            .PointOnAllFrames("Origin", {cx, cy})
            .RectOnAllFrames("Hotspot0", {0, 0, w, h})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, w, h});
    }
    return spec;
}

} // namespace

// Keeps red and green from the base, puts the look into blue and makes alpha full. Base 0x11000000
// with look 2 gives 40 * 2 + 20 = 100, so 0x110064FF. Look 5 gives 220; a look of 6 would give 260
// and spill into green.
std::uint32_t LookColour(std::uint32_t base, int look) {
    return (base & 0xFFFF0000u) | (std::uint32_t(40 * look + 20) << 8) | 0xFFu;
}

// Red tells achieved from not, green carries the number. Badge 3 gives 3 * 8 + 10 = 34, so
// 0xC02280FF when achieved and 0x302280FF when not. Numbers up to 30 fit into the green byte; 31
// would give 258 and run into red.
std::uint32_t BadgeColour(int badge, bool achieved) {
    return (achieved ? 0xC0000000u : 0x30000000u) | (std::uint32_t(badge * 8 + 10) << 16) | 0x8000u | 0xFFu;
}

// The position in kSwitchLooks sets the blue byte: position 1 gives 40 + 30 = 70, so 0x10F046FF.
// An unknown name gives 0, which no listed look can produce because their alpha is full.
std::uint32_t SwitchColour(const std::string& look) {
    for (int i = 0; i < 4; ++i)
        if (look == kSwitchLooks[i]) return 0x10F00000u | (std::uint32_t(40 * i + 30) << 8) | 0xFFu;
    return 0;
}

// Leaves out the transition's own sound, so expected lists stay the same whether or not a scene
// change ran in between. The order of starting is kept.
std::vector<std::string> MenuClips(const testsupport::SceneKit& kit) {
    std::vector<std::string> names;
    for (const std::string& name : kit.StartedClips())
        if (name != GameSceneManager::kBubbleSound) names.push_back(name);
    return names;
}

MenuRig::MenuRig(const RigOptions& options) {
    game::GameSoundManager::Create();
    kit.reset(new testsupport::SceneKit());
    testsupport::SceneKit* k = kit.get();
    // Captures the bare kit pointer rather than going through the member, which is already null
    // while kit.reset() is deleting the kit and its last scene.
    log.frame = [k] { return k->Frame(); };
    platform::Profile().locale = options.locale;
    WriteArt();
    WriteSounds();
    mw::Settings* settings = mw::Settings::s_pSettings;
    settings->RegisterBool("Award All Badges", false, "1.Global");
    settings->RegisterBool("Erase Save Game", false, "2.Debug");
    settings->RegisterS32("Skip to Game Flow", -1, -1, game::GameFlowStep::eDigTally, 1, "1.Global");
    settings->RegisterU32("Activity Game Level", 1, 1, 3, 1, "1.Global");

    // Each pack gets a folder of its own below m_packs, and its path is in the profile before the
    // download manager is created.
    for (const std::string& key : options.packs) {
        testsupport::PackFolder pack = testsupport::PackFolder::WithKey(m_packs.Path(), "pack" + key, key);
        platform::Profile().contentPacks.push_back(pack.Path());
    }
    mw::DownloadManager::Create();

    mwfw::Logger::Create();
    game::GameSaveGame::s_pSaveGame = new game::GameSaveGame();
    game::GameSaveGame::s_pSaveGame->ReadAllData();
    // Set after ReadAllData so that the options win over whatever was read.
    Record().MainMenuTourDone = options.tourDone ? 1 : 0;
    Record().ModContentEnabled = options.modContentEnabled ? 1 : 0;
    for (std::uint32_t i = 0; i < 25; ++i) m_badges[i] = mwfw::BadgeManager::Badge{i, i + 1, 0};
    // An award goes both into the table for the badge manager and into the save game, so that the
    // two agree. The number indexes the table unchecked and must be 0 to 24.
    for (std::uint32_t badge : options.badges) {
        m_badges[badge].m_bAwarded = 1;
        game::GameSaveGame::s_pSaveGame->SetData_Badge(static_cast<int>(badge), true);
    }
    mwfw::BadgeManager::Create();
    mwfw::BadgeManager::sm_pInstance->SetBadges(m_badges, 25);

    game::TileAnimScreenTransition::Create();
    mw::WindowManager::sm_pInstance->OpenWindow(game::TileAnimScreenTransition::sm_pInstance, true);

    // Ownership moves to the kit at the end of the constructor; manager stays behind as a
    // non-owning pointer for the registrations and the tests.
    std::unique_ptr<gamemenutest::RecordingGameSceneManager> owned(new gamemenutest::RecordingGameSceneManager());
    manager = owned.get();
    manager->frame = [k] { return k->Frame(); };
    for (std::uint32_t id : {game::SceneId::eShellGame, game::SceneId::eFireworks, game::SceneId::eFossilPairs,
                             game::SceneId::eLevelSelect, game::SceneId::eThemeSelect}) {
        // Every probe scene built replaces the pointer, so probe refers to the latest one, whose
        // log name is "S" and its scene id.
        manager->RegisterScene(id, [this, id](bool) -> mw::Scene* {
            return probe = new testsupport::ProbeScene(&log, "S" + std::to_string(id));
        });
    }
    // mainMenuFlags is looked up each time the menu is built, so a test can set it after
    // constructing the rig and change the flags for the next main menu only.
    manager->RegisterMenu(game::SceneId::eMainMenu, [this](const GameSceneManager::MenuFlags& flags) {
        return game::MainMenu::CreateSceneMenu(mainMenuFlags ? mainMenuFlags(flags) : flags);
    });
    manager->RegisterMenu(game::SceneId::eActivityPicker, &game::ActivityPicker::CreateSceneMenu);
    manager->RegisterMenu(game::SceneId::eBadgeBook, &game::BadgeMenu::CreateSceneMenu);
    manager->RegisterMenu(game::SceneId::eExtras, &game::MicroModMenu::CreateSceneMenu);
    manager->RegisterMenu(game::SceneId::ePlayAgain, &game::PlayAgain::CreateSceneMenu);
    kit->UseSceneManager(std::move(owned));
}

MenuRig::~MenuRig() {
    if (game::TileAnimScreenTransition::sm_pInstance)
        mw::WindowManager::sm_pInstance->CloseWindow(game::TileAnimScreenTransition::sm_pInstance);
    game::TileAnimScreenTransition::Destroy();
    // The kit holds the scene manager and with it the current menu, so it goes while the save
    // game, badges, logger and download manager still exist.
    kit.reset();
    game::GameSaveGame::Destroy();
    mwfw::BadgeManager::Destroy();
    mwfw::Logger::Destroy();
    mw::DownloadManager::Destroy();
    CAppManager::Destroy();
}

// Runs the first frame but clears neither clips nor log, so a test also sees what the scene did on
// starting.
void MenuRig::Start(std::uint32_t id) {
    kit->Start(id);
    kit->Pump();
}

bool MenuRig::Settle(int maxFrames) {
    return kit->PumpUntil([this] { return !manager->IsChangePending(); }, maxFrames);
}

// Without a sound manager the answer is false rather than a null access.
bool MenuRig::CategoryPlaying(std::uint32_t category) {
    return mw::SoundManager::sm_pInstance && mw::SoundManager::sm_pInstance->IsPlaying(category);
}

std::vector<std::uint32_t> MenuRig::Achievements() const {
    const platform::DeviceProfile& profile = platform::Profile();
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(
        profile.dataRoot + "/" + std::to_string(profile.playerId) + "/" + profile.packageId + "/ActivityLog.txt");
    const std::string text(bytes.begin(), bytes.end());
    const std::string kind = "AchievementEarned\t";
    std::vector<std::uint32_t> codes;
    // Collects codes in file order, repeats included. std::stoul stops at the first character that
    // is not a digit, so "AchievementEarned", a tab and "12" at a line's end yields 12; it throws
    // if no number follows the tab. An empty text gives an empty list.
    for (std::size_t at = text.find(kind); at != std::string::npos; at = text.find(kind, at + 1))
        codes.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(at + kind.size()))));
    return codes;
}

// The full-screen backgrounds have their origin at (240, 136), half of 480 x 272, so when one is
// centred on the screen its named points are screen coordinates that tests can tap.
void MenuRig::WriteArt() {
    gamemenutest::WriteTwoButtonArt(*kit);
    // The bubble transition and the reward pop-up, small.
    TileAnimSpec bubble;
    for (const char* name : {"FadeOut", "FadeIn"}) {
        testsupport::TileAnimSequenceSpec& seq = bubble.Sequence(name);
        for (int f = 0; f < 3; ++f) seq.Frame(TileAnimImage::Solid(40, 40, 0xFF00FFFFu));
        seq.PointOnAllFrames("Origin", {20, 20});
    }
    kit->WriteAnim("BubbleTransition", bubble);
    TileAnimSpec reward;
    reward.Sequence("Badge").Frame(TileAnimImage::Solid(8, 8, 0x406080FFu)).PointOnAllFrames("Origin", {8, 8});
    kit->WriteAnim("RewardPopUp", reward);
    TileAnimSpec names;
    names.Sequence("Achieved").Frame(TileAnimImage::Solid(8, 8, 0x808080FFu)).PointOnAllFrames("Origin", {0, 0});
    kit->WriteAnim("RewardPopUpText", names);
    kit->WriteAnim("LevelUpText", names);

    TileAnimSpec m1;
    // Both looks carry the same points and differ only in colour, so a background pixel shows
    // which one was chosen.
    const std::pair<const char*, std::uint32_t> looks[] = {{"Idle", kM1Idle}, {"Mod", kM1Mod}};
    for (const auto& look : looks) {
        m1.Sequence(look.first)
            .Frame(TileAnimImage::Solid(480, 272, look.second))
            .PointOnAllFrames("Origin", {240, 136})
            .PointOnAllFrames("Activity", {kActivityPoint.x, kActivityPoint.y})
            .PointOnAllFrames("Story", {kStoryPoint.x, kStoryPoint.y})
            .PointOnAllFrames("MicroMod", {kMicroModPoint.x, kMicroModPoint.y})
            .PointOnAllFrames("Badge", {kBadgePoint.x, kBadgePoint.y})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    }
    kit->WriteAnim("M1_Background", m1);
    // Each button has a red byte of its own and LookColour adds the look in blue, so one pixel
    // names both button and state.
    kit->WriteAnim("M1_ActivityButton", ButtonSpec(0x11000000u, 100, 60));
    kit->WriteAnim("M1_StoryButton", ButtonSpec(0x22000000u, 100, 60));
    kit->WriteAnim("M1_MicroModButton", ButtonSpec(0x33000000u, 100, 60));
    kit->WriteAnim("M1_BadgeButton", ButtonSpec(0x44000000u, 100, 60));
    TileAnimSpec bubbles;
    testsupport::TileAnimSequenceSpec& idle = bubbles.Sequence("Idle");
    for (int f = 0; f < 3; ++f) idle.Frame(TileAnimImage::Solid(20, 20, kBubbles));
    // The origin lies outside the 20 x 20 picture: drawn at (240, 136), it covers x 10 to 30 and y
    // 10 to 30, clear of the screen's centre.
    idle.PointOnAllFrames("Origin", {230, 126});
    kit->WriteAnim("M1_AmbientBubbles", bubbles);
    kit->WriteAnim("BackButton", ButtonSpec(kBackColour, 40, 40, false));

    TileAnimSpec m2;
    m2.Sequence("Idle")
        .Frame(TileAnimImage::Solid(480, 272, kM2Idle))
        .PointOnAllFrames("Origin", {240, 136})
        .PointOnAllFrames("A1", {kA1Point.x, kA1Point.y})
        .PointOnAllFrames("A2", {kA2Point.x, kA2Point.y})
        .PointOnAllFrames("A3", {kA3Point.x, kA3Point.y})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    kit->WriteAnim("M2_Background", m2);
    kit->WriteAnim("M2_A1Button", ButtonSpec(0x66000000u, 100, 60));
    kit->WriteAnim("M2_A2Button", ButtonSpec(0x77000000u, 100, 60));
    kit->WriteAnim("M2_A3Button", ButtonSpec(0x88000000u, 100, 60));

    TileAnimSpec m3;
    const std::pair<const char*, std::uint32_t> m3Looks[] = {{"Idle", kM3Idle}, {"WithStar", kM3Star}};
    for (const auto& look : m3Looks) {
        testsupport::TileAnimSequenceSpec& seq = m3.Sequence(look.first);
        seq.Frame(TileAnimImage::Solid(480, 272, look.second)).PointOnAllFrames("Origin", {240, 136});
        for (int i = 0; i < 5; ++i)
            seq.PointOnAllFrames("Badge" + std::to_string(i + 1), {kSlotPoints[i].x, kSlotPoints[i].y});
        seq.PointOnAllFrames("Tally", {kTallyPoint.x, kTallyPoint.y})
            .PointOnAllFrames("PageTurn", {kPageTurnPoint.x, kPageTurnPoint.y})
            .PointOnAllFrames("Previous", {kPreviousPoint.x, kPreviousPoint.y})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    }
    kit->WriteAnim("M3_Background", m3);
    TileAnimSpec badge;
    for (bool achieved : {true, false}) {
        testsupport::TileAnimSequenceSpec& seq = badge.Sequence(achieved ? "Achieved" : "Unachieved");
        // The frame number is the badge number, so the 25 frames must match the 25 badges set up
        // in the constructor. The hotspot starts 10 pixels in from the left and top, so a tap on
        // that edge of the picture misses.
        for (int b = 0; b < 25; ++b) seq.Frame(TileAnimImage::Solid(60, 60, BadgeColour(b, achieved)));
        seq.PointOnAllFrames("Origin", {30, 30})
            .RectOnAllFrames("Hotspot0", {10, 10, 50, 50})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 60, 60});
    }
    kit->WriteAnim("M3_Badge", badge);
    TileAnimSpec tally;
    testsupport::TileAnimSequenceSpec& count = tally.Sequence("Tally");
    // Runs to 25 inclusive, since the count can be anything from no badges to all: 26 frames,
    // frame n in the colour of achieved badge n.
    for (int n = 0; n <= 25; ++n) count.Frame(TileAnimImage::Solid(40, 20, BadgeColour(n, true)));
    count.PointOnAllFrames("Origin", {20, 10}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 40, 20});
    kit->WriteAnim("M3_BadgeTally", tally);
    kit->WriteAnim("M3_PageTurn", ButtonSpec(0x99000000u, 60, 40));
    kit->WriteAnim("M3_Previous", ButtonSpec(0xAA000000u, 60, 40));

    TileAnimSpec m4;
    testsupport::TileAnimSequenceSpec& m4Idle = m4.Sequence("Idle");
    m4Idle.Frame(TileAnimImage::Solid(480, 272, kM4Idle)).PointOnAllFrames("Origin", {240, 136});
    for (int i = 0; i < 5; ++i)
        m4Idle.PointOnAllFrames("Mod" + std::to_string(i + 1), {kModPoints[i].x, kModPoints[i].y});
    m4Idle.PointOnAllFrames("MenuCross", {kYesPoint.x, kYesPoint.y})
        .PointOnAllFrames("MenuCheck", {kNoPoint.x, kNoPoint.y})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    kit->WriteAnim("M4_Background", m4);
    TileAnimSpec mod;
    for (bool downloaded : {true, false}) {
        testsupport::TileAnimSequenceSpec& seq = mod.Sequence(downloaded ? "Downloaded" : "Locked");
        // One frame per mod, borrowing the badge colours: a downloaded mod looks like an achieved
        // badge of the same number.
        for (int i = 0; i < 5; ++i) seq.Frame(TileAnimImage::Solid(60, 60, BadgeColour(i, downloaded)));
        seq.PointOnAllFrames("Origin", {30, 30}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 60, 60});
    }
    kit->WriteAnim("M4_Mod", mod);
    TileAnimSpec check;
    for (const char* look : kSwitchLooks) {
        testsupport::TileAnimSequenceSpec& seq = check.Sequence(look);
        // Both frames have the same colour, so a pixel check does not depend on which one is
        // showing.
        seq.Frame(TileAnimImage::Solid(40, 40, SwitchColour(look))).Frame(TileAnimImage::Solid(40, 40, SwitchColour(look)));
        seq.PointOnAllFrames("Origin", {20, 20}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 40, 40});
    }
    kit->WriteAnim("M4_CheckCross", check);
}

void MenuRig::WriteSounds() {
    for (const char* shared : {"h_TROM_MenuSelectSfx_6", "h_TROM_BackSfx_6", "h_TROM_DefaultClickSfx_6",
                               "h_TROM_HintButtonSfx_6", "h_TROM_HomeSfx_6", "h_TROM_AchievementNtfctnSfx_6",
                               "h_TROM_PromptSfx_6"})
        kit->Write(std::string("../Shared/") + shared + ".ogg", OggOf(200));
    kit->Write("Audio/SFX/SFX_BubbleTransition.ogg", OggOf(200));
    // Writes PKNA0001 to PKNA0091, padded to four digits. All dialogue lines last kLineMs and so
    // share a single encoding.
    for (int n = 1; n <= 91; ++n) {
        char code[16];
        std::snprintf(code, sizeof code, "PKNA%04d", n);
        kit->Write(std::string("Audio/Dialogue/") + code + ".ogg", OggOf(kLineMs));
    }
    // Lines the loop cannot produce, either for their letter suffix or for a number above 91.
    for (const char* extra : {"PKNA0007b", "PKNA0107", "PKNA0400", "PKNA0401", "PKNA0203"})
        kit->Write(std::string("Audio/Dialogue/") + extra + ".ogg", OggOf(kLineMs));
}

} // namespace mainmenutest
