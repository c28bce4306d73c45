#ifndef TESTS_GAME_MATCH_A4CPLAYKIT_H
#define TESTS_GAME_MATCH_A4CPLAYKIT_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "game/activities/match/A4cQuestionData.h"
#include "game/activities/match/A4cScene.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"

namespace matchtest {

// Every asset match one of three loads, by the names the placeholder manifest gives them.
inline std::vector<std::string> A4cAssetNames() {
    std::vector<std::string> names = {"A4c_Background", "A4c_Questions", "A4c_Choices", "BubblePop", "Quon", "Pirra",
                                      "VinKel", "Quon_GestureLib", "Pirra_GestureLib", "LipFlap", "VinKel_LipFlap",
                                      "h_TROM_CorrectAnswerSfx_6", "h_TROM_WrongAnswerSfx_6", "h_TROM_MenuSelectSfx_6",
                                      "PKNA0114", "PKNA0121", "PKVK0035b", "PKVK0070", "PKVK0043", "PKVK0044b",
                                      "PKPR0116", "PKPR0117", "PKPR0118", "PKQN0109", "PKQN0110", "PKQN0111"};
    for (std::uint32_t id = 0; id < game::A4cQuestionId::eCount; ++id) {
        const game::A4cQuestionData q(static_cast<game::A4cQuestionId::QuestionIdEnum>(id));
        for (const std::string& line : {q.m_ItemVo, q.m_PromptVo, q.m_ClosingVo}) names.push_back(line);
    }
    for (std::uint32_t c = 0; c < game::A4cAnswerChoice::eCount; ++c)
        names.push_back(game::A4cScene::GetChoiceVo(static_cast<game::A4cAnswerChoice::AnswerChoiceID>(c)));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The scene on the game's stack with the placeholder title's art and lines.
class A4cPlayKit : public testsupport::GameActivityKit {
public:
    A4cPlayKit() { WriteFromManifest(A4cAssetNames()); }

    game::A4cScene& Start(std::uint32_t step, std::uint32_t theme, std::uint32_t level) {
        game::GameSceneManager::StoryState& story = Manager().Story();
        story.m_GameFlowStep = step;
        story.m_Theme = theme;
        story.m_Level = level;
        // A scene the last play led to goes first, as a scene change would take it.
        if (Manager().GetScene()) {
            Manager().GetSequencer().Empty();
            Manager().DestroyScene();
        }
        GameActivityKit::Start(game::SceneId::eMatchOneOfThree, [](bool first) { return new game::A4cScene(first); });
        return *SceneAs<game::A4cScene>();
    }

    game::A4cScene& Scene() { return *SceneAs<game::A4cScene>(); }

    // Frames until a scene change asked for has been made.
    bool SettleSceneChange() {
        return PumpUntil([&] { return !Manager().IsChangePending() && !SceneAs<game::A4cScene>(); }, 600);
    }

    // Until the intro has unlocked input.
    bool FinishIntro() {
        return PumpUntil([&] { return SceneAs<game::A4cScene>() && !Scene().IsInputLocked(); }, 1000);
    }

    // The centre of an animation's "Hotspot0" (virtual pixels are device pixels here).
    static void Centre(const mw::TileAnimation* anim, int& x, int& y) {
        const mw::Rectangle r = anim->GetRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
        x = ((r.left + r.right) / mw::FixedPoint(2)).ToInt();
        y = ((r.top + r.bottom) / mw::FixedPoint(2)).ToInt();
    }

    // A tap on the choice in that slot (slot 0 is the right one), pumped through.
    void TapSlot(std::uint32_t slot) {
        int x = 0, y = 0;
        Centre(Scene().GetChoiceAnim(slot), x, y);
        Kit().Tap(x, y);
        Pump(2);
    }

    void TapItem() {
        const mw::Vector3& p = Scene().GetItemAnim()->GetPosition();
        Kit().Tap(p.x.ToInt(), p.y.ToInt());
        Pump(2);
    }

    // A right tap, then frames until the next question stands with input unlocked (or,
    // after the last, until the scene asks to end).
    bool AnswerRight() {
        game::A4cScene& scene = Scene();
        const std::uint32_t next = scene.GetQuestionIndex() + 1;
        const bool last = next == scene.GetQuestionCount();
        TapSlot(0);
        if (last) return PumpUntil([&] { return !DoneSceneReasons().empty(); }, 2000);
        return PumpUntil([&] { return scene.GetQuestionIndex() == next && !scene.IsInputLocked(); }, 2000);
    }

    // How many times a clip has started.
    long Started(const std::string& clip) const {
        const std::vector<std::string> clips = StartedClips();
        return std::count(clips.begin(), clips.end(), clip);
    }

    // The sequence an animation shows, by name hash.
    static std::uint32_t Showing(const mw::TileAnimation* anim) { return anim->GetCurrentSequenceHash(); }
};

} // namespace matchtest

#endif
