#ifndef MW_INTERACTIONTYPE_H
#define MW_INTERACTIONTYPE_H

namespace mw {

// How two collision pools (or a pool with itself) treat the pairs they find.
struct InteractionType {
    enum eInteractionType {
        eNone = 0,             // not tested
        eResolve = 1,          // pushed apart only
        eNotify = 2,           // reported only
        eResolveAndNotify = 3,
        eUndecided = 4         // what the shape tests leave in their results
    };
};

} // namespace mw

#endif
