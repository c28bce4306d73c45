/*
 * Draws the fossils for one game as the object is built: a pool of eight or ten distinct ids is
 * filled and shuffled, and its first eight entries become m_Choices. The scene then puts each
 * entry it uses under two dig spots.
 */
#include "game/activities/minigames/fossils/A5cQuestionData.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/RandomExhaustiveList.h"
#include "engine/files/DownloadManager.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

A5cQuestionData::A5cQuestionData() : m_Choices{}, m_LogQuestionId(0) {
    const GameSceneManager* scenes = GameSceneManager::Get();
    SetData(scenes ? scenes->Story().m_Level : 1);
}

A5cQuestionData::~A5cQuestionData() {}

void A5cQuestionData::SetData(std::uint32_t) {
    m_LevelName = "Level1a";
    mw::RandomExhaustiveList<A5cAnswerChoice::AnswerChoiceID> pool;
    pool.SetShuffleEnabled(true);
    // The title's order, which stays when every shuffle is switched off.
    for (std::uint32_t id : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 1u}) pool.Add(static_cast<A5cAnswerChoice::AnswerChoiceID>(id));
    const mw::DownloadManager* downloads = mw::DownloadManager::Get();
    if (downloads && downloads->IsDownloaded(kExtrasKey)) {
        pool.Add(A5cAnswerChoice::eBone);
        pool.Add(A5cAnswerChoice::eFrothdogFootprint);
    }
    pool.Shuffle();
    // The pool holds at least eight ids by now, so the index stays in range. With the two extras
    // it holds ten, and the two that end up last are left out of this game.
    for (std::uint32_t i = 0; i < kFossils; ++i) m_Choices[i] = pool.GetItems()[i];
    m_LogQuestionId = kLogQuestionId;
    // For automation: which fossils this game buries, out of how many.
    mw::AutomationPrintf("A5cQuestionData: fossils %u %u %u %u %u %u %u %u of %u\n", m_Choices[0], m_Choices[1],
                         m_Choices[2], m_Choices[3], m_Choices[4], m_Choices[5], m_Choices[6], m_Choices[7],
                         static_cast<unsigned>(pool.GetCount()));
}

} // namespace game
