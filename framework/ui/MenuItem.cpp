/*
 * Stores a button's neighbours in an array indexed by direction, putting the button itself
 * wherever none is given, so a walk never meets null.
 */
#include "framework/ui/MenuItem.h"

namespace mwfw {

MenuItem::MenuItem(Button* button, Button* up, Button* down, Button* left, Button* right, Button* leftShoulder,
                   Button* rightShoulder)
    : m_pButton(button) {
    // Must follow the order of eMenuDirection, whose values index the array.
    Button* const given[eMenuDirectionCount] = {up, down, left, right, leftShoulder, rightShoulder};
    for (int d = 0; d < eMenuDirectionCount; ++d) m_Neighbours[d] = given[d] ? given[d] : button;
}

Button* MenuItem::GetNeighbour(eMenuDirection direction) const {
    // As unsigned, a negative direction becomes a huge number, so one comparison rejects both
    // ends.
    if (static_cast<unsigned>(direction) >= eMenuDirectionCount) return m_pButton;
    return m_Neighbours[direction];
}

void MenuItem::SetNeighbour(eMenuDirection direction, Button* neighbour) {
    if (static_cast<unsigned>(direction) >= eMenuDirectionCount) return;
    m_Neighbours[direction] = neighbour ? neighbour : m_pButton;
}

} // namespace mwfw
