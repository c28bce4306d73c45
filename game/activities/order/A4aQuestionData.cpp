/*
 * Turns the game level into one question, with both constructors meeting in Build.
 */
#include "game/activities/order/A4aQuestionData.h"

#include "engine/core/AutomationPrintf.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

namespace {

std::uint32_t CurrentLevel() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    return scenes ? scenes->Story().m_Level : 1;
}

} // namespace

A4aQuestionData::A4aQuestionData() { Build(CurrentLevel()); }

A4aQuestionData::A4aQuestionData(std::uint32_t level) { Build(level); }

void A4aQuestionData::Build(std::uint32_t level) {
    // Level 4 would mean 5 things for 4 slots, and level 0 a log id of 105.
    if (level < 1 || level > 3) {
        const std::uint32_t nearest = level < 1 ? 1 : 3;
        mw::AutomationPrintf("A4aQuestionData: level %u taken as %u\n", level, nearest);
        level = nearest;
    }
    m_NumObjects = level + 1;
    // Level 2 gives 0, 1, 2, 0; the last 0 is filler, though it is also a real id, so readers must
    // stop at m_NumObjects.
    for (std::uint32_t k = 0; k < kMaxObjects; ++k) m_Answers[k] = k < m_NumObjects ? k : 0;
    m_QuestionName = "Question0";
    m_IntroVo = "PKQN0114";
    m_LogId = kLevel1LogId + (level - 1);
}

} // namespace game
