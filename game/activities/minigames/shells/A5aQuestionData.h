#ifndef GAME_A5AQUESTIONDATA_H
#define GAME_A5AQUESTIONDATA_H

#include <cstdint>
#include <vector>

#include "game/activities/minigames/shells/A5aSequences.h"

namespace game {

// One question of the shell game: where the ball starts, the random swaps with the
// frame rate of each, and where the ball ends up (the right shell). The game level
// (1 to 3) gives 2 x level + 1 swaps, at 12 frames a second on level 1 and up to
// 12 + 6 x (level - 1) - 1 above it. The play's second question ("special") adds one
// swap at 12 that brings the ball under shell 0 or 1, unless it lies there already.
class A5aQuestionData {
public:
    static constexpr std::uint32_t kBaseSpeed = 12;
    static constexpr std::uint32_t kLogQuestionId = 3;

    A5aQuestionData(std::uint32_t special, std::uint32_t startPosition);

    // Appends one swap; the ball follows it when the swap touches its position.
    void ShuffleBall(A5aSequences::eSequenceEnum swap, std::uint32_t speed);
    // Appends the swap that brings the ball to target; nothing when it is there.
    void MoveBall(std::uint32_t target, std::uint32_t speed);

    // The game level the lists are built for: the scene manager's, kept to 1 .. 3.
    static std::uint32_t Level();

    std::vector<std::uint32_t> m_Swaps;  // name hashes of the background's swap sequences
    std::vector<std::uint32_t> m_Speeds; // frames per second, one per swap
    std::uint32_t m_StartPosition;
    std::uint32_t m_FinalPosition;
    std::uint32_t m_LogQuestionId;
    std::uint32_t m_Special;
    std::uint32_t m_BallPosition;

private:
    void SetData(std::uint32_t special);
};

} // namespace game

#endif
