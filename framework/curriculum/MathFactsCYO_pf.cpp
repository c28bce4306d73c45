/*
 * Wraps the device's math-facts list and translates its raw status numbers to and from the
 * framework's enum. Availability, completion count and level count are read once at construction;
 * values, statuses and the list id are fetched per call.
 */
#include "framework/curriculum/MathFactsCYO_pf.h"

#include "engine/core/AutomationPrintf.h"
#include "platform/cyo/CCyo.h"

namespace mwfw {

MathFactsCYO_pf::MathFactsCYO_pf()
    : m_CompletionCount(0), m_bMathFactsCYOFileAvaialble(false), m_LevelCount(0),
      m_pCurriculum(new Wyx::CCyo(Wyx::CCyo::kMathFacts)) {
    mw::AutomationPrintf("MathFactsCYO_pf::MathFactsCYO_pf ctor()\n");
    m_bMathFactsCYOFileAvaialble = m_pCurriculum->IsLoaded();
    mw::AutomationPrintf("  m_bMathFactsCYOFileAvaialble=%d\n", m_bMathFactsCYOFileAvaialble ? 1 : 0);
    // Without a loaded list both counts keep their 0, so loops up to GetLevelCount do not run.
    if (m_bMathFactsCYOFileAvaialble) {
        m_CompletionCount = m_pCurriculum->GetCompletionParameters();
        m_LevelCount = m_pCurriculum->size();
    }
}

MathFactsCYO_pf::~MathFactsCYO_pf() {}

CYOStatus::eCYOStatus MathFactsCYO_pf::GetStatus(std::uint32_t index) const {
    switch (m_pCurriculum->GetStatus(index)) {
    case 0:
        return CYOStatus::eNotMastered;
    case 1:
        return CYOStatus::eMastered;
    default:
        return CYOStatus::eOther;
    }
}

void MathFactsCYO_pf::SetStatus(std::uint32_t index, CYOStatus::eCYOStatus status) {
    // eOther stands for several device statuses at once, so there is no single number to write
    // back; a device status of 5, say, reads as eOther and passing that back leaves it untouched.
    if (status == CYOStatus::eNotMastered || status == CYOStatus::eMastered) {
        m_pCurriculum->SetStatus(index, static_cast<std::uint32_t>(status));
    }
}

std::string MathFactsCYO_pf::GetValue(std::uint32_t index) const { return m_pCurriculum->GetValue(index).raw(); }

std::string MathFactsCYO_pf::GetListID() const { return m_pCurriculum->GetID().raw(); }

} // namespace mwfw
