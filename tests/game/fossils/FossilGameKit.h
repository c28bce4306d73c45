#ifndef TESTS_GAME_FOSSILS_FOSSILGAMEKIT_H
#define TESTS_GAME_FOSSILS_FOSSILGAMEKIT_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "game/activities/minigames/fossils/A5cScene.h"
#include "game/app/GameSoundManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace fossiltest {

// Fossil pairs' art, lines and sounds as the placeholder title has them.
inline std::vector<std::string> FossilGameAssets() {
    std::vector<std::string> names = {"A5c_Background", "A5c_Choices", "A5c_Dig", "A5c_Frothdog", "SFX_Digging",
                                      "SFX_FillingYesMatch", "SFX_FillingNoMatch", "SFX_FrDogDigs", "SFX_FrDogBites",
                                      "h_TROM_BackSfx_6", "h_TROM_HintButtonSfx_6", "h_TROM_CorrectAnswerSfx_6",
                                      "h_TROM_WrongAnswerSfx_6", "PKNA0202"};
    for (int line : {14, 16, 139, 148, 149, 150, 151, 152, 155, 157, 159, 160, 161, 162, 163, 164, 166, 167, 168, 170}) {
        char code[16];
        std::snprintf(code, sizeof code, "PKQN%04d", line);
        names.push_back(code);
    }
    return names;
}

// Draws that leave a shuffle of n entries in the order it was filled (entry k swapped
// with itself).
inline std::vector<std::uint32_t> KeepOrder(std::uint32_t n) {
    std::vector<std::uint32_t> draws;
    for (std::uint32_t k = 1; k < n; ++k) draws.push_back(k);
    return draws;
}

inline std::vector<std::uint32_t> Concat(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fossil pairs on the game's stack, its draws scripted by the test.
class FossilGame {
public:
    explicit FossilGame(const testsupport::SceneKitOptions& options = testsupport::SceneKitOptions()) : kit(options) {
        kit.WriteFromManifest(FossilGameAssets());
        // The title's resident sounds were looked for before the files above were written.
        if (auto* sounds = dynamic_cast<game::GameSoundManager*>(mw::SoundManager::sm_pInstance)) sounds->LoadResidentSFX();
    }

    // The fossils in the title's order (2 to 8, then 1) and choice i on place i: pairs
    // (0, 1), (2, 3) ... lie side by side.
    game::A5cScene* StartInOrder(std::uint32_t level) {
        random.Push(Concat(KeepOrder(8), KeepOrder(level <= 2 ? 8 : 16)));
        return Start(level);
    }

    game::A5cScene* Start(std::uint32_t level) {
        kit.Manager().Story().m_Level = level;
        if (!kit.Start(game::SceneId::eFossilPairs, [](bool first) { return new game::A5cScene(first); })) return nullptr;
        return Scene();
    }
    game::A5cScene* Scene() { return kit.SceneAs<game::A5cScene>(); }

    // A tap on the middle of a dig spot.
    void TapChoice(std::uint32_t i) {
        const mw::Vector3& at = Scene()->GetChoice(i)->GetPosition();
        kit.Kit().Tap(at.x.ToInt(), at.y.ToInt());
    }

    // Frames until the input is open again (a try's steps may still be queued).
    bool UntilOpen(int maxFrames = 600) {
        return kit.PumpUntil([&] { return Scene() && !Scene()->IsInputLocked(); }, maxFrames);
    }
    // Frames until nothing is queued and the input is open.
    bool UntilIdle(int maxFrames = 900) {
        return kit.PumpUntil(
            [&] {
                game::A5cScene* s = Scene();
                return s && !s->IsInputLocked() && s->GetA5cQuestionManager().GetSequencer().IsEmpty();
            },
            maxFrames);
    }

    // One try: both spots dug, and (unless it wins) its steps run out.
    bool Try(std::uint32_t first, std::uint32_t second) {
        TapChoice(first);
        kit.Pump(2);
        if (!UntilOpen()) return false;
        TapChoice(second);
        kit.Pump(2);
        return true;
    }

    bool UntilEnded(int maxFrames = 900) {
        return kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, maxFrames);
    }

    long Count(const std::string& clip) {
        const std::vector<std::string> started = kit.StartedClips();
        return std::count(started.begin(), started.end(), clip);
    }
    long CountStates(const std::string& state) {
        const std::vector<std::string> states = kit.StateNames();
        return std::count(states.begin(), states.end(), state);
    }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
};

} // namespace fossiltest

#endif
