#ifndef MWFW_MENUITEM_H
#define MWFW_MENUITEM_H

namespace mwfw {

class Button;

// The six ways a menu's selection moves, in the order of the inputs that move it.
enum eMenuDirection {
    eMenuUp = 0,            // d-pad up
    eMenuDown = 1,          // d-pad down
    eMenuLeft = 2,          // d-pad left
    eMenuRight = 3,         // d-pad right
    eMenuLeftShoulder = 4,  // left shoulder
    eMenuRightShoulder = 5, // right shoulder
    eMenuDirectionCount = 6
};

// One button of a menu and its neighbour in each direction. A neighbour is never null: a
// direction without one leads back to the button itself.
class MenuItem {
public:
    // The neighbours for directions 0 to 5; null ones become the button.
    MenuItem(Button* button, Button* up, Button* down, Button* left, Button* right, Button* leftShoulder,
             Button* rightShoulder);

    Button* GetButton() const { return m_pButton; }
    // The button itself for a direction out of range.
    Button* GetNeighbour(eMenuDirection direction) const;
    void SetNeighbour(eMenuDirection direction, Button* neighbour);

private:
    Button* m_pButton;
    Button* m_Neighbours[eMenuDirectionCount];
};

} // namespace mwfw

#endif
