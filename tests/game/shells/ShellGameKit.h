#ifndef TESTS_GAME_SHELLS_SHELLGAMEKIT_H
#define TESTS_GAME_SHELLS_SHELLGAMEKIT_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "game/activities/minigames/shells/A5aScene.h"
#include "game/app/GameSoundManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace shelltest {

// The shell game's art, lines and sounds as the placeholder title has them.
inline std::vector<std::string> ShellGameAssets() {
    std::vector<std::string> names = {"A5a_Background", "A5a_Shell", "A5a_Frothdog", "SFX_ShellScramble",
                                      "SFX_FrDogBarks", "SFX_FrDogWhimper", "SFX_BubblePops",
                                      "h_TROM_MenuSelectSfx_6", "h_TROM_BackSfx_6", "h_TROM_HintButtonSfx_6",
                                      "h_TROM_CorrectAnswerSfx_6", "h_TROM_WrongAnswerSfx_6", "PKNA0202"};
    for (int line : {86, 127, 128, 129, 130, 131, 132, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145,
                     146, 147}) {
        char code[16];
        std::snprintf(code, sizeof code, "PKQN%04d", line);
        names.push_back(code);
    }
    return names;
}

// A swap step of the background as it started: which swap, at which frame rate.
struct SwapStarted {
    std::uint32_t sequence;
    int fps;
    bool operator==(const SwapStarted& o) const { return sequence == o.sequence && fps == o.fps; }
};

inline std::uint32_t Hash(const std::string& name) { return mw::HashString(name.c_str()); }

// The shell game on the game's stack, with its random draws scripted by the test.
class ShellGame {
public:
    ShellGame() {
        kit.WriteFromManifest(ShellGameAssets());
        // The title's resident sounds were looked for before the files above were written.
        if (auto* sounds = dynamic_cast<game::GameSoundManager*>(mw::SoundManager::sm_pInstance)) sounds->LoadResidentSFX();
    }

    game::A5aScene* Start(std::uint32_t level) {
        kit.Manager().Story().m_Level = level;
        if (!kit.Start(game::SceneId::eShellGame, [](bool first) { return new game::A5aScene(first); })) return nullptr;
        return Scene();
    }
    game::A5aScene* Scene() { return kit.SceneAs<game::A5aScene>(); }

    // Asked: the presentation is over and the input open.
    bool IsAsked() {
        game::A5aScene* scene = Scene();
        return scene && !scene->IsInputLocked() && scene->GetA5aQuestionManager().GetSequencer().IsEmpty();
    }

    // Drawn frames until the question is asked, noting each swap the background starts and
    // checking, on every frame inside a swap, that each shell stands on the background's
    // place of its position. False when it is not asked within maxFrames.
    bool RunUntilAsked(int maxFrames = 3000) {
        mwfw::SequencerItem* last = nullptr;
        for (int i = 0; i < maxFrames; ++i) {
            kit.Pump();
            game::A5aScene* scene = Scene();
            if (!scene) return false;
            mwfw::SequencerItem* head = scene->GetA5aQuestionManager().GetSequencer().GetHead();
            auto* play = dynamic_cast<mwfw::PlayAnimSequenceSeqItem*>(head);
            mw::TileAnimation* background = scene->GetBackground();
            if (play && play->GetAnimation() == background && play->GetSequence() != Hash("Idle")) {
                if (head != last) {
                    swaps.push_back({play->GetSequence(), background->GetFramesPerSecond().ToInt()});
                } else if (scene->IsShufflingShells() && background->GetCurrentFrame() > 0) {
                    CheckShellsOnTheirPlaces(*scene);
                }
            }
            last = head;
            if (IsAsked()) return true;
        }
        return false;
    }

    void CheckShellsOnTheirPlaces(game::A5aScene& scene) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            const mw::Vector3 place =
                scene.GetBackground()->GetPoint(Hash("Shell" + std::to_string(n)), -1, mw::CURRENT_SEQUENCE_HASH);
            const mw::Vector3& at = scene.GetShell(n)->GetPosition();
            ++placedFrames;
            if (at.x != place.x || at.y != place.y) ++misplaced;
            if (at.y != HomeY(scene, n)) ++offHome;
        }
    }

    static mw::FixedPoint HomeY(game::A5aScene& scene, std::uint32_t n) {
        return scene.GetBackground()->GetPoint(Hash("Shell" + std::to_string(n)), 0, Hash("Idle")).y;
    }

    // A tap on the shell standing at a position while nothing moves (the background's
    // "Idle" place of that position).
    bool TapShell(std::uint32_t position) { return kit.TapAt("A5a_Background", "Shell" + std::to_string(position)); }

    // A level-1 play whose first ball ends under shell 2 and whose second under shell 0,
    // the first of each draw picked.
    static std::vector<std::uint32_t> LevelOneDraws() { return {0, 4, 5, 0, /*praise*/ 0, 0, 0, 0, /*target*/ 0, 0, 0, /*praise*/ 0}; }
    static constexpr std::uint32_t kFirstFound = 2;
    static constexpr std::uint32_t kSecondFound = 0;

    // Both finds of a started play, until the scene asks to end.
    bool FindBoth() {
        if (!RunUntilAsked() || !TapShell(kFirstFound)) return false;
        kit.Pump(2);
        if (!RunUntilAsked() || !TapShell(kSecondFound)) return false;
        return kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 1500);
    }

    long Count(const std::string& clip) {
        const std::vector<std::string> started = kit.StartedClips();
        return std::count(started.begin(), started.end(), clip);
    }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
    std::vector<SwapStarted> swaps;
    int placedFrames = 0;
    int misplaced = 0;
    int offHome = 0;
};

} // namespace shelltest

#endif
