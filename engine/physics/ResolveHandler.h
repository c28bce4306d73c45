#ifndef MW_RESOLVEHANDLER_H
#define MW_RESOLVEHANDLER_H

namespace mw {

struct CollisionInfo;

// A hull's veto on its collisions: returning false stops resolution and notification
// of that pair for that test. Owned by whoever installs it.
struct ResolveHandler {
    typedef bool (*Function)(void* object, CollisionInfo* info);

    void* m_pObject;
    Function m_pFunction;

    ResolveHandler() : m_pObject(nullptr), m_pFunction(nullptr) {}
    ResolveHandler(void* object, Function function) : m_pObject(object), m_pFunction(function) {}
};

} // namespace mw

#endif
