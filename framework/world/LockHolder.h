#ifndef MWFW_LOCKHOLDER_H
#define MWFW_LOCKHOLDER_H

namespace mwfw {

// Who holds a world scene's game lock, which decides whose updates run. Nobody (0) lets
// everyone; the scene's own update asks as eScene (2).
struct LockHolder {
    enum eLockHolder { eNobody = 0, ePlayer = 1, eScene = 2, eCutScene = 3 };
};

} // namespace mwfw

#endif
