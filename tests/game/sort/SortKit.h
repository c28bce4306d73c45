#ifndef TESTS_GAME_SORT_SORTKIT_H
#define TESTS_GAME_SORT_SORTKIT_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/Settings.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/sort/SortingItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace sorttest {

// Everything sort into bins loads, from the placeholder manifest.
inline const std::vector<std::string>& SortAssets() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"A4b_Background", "A4b_Choices", "A4b_ParkQuestions", "A4b_DinoQuestions",
                                      "Pirra", "Pirra_GestureLib", "LipFlap", "VinKel", "VinKel_LipFlap",
                                      "h_TROM_CorrectAnswerSfx_6", "h_TROM_WrongAnswerSfx_6"};
        for (const char* line :
             {"PKPR0072", "PKPR0073", "PKPR0074", "PKPR0075", "PKPR0075b", "PKPR0077", "PKPR0078", "PKPR0079", "PKPR0080",
              "PKPR0081", "PKPR0082", "PKPR0083", "PKPR0142_b", "PKPR0107", "PKPR0108", "PKPR0109", "PKPR0111", "PKPR0112",
              "PKPR0113", "PKPR0243", "PKPR0244", "PKPR0245", "PKPR0264", "PKPR0265", "PKPR0266", "PKPR0267", "PKPR0268",
              "PKPR0269", "PKPR0115", "PKPR0116", "PKPR0117", "PKPR0118", "PKNA0115", "PKNA0116", "PKPR0119", "PKPR0120",
              "PKPR0121", "PKPR0124", "PKPR0202", "PKVK0035", "PKVK0042", "PKVK0043", "PKVK0044"})
            n.push_back(line);
        for (int i = 84; i <= 106; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "PKPR%04d", i);
            n.push_back(code);
        }
        return n;
    }();
    return names;
}

// Sort into bins on the game's stack, with its placeholder art and lines. Random draws
// are scripted (`random`); Start sets the story's theme and level and whether the shuffle
// bags shuffle, then makes scene 19.
class SortPlay {
public:
    static constexpr const char* kNoShuffle = "Disable Random Exhaustive Shuffling";

    SortPlay() { ok = kit.WriteFromManifest(SortAssets()); }
    ~SortPlay() { SetShuffling(true); }

    static void SetShuffling(bool on) {
        if (mw::Settings* settings = mw::Settings::s_pSettings) settings->SetBoolValue(kNoShuffle, !on);
    }

    bool Start(std::uint32_t theme, std::uint32_t level, bool shuffle = false) {
        SetShuffling(shuffle);
        kit.Manager().Story().m_Theme = theme;
        kit.Manager().Story().m_Level = level;
        return ok && kit.Start(game::SceneId::eSortIntoBins, [](bool first) { return new game::A4bScene(first); });
    }

    game::A4bScene* Scene() { return kit.SceneAs<game::A4bScene>(); }
    game::A4bQuestionManager& Questions() { return Scene()->m_QuestionManager; }

    // Frames, undrawn, until the intro has ended and the child may play.
    bool RunToPlay() {
        for (int i = 0; i < 200; ++i) {
            if (Scene() && Scene()->m_bIntroDone && !Scene()->IsInputLocked()) {
                kit.Pump(); // drawn, as the child would see it
                return true;
            }
            kit.Wait(100);
        }
        return false;
    }
    // Frames until input is unlocked again (after praise, a reveal).
    bool RunToUnlocked() {
        return kit.PumpUntil([&] { return Scene() && !Scene()->IsInputLocked(); }, 900);
    }

    // A named point of the background, or the centre of an item, in device pixels.
    bool BackgroundPoint(const std::string& name, int& x, int& y) { return kit.ScreenPoint("A4b_Background", name, x, y); }
    bool ItemCentre(std::size_t index, int& x, int& y) {
        game::A4bScene* scene = Scene();
        if (!scene || index >= scene->m_SortingItems.size()) return false;
        const mw::Vector3& at = scene->m_SortingItems[index]->m_pAnim->GetPosition();
        x = at.x.ToInt();
        y = at.y.ToInt();
        return true;
    }

    // Item `index` dragged to a point of the background (the bins' "Trash", "Recycle",
    // "Compost") or to (x, y).
    bool DragItemTo(std::size_t index, const std::string& point, int frames = 6) {
        int x = 0, y = 0;
        return BackgroundPoint(point, x, y) && DragItemTo(index, x, y, frames);
    }
    bool DragItemTo(std::size_t index, int x, int y, int frames = 6) {
        int ix = 0, iy = 0;
        if (!ItemCentre(index, ix, iy)) return false;
        return kit.Drag(testsupport::ActivityKit::Spot::Rect(ix, iy, ix, iy),
                        testsupport::ActivityKit::Spot::Rect(x, y, x, y), frames);
    }

    // Started clips of that name.
    long Count(const std::string& clip) const {
        long n = 0;
        for (const std::string& c : kit.StartedClips()) n += c == clip;
        return n;
    }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
    bool ok = false;
};

} // namespace sorttest

#endif
