#ifndef MWFW_CYO_PF_H
#define MWFW_CYO_PF_H

#include <cstdint>
#include <memory>
#include <string>

namespace Wyx {
class CCyo;
}

namespace mwfw {

// Device half of a curriculum word list: the device's word list (curriculum type 0),
// its completion count and its words.
class CYO_pf {
public:
    virtual ~CYO_pf();

    CYO_pf(const CYO_pf&) = delete;
    CYO_pf& operator=(const CYO_pf&) = delete;

    // The device's id of the list; empty when there is none.
    std::string GetID() const;
    // Whether the device holds a word list.
    bool CYOFileAvailable() const { return m_bListAvailable; }
    // Correct answers that master a word; 0 without a list.
    std::uint32_t GetCompletionParam() const { return m_CompletionCount; }
    // Words in the device's list; 0 without a list.
    std::uint32_t GetWordCount() const { return m_WordCount; }

protected:
    CYO_pf();

    // The device's answers for the word at a list index (below GetWordCount()).
    std::string GetPlatformValue(std::uint32_t index) const;
    std::string GetPlatformAudio(std::uint32_t index) const;
    std::uint32_t GetPlatformStatus(std::uint32_t index) const;
    void SetPlatformStatus(std::uint32_t index, std::uint32_t status);

private:
    std::unique_ptr<Wyx::CCyo> m_pCurriculum;
    std::uint32_t m_CompletionCount;
    bool m_bListAvailable;
    std::uint32_t m_WordCount;
};

} // namespace mwfw

#endif
