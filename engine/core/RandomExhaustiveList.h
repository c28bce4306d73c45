#ifndef MW_RANDOMEXHAUSTIVELIST_H
#define MW_RANDOMEXHAUSTIVELIST_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/RandomExhaustiveBase.h"

namespace mw {

// A shuffle bag: hands out every value once, in a random order, before any comes
// again. Fill with Add, Start once, then GetNext; owners wanting a fresh order each
// pass call Shuffle when IsExhausted. The order comes from GameHost::GetRandomU32, so
// the same seed replays it. Without shuffling values come in insertion order.
template <typename T>
class RandomExhaustiveList : public RandomExhaustiveBase {
public:
    RandomExhaustiveList() {}
    virtual ~RandomExhaustiveList() {}

    // Appends; nothing is shuffled and the cursor stays.
    void Add(const T& value) { m_Items.push_back(value); }

    void Start() {
        m_bStarted = true;
        m_Drawn = 0;
        m_Cursor = 0;
        Shuffle();
    }

    // Forward Fisher-Yates: for i = 1 .. n-1, swap i with a random j in 0..i. Does
    // nothing at all while this bag's or every bag's shuffling is off.
    void Shuffle() {
        if (!m_bShuffleEnabled || ms_disableAllShuffling) return;
        for (std::size_t i = 1; i < m_Items.size(); ++i) {
            const std::size_t j = GameHost::GetRandomU32(static_cast<std::uint32_t>(i + 1));
            if (j != i) std::swap(m_Items[i], m_Items[j]);
        }
        m_Cursor = 0;
        m_Drawn = 0;
    }

    // The next value; after the last one of a pass, starts again from the first.
    T GetNext() {
        if (m_Drawn == m_Items.size()) {
            m_Cursor = 0;
            m_Drawn = 0;
        }
        if (m_Cursor >= m_Items.size()) {
            // Only an empty bag gets here: there is nothing to hand out.
            AutomationPrintf("RandomExhaustiveList::GetNext: empty list\n");
            return T();
        }
        const std::size_t at = m_Cursor++;
        ++m_Drawn;
        return m_Items[at];
    }

    bool IsExhausted() const { return m_Drawn == m_Items.size(); }

    void SetShuffleEnabled(bool enabled) { m_bShuffleEnabled = enabled; }
    bool IsShuffleEnabled() const { return m_bShuffleEnabled; }
    bool IsStarted() const { return m_bStarted; }
    std::uint32_t GetDrawn() const { return m_Drawn; }
    std::size_t GetCount() const { return m_Items.size(); }
    // The values in their current order.
    const std::vector<T>& GetItems() const { return m_Items; }

private:
    std::vector<T> m_Items;
    std::size_t m_Cursor = 0;
    bool m_bShuffleEnabled = true;
    std::uint32_t m_Drawn = 0;
    bool m_bStarted = false;
};

} // namespace mw

#endif
