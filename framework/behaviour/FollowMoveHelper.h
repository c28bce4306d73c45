#ifndef MWFW_FOLLOWMOVEHELPER_H
#define MWFW_FOLLOWMOVEHELPER_H

namespace mwfw {

// A mover that decides nothing, for characters that only follow what moves them.
class FollowMoveHelper {
public:
    FollowMoveHelper();
    virtual ~FollowMoveHelper();
    virtual void Process();
};

} // namespace mwfw

#endif
