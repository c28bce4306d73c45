#ifndef GAME_A4BQUESTIONMANAGER_H
#define GAME_A4BQUESTIONMANAGER_H

#include <cstdint>

#include "engine/math/Vector2.h"
#include "game/activities/GameQuestionManager.h"

namespace game {

class A4bScene;

// The drag and drop of sort into bins: picks up the shown item under the stylus (the
// lowest index where items overlap) and says its name, moves it with the stylus, and
// judges a drop on a shown bin against the item's own bin. A right drop stays where it
// was let go; a wrong drop, or one that misses every bin, flies back to where the item
// was picked up. The whole round is one question to the framework, so only the first
// drop on a bin counts in the saved counts; every drop on a bin writes its log record.
class A4bQuestionManager : public GameQuestionManager {
public:
    static constexpr std::uint32_t kNoItem = 1000;
    // The pick-up line: cut by the next pick-up, not by hints or the idle prompt.
    static constexpr std::uint32_t kPickUpLineId = 1234;

    explicit A4bQuestionManager(A4bScene* scene);
    ~A4bQuestionManager() override;

    void ProcessAnswer() override;
    // The answer sound, the framework's bookkeeping, then the scene's praise.
    void FeedbackCa() override;
    // The answer sound, the bookkeeping, the scene's remark, and the item goes home.
    void FeedbackWa() override;
    void FeedbackComplete() override;
    void RoundComplete() override;

    // The pick-up, the drag and the drop; p in world coordinates.
    void StylusDown(const mw::Vector2& p);
    void StylusHeld(const mw::Vector2& p);
    void StylusUp(const mw::Vector2& p);
    // An item still in hand whose release will not come (input was locked, or the scene
    // paused, while it was held) goes back where it was picked up; nothing otherwise.
    void ReturnItemInHand();
    // Queued at the end of the round: the round is stored, then the scene ends completed.
    void GameFinished();

    std::uint32_t m_DragIndex;
    std::uint32_t m_DropIndex;
    mw::Vector2 m_GrabOffset;
    mw::Vector2 m_HomePos;
    A4bScene* m_pScene;
};

} // namespace game

#endif
