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
    explicit Prealloc(std::size_t count) {
        m_Free.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            m_Free.push_back(new T());
        }
    }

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

    std::size_t Available() const { return m_Free.size(); }

private:
    std::vector<T*> m_Free;
};

} // namespace mw

#endif
