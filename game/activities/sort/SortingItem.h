#ifndef GAME_SORTINGITEM_H
#define GAME_SORTINGITEM_H

#include <string>

#include "game/activities/sort/A4bLevelData.h"

namespace mw {
class TileAnimation;
}

namespace game {

// One thing on the screen waiting to be sorted. The scene owns it and its animation.
class SortingItem {
public:
    SortingItem(mw::TileAnimation* anim, std::string sequence, std::string vo, ItemID::eItemID id,
                A4bAnswerChoice::eChoice bin);

    ItemID::eItemID m_Id;
    std::string m_Sequence;
    std::string m_Vo;
    A4bAnswerChoice::eChoice m_Bin;
    mw::TileAnimation* m_pAnim;
};

} // namespace game

#endif
