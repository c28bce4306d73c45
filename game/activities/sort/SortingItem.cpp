/*
 * Fills a sortable item's record, moving the strings in; the animation pointer is only kept, never
 * deleted here.
 */
#include "game/activities/sort/SortingItem.h"

#include <utility>

namespace game {

SortingItem::SortingItem(mw::TileAnimation* anim, std::string sequence, std::string vo, ItemID::eItemID id,
                         A4bAnswerChoice::eChoice bin)
    : m_Id(id), m_Sequence(std::move(sequence)), m_Vo(std::move(vo)), m_Bin(bin), m_pAnim(anim) {}

} // namespace game
