#ifndef GAME_A4AQUESTIONMANAGER_H
#define GAME_A4AQUESTIONMANAGER_H

#include <cstdint>

#include "engine/math/Vector2.h"
#include "game/activities/GameQuestionManager.h"

namespace game {

class A4aScene;

// The answer flow of put in order, with its drag: a press picks the unplaced object under
// the stylus (the highest-numbered when several overlap) and speaks its name, the object
// follows the stylus while held, and the release judges it on the slots' "Hotspot0":
// right when it is the object of the next empty slot dropped on that slot, wrong on any
// other slot, empty outside every slot. The answer states (7 and 8) run their feedback
// and rest there: the activity never asks a second question.
class A4aQuestionManager : public GameQuestionManager {
public:
    static constexpr std::uint32_t kNoneSelected = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDropped = 1000;

    explicit A4aQuestionManager(A4aScene* scene);
    ~A4aQuestionManager() override;

    // The round saved, then state 12 queued: the scene ends completed.
    void RoundComplete() override;

    void StylusDown(mw::Vector2 p);
    void StylusHeld(mw::Vector2 p);
    void StylusUp(mw::Vector2 p);

    // The end of the play: one more correct answer without a log record (so that the
    // scene counts as completed), then state 11 queued.
    void GameFinished();

    std::uint32_t GetSelected() const { return m_Selected; }
    std::uint32_t GetWrongCount() const { return m_WrongCount; }

private:
    void RightDrop(std::uint32_t slot);
    void WrongDrop();

    std::uint32_t m_Selected;
    std::uint32_t m_WrongCount;
    mw::Vector2 m_GrabOffset;
    A4aScene* m_pScene;
};

} // namespace game

#endif
