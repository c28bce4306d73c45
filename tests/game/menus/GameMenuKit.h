#ifndef TESTS_GAME_MENUS_GAMEMENUKIT_H
#define TESTS_GAME_MENUS_GAMEMENUKIT_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "engine/screen/Window.h"
#include "engine/screen/WindowManager.h"
#include "framework/ui/Menu.h"
#include "game/app/GameScenes.h"
#include "game/app/GameSoundManager.h"
#include "game/menus/GameExitPopUp.h"
#include "game/menus/PlayAgain.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/scenes/SceneMenu.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "platform/app/CAppManager.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"
#include "tests/support/TileAnimWriter.h"

namespace gamemenutest {

// The art of the two-button screens, on a 480 x 272 screen:
// - "ExitPopUp": a 300 x 160 panel anchored at its centre, so it covers x 90..390 and
//   y 56..216; its point "YesButton" is at (170, 166), "NoButton" at (310, 166) and
//   "Text" at (240, 96) on the screen.
// - "M5_Background": the whole screen, "YesButton" at (160, 200), "NoButton" at (320, 200).
// - "YesButton" and "NoButton": 60 x 30 buttons anchored at their centre, every look in a
//   colour of its own, hit on their whole picture.
// - "ExitPopUpText": 100 x 20, "Main" and "Exit" in two colours, anchored at its centre.
const std::uint32_t kPanel = 0x203040FFu;
const std::uint32_t kMenuBackground = 0x402010FFu;
const std::uint32_t kMainText = 0x3050F0FFu;
const std::uint32_t kExitText = 0xF0E030FFu;
const char* const kLooks[] = {"Active", "Inactive", "Select", "Trigger", "Activate", "Prompt"};

inline std::uint32_t LookRgba(bool yes, int look) {
    return (yes ? 0x10A00000u : 0xA0100000u) | (std::uint32_t(40 * look + 20) << 8) | 0xFFu;
}

inline testsupport::Rgba ToRgba(std::uint32_t c) {
    return testsupport::Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
}

inline testsupport::TileAnimSpec TwoButtonSpec(bool yes) {
    testsupport::TileAnimSpec spec;
    for (int look = 0; look < 6; ++look) {
        spec.Sequence(kLooks[look])
            .Frame(testsupport::TileAnimImage::Solid(60, 30, LookRgba(yes, look)))
            .PointOnAllFrames("Origin", {30, 15})
            .RectOnAllFrames("Hotspot0", {0, 0, 60, 30})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 60, 30});
    }
    return spec;
}

inline void WriteTwoButtonArt(testsupport::SceneKit& kit) {
    kit.WriteAnim("YesButton", TwoButtonSpec(true));
    kit.WriteAnim("NoButton", TwoButtonSpec(false));

    testsupport::TileAnimSpec panel;
    panel.Sequence("Idle")
        .Frame(testsupport::TileAnimImage::Solid(300, 160, kPanel))
        .PointOnAllFrames("Origin", {150, 80})
        .PointOnAllFrames("YesButton", {80, 110})
        .PointOnAllFrames("NoButton", {220, 110})
        .PointOnAllFrames("Text", {150, 40})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 300, 160});
    kit.WriteAnim("ExitPopUp", panel);

    testsupport::TileAnimSpec text;
    const std::pair<const char*, std::uint32_t> texts[] = {{"Main", kMainText}, {"Exit", kExitText}};
    for (const auto& t : texts) {
        text.Sequence(t.first)
            .Frame(testsupport::TileAnimImage::Solid(100, 20, t.second))
            .PointOnAllFrames("Origin", {50, 10});
    }
    kit.WriteAnim("ExitPopUpText", text);

    testsupport::TileAnimSpec menu;
    menu.Sequence("Idle")
        .Frame(testsupport::TileAnimImage::Solid(480, 272, kMenuBackground))
        .PointOnAllFrames("Origin", {240, 136})
        .PointOnAllFrames("YesButton", {160, 200})
        .PointOnAllFrames("NoButton", {320, 200})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    kit.WriteAnim("M5_Background", menu);
}

// The clips the two screens play: the device's shared sounds and the voice lines.
inline void WriteTwoButtonSounds(testsupport::SceneKit& kit) {
    kit.WriteOgg("../Shared/h_TROM_MenuSelectSfx_6", 300);
    kit.WriteOgg("../Shared/h_TROM_BackSfx_6", 300);
    kit.WriteOgg("../Shared/h_TROM_DefaultClickSfx_6", 100);
    kit.WriteOgg("../Shared/h_TROM_PromptSfx_6", 300);
    kit.WriteOgg("Audio/Dialogue/PKNA0360", 1500);
    kit.WriteOgg("Audio/Dialogue/PKNA0203", 1500);
    kit.WriteOgg("Audio/Music/LongTune", 6000);
}

// The game's scene manager, with every DoneScene asked of it logged with its frame
// (those it ignores during a change as well).
class RecordingGameSceneManager : public game::GameSceneManager {
public:
    bool DoneScene(mwfw::ExitReason::eExitReason reason) override {
        reasons.push_back(reason);
        reasonFrames.push_back(frame ? frame() : 0);
        return GameSceneManager::DoneScene(reason);
    }

    std::vector<mwfw::ExitReason::eExitReason> reasons;
    std::vector<int> reasonFrames;
    std::function<int()> frame;
};

// The game's scene stack headless, as far as the two-button screens need it: the title's
// sound manager, the bubble transition (which, unlike the framework's fade, lets input
// through while it runs), the reward pop-up's art, and the game's scene manager with the
// exit pop-up given to it. Scenes 16, 22 and 26 are probe scenes logging to `log`, menus
// 29 and 30 blank menus, 32 the play-again menu.
//
// With the title's registrations, the exit pop-up and scene 32 are those the title itself
// registers (game::RegisterGameScenes) rather than the rig's own; without the art, the
// two-button screens find none of their animations.
struct RigOptions {
    bool titleRegistrations = false;
    bool twoButtonArt = true;
};

class GameMenuRig {
public:
    explicit GameMenuRig(RigOptions options = RigOptions()) {
        game::GameSoundManager::Create();
        kit.reset(new testsupport::SceneKit());
        testsupport::SceneKit* k = kit.get();
        log.frame = [k] { return k->Frame(); };
        if (options.twoButtonArt) WriteTwoButtonArt(*kit);
        WriteTwoButtonSounds(*kit);
        WriteStackArt();
        game::TileAnimScreenTransition::Create();
        mw::WindowManager::sm_pInstance->OpenWindow(game::TileAnimScreenTransition::sm_pInstance, true);

        std::unique_ptr<RecordingGameSceneManager> owned(new RecordingGameSceneManager());
        manager = owned.get();
        manager->frame = [k] { return k->Frame(); };
        if (options.titleRegistrations) {
            game::RegisterGameScenes(*manager);
            popUp = dynamic_cast<game::GameExitPopUp*>(manager->GetExitPopUp());
        } else {
            std::unique_ptr<game::GameExitPopUp> popUpOwned(new game::GameExitPopUp());
            popUp = popUpOwned.get();
            manager->SetExitPopUp(std::move(popUpOwned));
        }
        for (std::uint32_t id : {game::SceneId::eFillInTheBlank, game::SceneId::eFireworks, game::SceneId::eWorld}) {
            manager->RegisterScene(id, [this, id](bool) -> mw::Scene* {
                return probe = new testsupport::ProbeScene(&log, "S" + std::to_string(id));
            });
        }
        for (std::uint32_t id : {game::SceneId::eMainMenu, game::SceneId::eActivityPicker}) {
            manager->RegisterMenu(id, [this](const game::GameSceneManager::MenuFlags&) {
                blankMenu = new mwfw::Menu(nullptr, nullptr);
                return game::MakeSceneMenu(blankMenu);
            });
        }
        if (!options.titleRegistrations)
            manager->RegisterMenu(game::SceneId::ePlayAgain, &game::PlayAgain::CreateSceneMenu);
        kit->UseSceneManager(std::move(owned));
    }
    ~GameMenuRig() {
        if (game::TileAnimScreenTransition::sm_pInstance)
            mw::WindowManager::sm_pInstance->CloseWindow(game::TileAnimScreenTransition::sm_pInstance);
        game::TileAnimScreenTransition::Destroy();
        kit.reset();
        CAppManager::Destroy();
    }

    // The scene of the id placed as current (no change before it), after its first frame.
    void StartIn(std::uint32_t id) {
        kit->Start(id);
        kit->Pump();
        kit->ClearClips();
        log.lines.clear();
    }
    // The current menu of scene 32.
    game::PlayAgain* PlayAgainMenu() const {
        game::SceneMenu* menu = manager->GetCurrentMenu();
        return menu && manager->GetSceneId() == game::SceneId::ePlayAgain
                   ? static_cast<game::SceneMenuOf<game::PlayAgain>*>(menu)->GetMenu()
                   : nullptr;
    }
    bool Settled() const { return !manager->IsChangePending(); }
    bool PopRequested() const { return CAppManager::Instance()->IsPopRequested(); }

    testsupport::SceneLog log; // outlives the kit, which deletes the last scene
    std::unique_ptr<testsupport::SceneKit> kit;
    RecordingGameSceneManager* manager = nullptr;
    game::GameExitPopUp* popUp = nullptr;
    testsupport::ProbeScene* probe = nullptr;
    mwfw::Menu* blankMenu = nullptr;

private:
    void WriteStackArt() {
        testsupport::TileAnimSpec bubble;
        for (const char* name : {"FadeOut", "FadeIn"}) {
            testsupport::TileAnimSequenceSpec& seq = bubble.Sequence(name);
            for (int f = 0; f < 3; ++f) seq.Frame(testsupport::TileAnimImage::Solid(40, 40, 0xFF00FFFFu));
            seq.PointOnAllFrames("Origin", {20, 20});
        }
        kit->WriteAnim("BubbleTransition", bubble);
        testsupport::TileAnimSpec reward;
        reward.Sequence("Badge")
            .Frame(testsupport::TileAnimImage::Solid(8, 8, 0x406080FFu))
            .PointOnAllFrames("Origin", {8, 8});
        kit->WriteAnim("RewardPopUp", reward);
        testsupport::TileAnimSpec names;
        names.Sequence("Achieved")
            .Frame(testsupport::TileAnimImage::Solid(8, 8, 0x808080FFu))
            .PointOnAllFrames("Origin", {0, 0});
        kit->WriteAnim("RewardPopUpText", names);
        kit->WriteAnim("LevelUpText", names);
        kit->WriteOgg("Audio/SFX/SFX_BubbleTransition", 200);
    }
};

// The clips started with their names, in order, from a frame on.
inline std::vector<std::string> StartedSince(const testsupport::SceneKit& kit, int frame) {
    std::vector<std::string> names;
    for (const testsupport::ClipRecord& r : kit.Clips())
        if (r.kind == testsupport::ClipRecord::kStarted && r.frame >= frame) names.push_back(r.name);
    return names;
}

// The frame a clip of that name first started, ended or stopped; -1 when it did not.
inline int FrameOf(const testsupport::SceneKit& kit, testsupport::ClipRecord::Kind kind, const std::string& name) {
    for (const testsupport::ClipRecord& r : kit.Clips())
        if (r.kind == kind && r.name == name) return r.frame;
    return -1;
}

} // namespace gamemenutest

#endif
