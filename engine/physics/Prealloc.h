#ifndef MW_PREALLOC_H
#define MW_PREALLOC_H

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/NoCopy.h"

namespace mw {

// A free list of objects allocated up front, so that taking and giving back never
// allocates. The list owns every object it made, taken or not: none outlives it.
template <typename T>
class Prealloc : public NoCopy {
public:
    explicit Prealloc(std::size_t count) { Grow(count); }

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
        m_Objects.reserve(m_Objects.size() + count);
        m_Free.reserve(m_Free.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            m_Objects.emplace_back(new T());
            m_Free.push_back(m_Objects.back().get());
        }
    }

    std::size_t Available() const { return m_Free.size(); }
    // Every object made so far, free or taken.
    std::size_t Created() const { return m_Objects.size(); }

private:
    std::vector<std::unique_ptr<T>> m_Objects;
    std::vector<T*> m_Free;
};

} // namespace mw

#endif
