#ifndef TESTS_GAME_YESNO_YESNOKIT_H
#define TESTS_GAME_YESNO_YESNOKIT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/RandomExhaustiveBase.h"
#include "engine/sound/SoundManager.h"
#include "game/activities/yesno/A3QuestionData.h"
#include "game/activities/yesno/A3Scene.h"
#include "game/app/GameSoundManager.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace yesnotest {

typedef std::vector<std::string> Names;

// Yes or no on the game's stack with the placeholder title's art and lines, every draw
// scripted and the candidate lists' shuffling off. One play per object.
class YesNoPlay {
public:
    YesNoPlay() {
        mw::RandomExhaustiveBase::SetAllShufflingEnabled(false);
        EXPECT_TRUE(kit.WriteFromManifest(Assets()));
        // The title loads its resident effects at start, with the files in place.
        if (auto* sounds = dynamic_cast<game::GameSoundManager*>(mw::SoundManager::sm_pInstance)) {
            sounds->UnloadResidentSFX();
            sounds->LoadResidentSFX();
        }
    }
    ~YesNoPlay() { mw::RandomExhaustiveBase::SetAllShufflingEnabled(true); }
    YesNoPlay(const YesNoPlay&) = delete;
    YesNoPlay& operator=(const YesNoPlay&) = delete;

    static Names Assets() {
        Names names = {"A3_Background", "A3_Questions", "BubblePop", "A3_Choices", "A3_Frothdog", "MrTrumbal",
                       "MrTrumbal_LipFlap", "VinKel", "VinKel_LipFlap", "SFX_BubblePops", "h_TROM_CorrectAnswerSfx_6",
                       "h_TROM_WrongAnswerSfx_6", "PKVK0032", "PKVK0033", "PKNA0204", "PKNA0205", "PKNA0114",
                       "PKNA0202"};
        for (const char* code :
             {"0008", "0009", "0010", "0011", "0012", "0013", "0014", "0018", "0019", "0020", "0021", "0022", "0023",
              "0027", "0028", "0029", "0205", "0250", "0034", "0035", "0038", "0039", "0040", "0041", "0042", "0043",
              "0044", "0045", "0048", "0049", "0050", "0051", "0052", "0053", "0054", "0055", "0056", "0057", "0058",
              "0059", "0060", "0061", "0062", "0063", "0065", "0066", "0067", "0068", "0069", "0070", "0071", "0072",
              "0206"})
            names.push_back(std::string("PKMT") + code);
        return names;
    }

    // The story at that step and level, in the step's theme, as the story flow leaves it.
    void SetStory(std::uint32_t step, std::uint32_t level) {
        game::GameSceneManager::StoryState& story = kit.Manager().Story();
        story.m_GameFlowStep = step;
        story.m_Level = level;
        story.m_Theme = step <= game::GameFlowStep::eSpareAfterPark ? 0 : step <= game::GameFlowStep::eCityTally ? 1 : 2;
        story.m_GameMode = game::GameSceneManager::GameMode::eStory;
    }

    game::A3Scene& Start(std::uint32_t step, std::uint32_t level) {
        SetStory(step, level);
        EXPECT_TRUE(kit.Start(game::SceneId::eYesOrNo, [](bool first) { return new game::A3Scene(first); }));
        return Scene();
    }

    game::A3Scene& Scene() {
        game::A3Scene* scene = kit.SceneAs<game::A3Scene>();
        EXPECT_NE(nullptr, scene);
        return *scene;
    }

    // Undrawn frames until the predicate holds, for at most ms; false when it never did.
    bool WaitUntil(const std::function<bool()>& done, std::uint32_t ms = 60000) {
        for (std::uint32_t waited = 0; waited < ms; waited += 50) {
            if (done()) return true;
            kit.Wait(50);
        }
        return done();
    }

    // Until the scene takes taps (a question asked, an answer's feedback done).
    bool UntilInput() {
        return WaitUntil([&] { return kit.SceneAs<game::A3Scene>() && !Scene().IsInputLocked(); });
    }

    // Until question index (0 for the first) can be answered: after a right answer input
    // unlocks once before the next question is set up.
    bool UntilQuestion(std::uint32_t index) {
        return WaitUntil([&] { return Scene().GetQuestionIndex() == index && !Scene().IsInputLocked(); });
    }

    bool UntilEnded() {
        return WaitUntil([&] { return !kit.DoneSceneReasons().empty(); });
    }

    // A tap on the middle of a bubble, and the frames it takes to arrive. A frame is drawn
    // first: a tile hit test reads the frame last drawn, and waits draw nothing.
    void TapChoice(bool yes) {
        kit.Pump(1);
        const mw::Vector3 at = Scene().GetChoiceAnim(yes)->GetPosition();
        kit.Kit().Tap(at.x.ToInt(), at.y.ToInt());
        kit.Pump(2);
    }

    // Taps the right bubble once the question can be answered.
    void AnswerRight() {
        ASSERT_TRUE(UntilInput());
        TapChoice(Scene().GetQuestionData()->m_AnswerYes);
    }

    // The spoken lines and answer sounds started so far, in order.
    Names Lines() const {
        Names lines;
        for (const std::string& clip : kit.StartedClips())
            if (clip.compare(0, 2, "PK") == 0 || clip.compare(0, 7, "h_TROM_") == 0) lines.push_back(clip);
        return lines;
    }
    Names LinesSince(std::size_t from) const {
        const Names all = Lines();
        return from < all.size() ? Names(all.begin() + static_cast<long>(from), all.end()) : Names();
    }

    long Count(const std::string& clip) const {
        const Names clips = kit.StartedClips();
        return std::count(clips.begin(), clips.end(), clip);
    }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
};

} // namespace yesnotest

#endif
