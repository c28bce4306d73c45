#ifndef MWFW_MATHFACTSCYO_PF_H
#define MWFW_MATHFACTSCYO_PF_H

#include <cstdint>
#include <memory>
#include <string>

#include "framework/curriculum/CYOStatus.h"

namespace Wyx {
class CCyo;
}

namespace mwfw {

// Device half of the math-facts curriculum: the device's math-facts list (curriculum
// type 2), its completion count, its values and statuses.
class MathFactsCYO_pf {
public:
    virtual ~MathFactsCYO_pf();

    MathFactsCYO_pf(const MathFactsCYO_pf&) = delete;
    MathFactsCYO_pf& operator=(const MathFactsCYO_pf&) = delete;

    // The device's status of an entry: 0 and 1 as they are, any other as eOther.
    CYOStatus::eCYOStatus GetStatus(std::uint32_t index) const;
    // Passes eNotMastered and eMastered to the device; other values do nothing.
    void SetStatus(std::uint32_t index, CYOStatus::eCYOStatus status);

    std::uint32_t GetCompletionCount() const { return m_CompletionCount; }
    std::uint32_t GetLevelCount() const { return m_LevelCount; }
    bool IsFileAvailable() const { return m_bMathFactsCYOFileAvaialble; }

protected:
    MathFactsCYO_pf();

    // The device's value at a list index; empty past the end.
    std::string GetValue(std::uint32_t index) const;
    std::string GetListID() const;

    std::uint32_t m_CompletionCount;
    bool m_bMathFactsCYOFileAvaialble;
    std::uint32_t m_LevelCount;

private:
    std::unique_ptr<Wyx::CCyo> m_pCurriculum;
};

} // namespace mwfw

#endif
