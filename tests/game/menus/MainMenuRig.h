#ifndef TESTS_GAME_MENUS_MAINMENURIG_H
#define TESTS_GAME_MENUS_MAINMENURIG_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/BadgeManager.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneMenu.h"
#include "tests/game/menus/GameMenuKit.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"
#include "tests/support/TempDir.h"

namespace mainmenutest {

// The art of the title's menus on a 480 x 272 screen. Every background fills the screen
// in a colour of its own ("Idle"; the main menu's "Mod" and the badge book's "WithStar"
// in others). Buttons are 100 x 60 (the back button 40 x 40 at the top-left corner),
// anchored at their centre, each look in a colour of its own, hit on the whole picture.
// - "M1_Background": "Activity" (120, 80), "Story" (360, 80), "MicroMod" (120, 200),
//   "Badge" (360, 200); "M1_AmbientBubbles" a 20 x 20 square whose "Origin" puts it at
//   (10, 10)..(30, 30) when anchored at the centre.
const std::uint32_t kM1Idle = 0x204060FFu;
const std::uint32_t kM1Mod = 0x608020FFu;
const std::uint32_t kBubbles = 0xE0E0E0FFu;

struct Point {
    std::int16_t x, y;
};
const Point kActivityPoint = {120, 80};
const Point kStoryPoint = {360, 80};
const Point kMicroModPoint = {120, 200};
const Point kBadgePoint = {360, 200};
const Point kBeside = {240, 136}; // on the background, beside every button
// The back button of the other menus: "Origin" at its top-left corner, placed at (0, 0).
const std::uint32_t kBackColour = 0x55000000u;
const Point kBackPoint = {30, 30};
// - "M2_Background": "A1" (100, 200), "A2" (240, 200), "A3" (380, 200).
const std::uint32_t kM2Idle = 0x305070FFu;
const Point kA1Point = {100, 200};
const Point kA2Point = {240, 200};
const Point kA3Point = {380, 200};

// Every voice line lasts this long; the device's sounds 200 ms.
const std::uint32_t kLineMs = 500;
// - "M3_Background": "Badge1" .. "Badge5" across the middle, "Tally" at the top, page
//   turn and previous page at the bottom corners. "M3_Badge" is 60 x 60 anchored at its
//   centre with "Hotspot0" its inner 40 x 40; frame b of "Achieved" and "Unachieved" in a
//   colour per badge. "M3_BadgeTally" is 40 x 20, frame n of "Tally" coloured as badge n
//   achieved.
const std::uint32_t kM3Idle = 0x406050FFu;
const std::uint32_t kM3Star = 0x90A030FFu;
const Point kSlotPoints[5] = {{80, 120}, {160, 120}, {240, 120}, {320, 120}, {400, 120}};
const Point kTallyPoint = {240, 30};
const Point kPageTurnPoint = {420, 230};
const Point kPreviousPoint = {60, 230};
std::uint32_t BadgeColour(int badge, bool achieved);
// - "M4_Background": "Mod1" .. "Mod5" across the middle, the switch's "MenuCross" (yes)
//   and "MenuCheck" (no) below. "M4_Mod" is 60 x 60, frame i of "Downloaded" and "Locked"
//   coloured as badge i achieved or not; "M4_CheckCross" 40 x 40, a colour per look.
const std::uint32_t kM4Idle = 0x507040FFu;
const Point kModPoints[5] = {{80, 110}, {160, 110}, {240, 110}, {320, 110}, {400, 110}};
const Point kYesPoint = {360, 200};
const Point kNoPoint = {420, 200};
const char* const kSwitchLooks[4] = {"LitY", "UnlitY", "LitX", "UnlitX"};
std::uint32_t SwitchColour(const std::string& look);

// The colour of a button's look (0 "Active" .. 5 "Prompt").
std::uint32_t LookColour(std::uint32_t base, int look);

struct RigOptions {
    // Downloaded packs by key ("000001" .. "000005").
    std::vector<std::string> packs;
    // Badges held at the start (the record and the badge table agree).
    std::vector<std::uint32_t> badges;
    bool tourDone = false;
    bool modContentEnabled = false;
    std::string locale = "en-US";
};

// The clips started, in order, without the scene change's bubble sound.
std::vector<std::string> MenuClips(const testsupport::SceneKit& kit);

// The game's scene stack headless as the title builds it for its menus: the title's
// sound manager, the save game, the badge table, the debug settings, the downloaded
// packs, the bubble transition and the game's scene manager with the menus of this
// folder registered at their ids, the play-again menu at 32 and probe scenes for the
// others (21, 22, 23, 34, 35).
class MenuRig {
public:
    explicit MenuRig(const RigOptions& options = RigOptions());
    ~MenuRig();
    MenuRig(const MenuRig&) = delete;
    MenuRig& operator=(const MenuRig&) = delete;

    // The scene of the id made current as the title starts it, after its first frame.
    void Start(std::uint32_t id);
    // Pumps until no change is under way.
    bool Settle(int maxFrames = 300);
    std::uint32_t SceneId() { return manager->GetSceneId(); }
    game::GameSaveGameData& Record() { return game::GameSaveGame::s_pSaveGame->GetData(); }
    // The current menu as its class, or null when the current scene is another.
    template <class M>
    M* Menu() const {
        game::SceneMenu* menu = manager->GetCurrentMenu();
        game::SceneMenuOf<M>* of = dynamic_cast<game::SceneMenuOf<M>*>(menu);
        return of ? of->GetMenu() : nullptr;
    }
    // The achievement codes the activity log received, in order.
    std::vector<std::uint32_t> Achievements() const;
    // Whether a clip plays in the category.
    static bool CategoryPlaying(std::uint32_t category);

    // When set, the main menu is built with these flags in place of the manager's.
    std::function<game::GameSceneManager::MenuFlags(const game::GameSceneManager::MenuFlags&)> mainMenuFlags;

    testsupport::SceneLog log; // outlives the kit, which deletes the last scene
    std::unique_ptr<testsupport::SceneKit> kit;
    gamemenutest::RecordingGameSceneManager* manager = nullptr;
    testsupport::ProbeScene* probe = nullptr;

private:
    void WriteArt();
    void WriteSounds();

    testsupport::TempDir m_packs;
    std::unique_ptr<game::GameSaveGame> m_save;
    mwfw::BadgeManager::Badge m_badges[25];
};

} // namespace mainmenutest

#endif
