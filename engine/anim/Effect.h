#ifndef MW_EFFECT_H
#define MW_EFFECT_H

#include <cstdint>

namespace mw {

// A timed visual effect that an effects engine updates and draws in order of its key
// (smaller first) until it reports finished.
class Effect {
public:
    explicit Effect(std::int32_t order = 0) : m_Order(order) {}
    virtual ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    virtual void Update(std::uint32_t ms) = 0;
    virtual bool IsFinished() = 0;
    // The engine passes a value it has set to 0.
    virtual void Draw(std::uint32_t& value) = 0;

    std::int32_t GetOrder() const { return m_Order; }
    void SetOrder(std::int32_t order) { m_Order = order; }

protected:
    std::int32_t m_Order;
};

} // namespace mw

#endif
