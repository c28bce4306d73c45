#ifndef MWFW_FACING_H
#define MWFW_FACING_H

namespace mwfw {

// Which way a character faces: 1 as drawn, -1 mirrored.
struct Facing {
    enum eFacing { eLeft = -1, eRight = 1 };
};

} // namespace mwfw

#endif
