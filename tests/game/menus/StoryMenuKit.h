#ifndef TESTS_GAME_MENUS_STORYMENUKIT_H
#define TESTS_GAME_MENUS_STORYMENUKIT_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/core/Settings.h"
#include "framework/log/BadgeManager.h"
#include "framework/log/Logger.h"
#include "game/app/GameScenes.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/menus/GameMenuKit.h"

namespace storymenutest {

// The art of the story menus on a 480 x 272 screen, every picture a colour of its own:
// - "M7_Background": the whole screen; theme points "A1" (90, 80), "A2" (240, 80), "A3"
//   (390, 80); level points "A1_Levels" (110, 215), "A2_Levels" (240, 215), "A3_Levels"
//   (370, 215). Its "IdleDark", drawn from the top-left corner, covers y 0..160.
// - "M6_Background": the whole screen; "A1" (240, 70), "A2" (240, 140), "A3" (240, 210).
// - theme buttons "M7_A<n>Button": 60 x 40, level buttons "M6_A<n>Button": 60 x 30
//   (with a 3-frame "SlideOn"), "BackButton": 40 x 40 in the top-left corner. All are
//   anchored at their centre (the back button at its corner) and hit on their whole picture.
const std::uint32_t kThemeBackground = 0x204060FFu;
const std::uint32_t kLevelBackground = 0x602040FFu;
const std::uint32_t kDark = 0x101010FFu;
const char* const kButtonLooks[] = {"Active", "Inactive", "Select", "Trigger", "Activate", "Prompt", "SlideOn"};
const int kLookCount = 7;

// Art kind 0: theme button art n, 1: level button art n, 2: the back button.
inline std::uint32_t ButtonRgba(int kind, int n, int look) {
    return (std::uint32_t(0x30 + 0x50 * kind) << 24) | (std::uint32_t(0x40 + 0x30 * n) << 16) |
           (std::uint32_t(0x10 + 0x20 * look) << 8) | 0xFFu;
}

inline int LookIndex(const std::string& look) {
    for (int i = 0; i < kLookCount; ++i)
        if (look == kButtonLooks[i]) return i;
    return -1;
}

inline testsupport::TileAnimSpec ButtonSpec(int kind, int n, int w, int h, bool centred) {
    testsupport::TileAnimSpec spec;
    for (int look = 0; look < kLookCount; ++look) {
        const int frames = look >= 4 ? 3 : 1;
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(kButtonLooks[look]);
        for (int f = 0; f < frames; ++f) seq.Frame(testsupport::TileAnimImage::Solid(w, h, ButtonRgba(kind, n, look)));
        const std::int16_t x = centred ? std::int16_t(w / 2) : std::int16_t(0);
        const std::int16_t y = centred ? std::int16_t(h / 2) : std::int16_t(0);
        const testsupport::TileAnimRect whole{0, 0, std::int16_t(w), std::int16_t(h)};
        seq.PointOnAllFrames("Origin", {x, y}).RectOnAllFrames("Hotspot0", whole).RectOnAllFrames(testsupport::kBoundsSeries, whole);
    }
    return spec;
}

inline void WriteStoryMenuArt(testsupport::SceneKit& kit) {
    testsupport::TileAnimSpec themes;
    themes.Sequence("Idle")
        .Frame(testsupport::TileAnimImage::Solid(480, 272, kThemeBackground))
        .PointOnAllFrames("Origin", {240, 136})
        .PointOnAllFrames("A1", {90, 80})
        .PointOnAllFrames("A2", {240, 80})
        .PointOnAllFrames("A3", {390, 80})
        .PointOnAllFrames("A1_Levels", {110, 215})
        .PointOnAllFrames("A2_Levels", {240, 215})
        .PointOnAllFrames("A3_Levels", {370, 215})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    themes.Sequence("IdleDark")
        .Frame(testsupport::TileAnimImage::Solid(480, 160, kDark))
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 160});
    kit.WriteAnim("M7_Background", themes);

    testsupport::TileAnimSpec levels;
    levels.Sequence("Idle")
        .Frame(testsupport::TileAnimImage::Solid(480, 272, kLevelBackground))
        .PointOnAllFrames("Origin", {240, 136})
        .PointOnAllFrames("A1", {240, 70})
        .PointOnAllFrames("A2", {240, 140})
        .PointOnAllFrames("A3", {240, 210})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    kit.WriteAnim("M6_Background", levels);

    testsupport::TileAnimSpec bubbles;
    bubbles.Sequence("Idle").Frame(testsupport::TileAnimImage::Solid(2, 2, 0)).Frame(
        testsupport::TileAnimImage::Solid(2, 2, 0));
    kit.WriteAnim("M1_AmbientBubbles", bubbles);

    for (int n = 1; n <= 3; ++n) {
        kit.WriteAnim("M7_A" + std::to_string(n) + "Button", ButtonSpec(0, n, 60, 40, true));
        kit.WriteAnim("M6_A" + std::to_string(n) + "Button", ButtonSpec(1, n, 60, 30, true));
    }
    kit.WriteAnim("BackButton", ButtonSpec(2, 0, 40, 40, false));
}

// Every line and sound the two menus play, short enough for quick tests.
inline void WriteStoryMenuSounds(testsupport::SceneKit& kit) {
    for (const char* shared : {"h_TROM_HomeSfx_6", "h_TROM_HintButtonSfx_6"})
        kit.WriteOgg(std::string("../Shared/") + shared, 100);
    kit.WriteOgg("Audio/SFX/SFX_Fanfare", 200);
    for (const char* line : {"PKNA0009", "PKNA0012", "PKNA0015", "PKNA0016", "PKNA0016b", "PKNA0016c", "PKNA0017",
                             "PKNA0099", "PKNA0100", "PKNA0101", "PKNA0102", "PKNA0103", "PKNA0104", "PKNA0108",
                             "PKNA0109", "PKNA0110", "PKNA0111", "PKNA0112", "PKNA0113"})
        kit.WriteOgg(std::string("Audio/Dialogue/") + line, 300);
}

// The save record, badge table and activity log the story menus read and write; made
// after the rig's kit (the player folder) and gone after it (the scene's last save).
class StoryServices {
public:
    ~StoryServices() {
        game::GameSaveGame::Destroy();
        mwfw::BadgeManager::Destroy();
        mwfw::Logger::Destroy();
    }
    void Create() {
        mwfw::Logger::Create();
        game::GameSaveGame::Create();
        game::GameSaveGame::s_pSaveGame->ReadAllData();
        for (std::uint32_t i = 0; i < 25; ++i) badges[i] = mwfw::BadgeManager::Badge{i, i + 1, 0};
        mwfw::BadgeManager::Create();
        mwfw::BadgeManager::sm_pInstance->SetBadges(badges, 25);
        mw::Settings::s_pSettings->RegisterBool("Unlock All Games", false, "1.Global");
    }
    game::GameSaveGameData& Data() { return game::GameSaveGame::s_pSaveGame->GetData(); }

    mwfw::BadgeManager::Badge badges[25];
};

// The scenes the story can start at (13 to 28) that the title gives a class, as probes
// logging to the rig's log.
inline void RegisterStoryProbes(gamemenutest::GameMenuRig& rig) {
    const std::vector<std::uint32_t> classless = game::ScenesWithoutClass();
    for (std::uint32_t id = game::SceneId::eParkSearch; id <= game::SceneId::eTally; ++id) {
        // The rig's own probes, and the scenes the title leaves without a class.
        if (id == game::SceneId::eFillInTheBlank || id == game::SceneId::eFireworks || id == game::SceneId::eWorld ||
            std::find(classless.begin(), classless.end(), id) != classless.end())
            continue;
        rig.manager->RegisterScene(id, [&rig, id](bool) -> mw::Scene* {
            return new testsupport::ProbeScene(&rig.log, "S" + std::to_string(id));
        });
    }
}

inline std::uint32_t Hash(const char* name) { return mw::HashString(name); }

} // namespace storymenutest

#endif
