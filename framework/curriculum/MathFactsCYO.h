#ifndef MWFW_MATHFACTSCYO_H
#define MWFW_MATHFACTSCYO_H

#include <cstdint>
#include <string>
#include <vector>

#include "framework/curriculum/MathFactsCYOData.h"
#include "framework/curriculum/MathFactsCYO_pf.h"

namespace mwfw {

// Follows a child through the math-facts curriculum of the device: an ordered list of
// levels written "<level digit><separator><sublevel digit>" ("1.2"). Knows which entries
// are mastered, moves the current entry up or down, and writes level changes and the end
// of a level to the activity log (when mwfw::Logger exists).
class MathFactsCYO : public MathFactsCYO_pf {
public:
    enum State { kBeforeChecks = 0, kNoList = 1, kInProgress = 2, kAllMastered = 3 };

    MathFactsCYO();
    virtual ~MathFactsCYO();

    // Level and sublevel of the current entry; -1 when the current entry is past the list.
    std::int32_t GetLevel() const;
    std::int32_t GetSublevel() const;
    // The device's value of the current entry; empty when it is past the list.
    std::string GetCurrentValue() const;

    // Marks the current entry mastered, logs its end and moves to the next entry (logging
    // the level-up). False, after "all complete", when that was the last entry, and when
    // the current entry is already past the list.
    bool LevelUp();
    // Moves back one entry without changing a status; false at the first entry.
    bool LevelDown();

    // Entries up to index are mastered, the rest not; the current entry becomes the one
    // after index (the first when index is below 0).
    void SetMasteredUpTo(std::int32_t index);
    // The last mastered entry (status 1); -1 when there is none.
    std::int32_t GetMasteredUpTo() const;
    // Every entry has a status other than 0 (an empty list too); sets state kAllMastered.
    bool isMathCYOAllMastered();
    void ConstructLevelList();

    std::uint32_t GetState() const { return m_State; }
    std::uint32_t GetCurrent() const { return m_Current; }
    const std::vector<MathFactsCYOData>& GetEntries() const { return m_Entries; }

private:
    void SetEntryStatus(std::uint32_t index, CYOStatus::eCYOStatus status);

    std::uint32_t m_Current;
    std::vector<MathFactsCYOData> m_Entries;
    std::uint32_t m_State;
};

} // namespace mwfw

#endif
