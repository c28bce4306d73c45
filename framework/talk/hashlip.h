#ifndef MWFW_HASHLIP_H
#define MWFW_HASHLIP_H

#include <string>

namespace mwfw {

// One lip-sync segment of a voice line: a gesture, named without its direction letter
// ("F_20Point", "S_5LookToSide"), and whether the mouth moves while it plays.
struct hashlip {
    std::string name;
    bool mouth = false;

    hashlip() {}
    hashlip(const std::string& gesture, bool mouthMoves) : name(gesture), mouth(mouthMoves) {}

    bool operator==(const hashlip& other) const { return name == other.name && mouth == other.mouth; }
    bool operator!=(const hashlip& other) const { return !(*this == other); }
};

} // namespace mwfw

#endif
