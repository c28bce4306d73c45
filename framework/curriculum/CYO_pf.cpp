/*
 * Opens the device's word list once, at construction, and answers from it afterwards.
 * Availability, completion count and word count are copied at that moment and do not change later,
 * while values, audio names and statuses are asked of the list object on each call.
 */
#include "framework/curriculum/CYO_pf.h"

#include "platform/cyo/CCyo.h"

namespace mwfw {

CYO_pf::CYO_pf()
    : m_pCurriculum(new Wyx::CCyo(Wyx::CCyo::kWordList)), m_CompletionCount(0), m_bListAvailable(false),
      m_WordCount(0) {
    m_bListAvailable = m_pCurriculum->IsLoaded();
    if (m_bListAvailable) {
        m_CompletionCount = m_pCurriculum->GetCompletionParameters();
        m_WordCount = m_pCurriculum->size();
    }
}

// Defined here because the unique_ptr needs the complete CCyo type to delete it.
CYO_pf::~CYO_pf() {}

std::string CYO_pf::GetID() const { return m_pCurriculum->GetID().raw(); }

std::string CYO_pf::GetPlatformValue(std::uint32_t index) const { return m_pCurriculum->GetValue(index).raw(); }

std::string CYO_pf::GetPlatformAudio(std::uint32_t index) const { return m_pCurriculum->GetAudio(index).raw(); }

std::uint32_t CYO_pf::GetPlatformStatus(std::uint32_t index) const { return m_pCurriculum->GetStatus(index); }

void CYO_pf::SetPlatformStatus(std::uint32_t index, std::uint32_t status) {
    m_pCurriculum->SetStatus(index, status);
}

} // namespace mwfw
