#ifndef MW_RENDEROBSERVER_H
#define MW_RENDEROBSERVER_H

#include <cstdint>

namespace mw {

// Sees every triangle batch a render function hands to GL, just before its
// glDrawArrays: the first vertex, the vertex count and the stride. Profilers and tests
// hang one here; the draws only pay a null test without one.
class RenderObserver {
public:
    static RenderObserver* sm_pInstance;

    virtual void OnDrawArrays(const unsigned char* vertices, std::uint32_t vertexCount, std::uint32_t stride) = 0;

protected:
    ~RenderObserver() {}
};

} // namespace mw

#endif
