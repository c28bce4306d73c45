/*
 * Works out one shell question completely when the object is built, so that the scene can play
 * back finished lists. The constructor settles the start position, then SetData draws the swaps
 * and passes each to ShuffleBall, which records it and moves m_BallPosition along. Where the ball
 * stands at the end becomes the answer.
 */
#include "game/activities/minigames/shells/A5aQuestionData.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

A5aQuestionData::A5aQuestionData(std::uint32_t special, std::uint32_t startPosition)
    : m_StartPosition(startPosition), m_FinalPosition(0), m_LogQuestionId(0), m_Special(0), m_BallPosition(0) {
    // The scene uses this value as an index into its four shells, so 4 or more falls back to 0.
    if (m_StartPosition >= A5aSequences::kPositions) {
        mw::AutomationPrintf("A5aQuestionData: start position %u out of range; shell 0\n", m_StartPosition);
        m_StartPosition = 0;
    }
    SetData(special);
}

std::uint32_t A5aQuestionData::Level() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    const std::uint32_t level = scenes ? scenes->Story().m_Level : 1;
    // A level outside 1 .. 3 would make the speed draw's bound wrap (6 x 0 - 6).
    if (level < 1 || level > 3) {
        mw::AutomationPrintf("A5aQuestionData: level %u out of range; level %u\n", level, level < 1 ? 1u : 3u);
        return level < 1 ? 1 : 3;
    }
    return level;
}

void A5aQuestionData::SetData(std::uint32_t special) {
    m_Special = special;
    const std::uint32_t level = Level();
    const std::uint32_t swaps = 2 * level + 1;
    m_BallPosition = m_StartPosition;
    for (std::uint32_t i = 0; i < swaps; ++i) {
        // The swap is drawn whether or not it touches the ball; its speed after it.
        const std::uint32_t swap = mw::GameHost::GetRandomU32(A5aSequences::kCount);
        // Level 2 draws 0 to 5 and level 3 draws 0 to 11, giving rates of 12 to 17 and 12 to 23.
        const std::uint32_t speed = level == 1 ? kBaseSpeed : kBaseSpeed + mw::GameHost::GetRandomU32(6 * level - 6);
        ShuffleBall(static_cast<A5aSequences::eSequenceEnum>(swap), speed);
    }
    if (special == 1) MoveBall(mw::GameHost::GetRandomU32(2), kBaseSpeed);
    m_FinalPosition = m_BallPosition;
    m_LogQuestionId = kLogQuestionId;
}

void A5aQuestionData::ShuffleBall(A5aSequences::eSequenceEnum swap, std::uint32_t speed) {
    const char* name = A5aSequences::Name(swap);
    // Leaving before either push keeps m_Speeds and m_Swaps the same length; the scene reads both
    // by one index.
    if (!name) return;
    m_Speeds.push_back(speed);
    m_Swaps.push_back(mw::HashString(name));
    // The else matters: two separate tests would move the ball from first to second and straight
    // back.
    if (m_BallPosition == A5aSequences::First(swap)) m_BallPosition = A5aSequences::Second(swap);
    else if (m_BallPosition == A5aSequences::Second(swap)) m_BallPosition = A5aSequences::First(swap);
}

void A5aQuestionData::MoveBall(std::uint32_t target, std::uint32_t speed) {
    A5aSequences::eSequenceEnum swap;
    if (target == m_BallPosition || !A5aSequences::Between(m_BallPosition, target, swap)) return;
    ShuffleBall(swap, speed);
}

} // namespace game
