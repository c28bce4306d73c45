#ifndef MW_PREALLOC_H
#define MW_PREALLOC_H

#include <cstddef>
#include <vector>

#include "engine/core/NoCopy.h"

namespace mw {

// A free list of objects allocated up front, so that taking and giving back never
// allocates. Objects still taken when the list is destroyed are not deleted by it.
template <typename T>
class Prealloc : public NoCopy {
public:
    explicit Prealloc(std::size_t count) : m_Created(0) { Grow(count); }

    ~Prealloc() override {
        for (T* object : m_Free) {
            delete object;
        }
    }

    // The last free object, or null when every object is taken.
    T* Take() {
        if (m_Free.empty()) return nullptr;
        T* object = m_Free.back();
        m_Free.pop_back();
        return object;
    }

    void GiveBack(T* object) {
        if (object) m_Free.push_back(object);
    }

    // Adds count new objects to the free list; the only allocation after construction.
    void Grow(std::size_t count) {
        m_Free.reserve(m_Free.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            m_Free.push_back(new T());
        }
        m_Created += count;
    }

    std::size_t Available() const { return m_Free.size(); }
    // Every object made so far, free or taken.
    std::size_t Created() const { return m_Created; }

private:
    std::vector<T*> m_Free;
    std::size_t m_Created;
};

} // namespace mw

#endif
