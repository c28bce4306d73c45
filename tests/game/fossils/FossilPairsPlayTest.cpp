// Whole games of fossil pairs on the game's stack, their draws scripted: the site of each
// level, a mismatch covered again, every pair found, the badges of a quick tenth win, the
// outro and the end with reason 2; a game left to its time limit without a pair ends with
// reason 3.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/HashString.h"
#include "framework/scene/ExitReason.h"
#include "game/activities/minigames/fossils/A5cScene.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/fossils/FossilGameKit.h"

namespace fossiltest {
namespace {

using mwfw::ExitReason;

// 8 spots on levels 1 and 2, 16 on level 3, each on the background's place of its
// shuffled position; one mismatch, then every pair; the tenth won game gives badge 18 and
// a win inside the first minute badge 19; the pet digs, "PKQN0168" closes, and the scene
// ends once with reason 2.
TEST(FossilPairsPlayTest, EightAndSixteenSpotGamesAreWonWithBothBadges) {
    const struct {
        std::uint32_t level;
        std::uint32_t spots;
        const char* idle;
        const char* petPlace;
    } cases[] = {{2, 8, "Idle3", "Item6"}, {3, 16, "Idle4", "Item9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        FossilGame game;
        game.kit.Save().GetData().FossilPairsGames = 9;
        // Fossils in the title's order; the places reversed, so spot i stands on place n-1-i.
        std::vector<std::uint32_t> draws = KeepOrder(8);
        for (std::uint32_t k = 1; k < c.spots; ++k) draws.push_back(0);
        game.random.Push(draws);
        game::A5cScene* scene = game.Start(c.level);
        ASSERT_NE(nullptr, scene);
        ASSERT_EQ(c.spots, scene->GetNumChoices());
        EXPECT_EQ(mw::HashString(c.idle), scene->GetBackground()->GetCurrentSequenceHash());
        // Shuffling by swapping entry k with entry 0 each time rotates the places by one.
        for (std::uint32_t i = 0; i < c.spots; ++i) {
            const std::uint32_t place = scene->GetPosition(i);
            EXPECT_EQ(place, i == 0 ? c.spots - 1 : i - 1) << "spot " << i;
            const mw::Vector3 expected = scene->GetBackground()->GetPoint(
                mw::HashString(("Item" + std::to_string(place)).c_str()), -1, mw::CURRENT_SEQUENCE_HASH);
            EXPECT_EQ(expected.x, scene->GetChoice(i)->GetPosition().x) << "spot " << i;
            EXPECT_EQ(expected.y, scene->GetChoice(i)->GetPosition().y) << "spot " << i;
            EXPECT_EQ(scene->GetQuestionData()->m_Choices[i / 2], scene->GetChoiceId(i));
        }
        for (std::uint32_t i = c.spots; i < game::A5cScene::kMaxChoices; ++i) EXPECT_EQ(nullptr, scene->GetChoice(i));

        // A mismatch: both covered again.
        ASSERT_TRUE(game.Try(0, 2));
        ASSERT_TRUE(game.UntilIdle());
        EXPECT_EQ(mw::HashConst("Valid"), scene->GetChoice(0)->GetCurrentSequenceHash());
        EXPECT_EQ(mw::HashConst("Valid"), scene->GetChoice(2)->GetCurrentSequenceHash());
        EXPECT_TRUE(scene->IsChoiceValid(0));
        // Every pair, the last one winning.
        for (std::uint32_t pair = 0; pair < c.spots / 2; ++pair) {
            SCOPED_TRACE(testing::Message() << "pair " << pair);
            ASSERT_TRUE(game.Try(2 * pair + 1, 2 * pair));
            if (pair + 1 < c.spots / 2) {
                ASSERT_TRUE(game.UntilIdle());
                EXPECT_EQ(mw::HashConst("Invalid"), scene->GetChoice(2 * pair)->GetCurrentSequenceHash());
                EXPECT_FALSE(scene->IsChoiceValid(2 * pair + 1));
            }
        }
        EXPECT_TRUE(scene->IsInputLocked()) << "the win keeps the input locked";
        ASSERT_TRUE(game.kit.PumpUntil([&] { return scene->GetFrothdog() != nullptr; }, 600));
        const mw::Vector3 place =
            scene->GetBackground()->GetPoint(mw::HashString(c.petPlace), -1, mw::CURRENT_SEQUENCE_HASH);
        EXPECT_EQ(place.x, scene->GetFrothdog()->GetPosition().x);
        EXPECT_EQ(place.y, scene->GetFrothdog()->GetPosition().y);
        ASSERT_TRUE(game.UntilEnded());
        EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eCompleted}), game.kit.DoneSceneReasons());
        EXPECT_EQ(1, game.Count("PKQN0168"));
        EXPECT_GE(game.Count("SFX_FrDogDigs"), 1);
        EXPECT_EQ(1, game.CountStates("RoundComplete"));
        EXPECT_EQ(1, game.CountStates("Leaving"));
        std::vector<std::string> answers(1, "[Wrong Answer]");
        answers.resize(1 + c.spots / 2, "[Correct Answer]");
        EXPECT_EQ(answers, game.kit.AnswerLines());
        EXPECT_TRUE(game.kit.LogLines("CorrectAnswer").empty());

        game.kit.Pump(60);
        game::GameSaveGameData saved;
        ASSERT_TRUE(game.kit.ReadSavedRecord(saved));
        EXPECT_EQ(10u, saved.FossilPairsGames);
        EXPECT_EQ(1u, saved.Badge[game::A5cScene::kWinsBadge]);
        EXPECT_EQ(1u, saved.Badge[game::A5cScene::kQuickBadge]);
        // The round's counts are not kept for this game.
        EXPECT_EQ(0u, saved.ActivityRound[23 - 13]);
    }
}

// Badge 18 from the tenth won game on, badge 19 only with 180 s of the limit left.
TEST(FossilPairsPlayTest, BadgesFollowTheWonGamesAndTheTimeLeft) {
    const struct {
        std::uint32_t gamesBefore;
        std::uint32_t waitMs; // before the first dig
        bool wins, quick;
    } cases[] = {{8, 0, false, true}, {9, 0, true, true}, {0, 58000, false, false}, {20, 70000, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gamesBefore << " games won before, " << c.waitMs << " ms waited");
        FossilGame game;
        game.kit.Save().GetData().FossilPairsGames = c.gamesBefore;
        game::A5cScene* scene = game.StartInOrder(1);
        game.kit.Wait(c.waitMs);
        ASSERT_TRUE(game.UntilIdle());
        for (std::uint32_t pair = 0; pair < 4; ++pair) {
            ASSERT_TRUE(game.Try(2 * pair, 2 * pair + 1));
            if (pair < 3) {
                ASSERT_TRUE(game.UntilIdle());
            }
        }
        const mw::FixedPoint left = scene->GetTimeLimit().m_Remaining;
        EXPECT_EQ(c.quick, left >= mw::FixedPoint(180)) << "seconds left " << left.ToInt();
        ASSERT_TRUE(game.UntilEnded());
        game.kit.Pump(60);
        game::GameSaveGameData saved;
        ASSERT_TRUE(game.kit.ReadSavedRecord(saved));
        EXPECT_EQ(c.gamesBefore + 1, saved.FossilPairsGames);
        EXPECT_EQ(c.wins ? 1u : 0u, saved.Badge[game::A5cScene::kWinsBadge]);
        EXPECT_EQ(c.quick ? 1u : 0u, saved.Badge[game::A5cScene::kQuickBadge]);
    }
}

// Nobody digs: the time limit locks the input, the pet comes out, and the scene ends
// once with reason 3. The time limit is waited out without drawing.
TEST(FossilPairsPlayTest, TheTimeLimitWithoutAPairEndsWithReasonThree) {
    FossilGame game;
    game::A5cScene* scene = game.StartInOrder(1);
    ASSERT_TRUE(game.UntilIdle());
    game.kit.Wait(230000);
    EXPECT_EQ(nullptr, scene->GetFrothdog());
    EXPECT_FALSE(scene->IsInputLocked());
    game.kit.Wait(10500);
    EXPECT_TRUE(scene->IsInputLocked());
    ASSERT_TRUE(game.UntilEnded());
    EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eNoCorrectAnswer}), game.kit.DoneSceneReasons());
    EXPECT_EQ(1, game.Count("PKQN0168"));
    EXPECT_TRUE(game.kit.AnswerLines().empty());
}

} // namespace
} // namespace fossiltest
