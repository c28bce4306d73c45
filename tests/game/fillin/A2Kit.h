#ifndef TESTS_GAME_FILLIN_A2KIT_H
#define TESTS_GAME_FILLIN_A2KIT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/core/Settings.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "game/activities/fillin/A2QuestionData.h"
#include "game/activities/fillin/A2Scene.h"
#include "game/app/GameSoundManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace fillintest {

typedef std::vector<std::string> Names;
typedef std::vector<std::uint32_t> Ids;

// Fill in the blank on the game's stack, with the placeholder title's art and lines.
// Shuffling is switched by the title's debug setting; every other draw is scripted.
class A2Kit {
public:
    static constexpr const char* kNoShuffling = "Disable Random Exhaustive Shuffling";

    A2Kit() {
        std::vector<std::string> names = {"A2_Background", "A2_Questions", "A2_Choices", "BubblePop", "MrTrumbal",
                                          "MrTrumbal_LipFlap", "Quon", "Quon_GestureLib", "Pirra", "Pirra_GestureLib",
                                          "LipFlap", "VinKel", "VinKel_LipFlap", "Frothdog",
                                          "h_TROM_CorrectAnswerSfx_6", "h_TROM_WrongAnswerSfx_6", "SFX_BubblePops",
                                          "SFX_FrDogHappyBarks", "PKNA0202", "PKNA0114"};
        for (std::uint32_t id = 0; id < game::A2QuestionId::eCount; ++id) {
            const game::A2QuestionData q(id);
            for (const std::string& line : {q.m_CategoryVo, q.m_QuestionVo, q.m_AnswerVo}) Add(names, line);
        }
        for (std::uint32_t c = 0; c < game::A2AnswerChoice::eCount; ++c)
            Add(names, game::A2AnswerChoice::GetVo(static_cast<game::A2AnswerChoice::AnswerChoiceID>(c)));
        for (const char* line : {"PKVK0035", "PKVK0036", "PKVK0037", "PKVK0037b", "PKVK0038", "PKVK0039", "PKVK0040",
                                 "PKVK0041", "PKMT0033", "PKMT0201", "PKMT0202", "PKMT0203", "PKMT0114", "PKMT0204",
                                 "PKQN0200"})
            Add(names, line);
        EXPECT_TRUE(kit.WriteFromManifest(names));
        // The title loads its resident effects at start-up, before the files above were
        // there: load them again as the game would find them.
        if (auto* sounds = dynamic_cast<game::GameSoundManager*>(mw::SoundManager::sm_pInstance)) {
            sounds->UnloadResidentSFX();
            sounds->LoadResidentSFX();
        }
    }

    ~A2Kit() { SetShuffling(true); }

    static void SetShuffling(bool on) {
        if (mw::Settings::s_pSettings) mw::Settings::s_pSettings->SetBoolValue(kNoShuffling, !on);
    }

    // The story's place, then the scene as the game makes it (the previous one goes).
    game::A2Scene& Start(std::uint32_t step, std::uint32_t level, std::uint32_t theme) {
        if (kit.Manager().GetScene()) kit.Manager().DestroyScene();
        kit.Manager().Story().m_GameFlowStep = step;
        kit.Manager().Story().m_Level = level;
        kit.Manager().Story().m_Theme = theme;
        EXPECT_TRUE(kit.Start(game::SceneId::eFillInTheBlank, [](bool first) { return new game::A2Scene(first); }));
        return Scene();
    }

    game::A2Scene& Scene() { return *kit.SceneAs<game::A2Scene>(); }
    bool HasScene() { return kit.SceneAs<game::A2Scene>() != nullptr; }
    mwfw::Sequencer& Queue() { return Scene().GetA2QuestionManager().GetSequencer(); }

    // Undrawn frames of about ms each until done; false after limitMs.
    bool WaitUntil(const std::function<bool()>& done, std::uint32_t limitMs = 120000, std::uint32_t stepMs = 100) {
        for (std::uint32_t t = 0; t <= limitMs; t += stepMs) {
            if (done()) return true;
            kit.Wait(stepMs);
        }
        return done();
    }

    // The three pictures are out and input is open.
    bool Answerable() {
        if (!HasScene()) return false;
        game::A2Scene& s = Scene();
        return !s.IsInputLocked() && s.GetChoiceAnim(0) && s.GetChoiceAnim(0)->GetVisible();
    }
    bool WaitUntilAnswerable() { return WaitUntil([this] { return Answerable(); }); }

    // Where an animation's position is on the screen, in device pixels.
    void ScreenPointOf(mw::TileAnimation* animation, int& x, int& y) {
        mw::Vector3 p = animation->GetPosition();
        p = Scene().GetActivityView().GetCamera().WorldToScreen(p);
        const mw::Vector2 device = mw::ScreenManager::Get()->GetDevicePixelFromVirtualPixel(p.x, p.y);
        x = device.x.ToInt();
        y = device.y.ToInt();
    }
    // A tap on the picture of that slot (its anchor is its centre); the caller pumps.
    void TapSlot(int slot) { TapAnimation(Scene().GetChoiceAnim(slot), 0); }
    // A tap that far above an animation's anchor (the characters stand on theirs).
    // One drawn frame first: a picture's tiles are loaded when it is drawn.
    void TapAnimation(mw::TileAnimation* animation, int above) {
        kit.Pump(1);
        int x = 0;
        int y = 0;
        ScreenPointOf(animation, x, y);
        kit.Kit().Tap(x, y - above);
    }

    // The ids of the activity-log records of one kind ("CorrectAnswer", ...).
    Ids LoggedIds(const std::string& kind) const {
        Ids ids;
        for (const std::string& line : kit.LogLines(kind)) {
            const std::string::size_type tab = line.find('\t');
            ids.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(tab + 1))));
        }
        return ids;
    }

    long Count(const std::string& clip) const {
        const Names started = kit.StartedClips();
        return std::count(started.begin(), started.end(), clip);
    }

    // The started clips from the first one of that name on.
    Names ClipsFrom(const std::string& first) const {
        const Names started = kit.StartedClips();
        auto at = std::find(started.begin(), started.end(), first);
        return Names(at, started.end());
    }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;

private:
    static void Add(std::vector<std::string>& names, const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
};

} // namespace fillintest

#endif
