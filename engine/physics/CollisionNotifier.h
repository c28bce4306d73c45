#ifndef MW_COLLISIONNOTIFIER_H
#define MW_COLLISIONNOTIFIER_H

namespace mw {

struct CollisionInfo;

// One entry of a hull's notifier list, owned by whoever registers it. An entry whose
// object is null is skipped.
struct CollisionNotifier {
    typedef void (*Function)(void* object, const CollisionInfo& info);

    void* m_pObject;
    Function m_pFunction;
    CollisionNotifier* m_pNext;

    CollisionNotifier() : m_pObject(nullptr), m_pFunction(nullptr), m_pNext(nullptr) {}
    CollisionNotifier(void* object, Function function)
        : m_pObject(object), m_pFunction(function), m_pNext(nullptr) {}
};

} // namespace mw

#endif
