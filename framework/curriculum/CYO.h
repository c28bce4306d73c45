#ifndef MWFW_CYO_H
#define MWFW_CYO_H

#include <cstdint>
#include <string>
#include <vector>

#include "framework/curriculum/CYOData.h"
#include "framework/curriculum/CYOStoreData.h"
#include "framework/curriculum/CYO_pf.h"

namespace mwfw {

// Drills the word list a parent set up on the device: hands out its words in a random
// order without repeats, counts correct answers per word, marks a word mastered on the
// device once it reached the completion count, and keeps its progress in the player's
// "CYOData.bin" (CYOData).
//
// The caller keeps three values between runs: GetID(), and GetSeed() and GetPosition()
// of its last run; given back to the constructor they resume the same order at the same
// place while the list and its progress are unchanged. Words are drawn only in state
// kReady.
class CYO : public CYO_pf {
public:
    enum State {
        kReady = 0,
        kStoreFailed = 1, // the progress could neither be read nor stored (no player, no folder)
        kNoList = 3,
        kAllMastered = 4 // every word is mastered (an empty list too)
    };

    // seed 0: no order yet; a new one is made.
    CYO(const std::string& listId, std::uint32_t seed, std::uint32_t position);
    virtual ~CYO();

    // The next word of the order (a new order once every word of this one was handed
    // out); also kept as the current word. A zeroed record when there is nothing to draw.
    CYOStoreData GetNextWordData();
    // Counts a correct answer for the current word.
    bool CurrWordSpelledCorrectly();
    // Counts a correct answer for the word at that list index, marks it mastered on the
    // device when it reached the completion count, and stores the progress. False for an
    // index past the list and when the progress could not be stored.
    bool WordSpelledCorrectlyByIndex(std::uint32_t index);
    // Every word of the device's list has a status other than 0 (an empty list too).
    bool WordListMastered() const;

    // The steps of construction.
    void ConstructWordList();
    bool InitStoreData();
    bool ValidateStoreData() const;
    bool ResetWordList();
    void CreateRandomList();
    bool CommitCYOData();

    std::uint32_t GetState() const { return m_State; }
    std::uint32_t GetSeed() const { return m_Seed; }
    std::uint32_t GetPosition() const { return m_Position; }
    // The progress was rebuilt during construction.
    bool WasReset() const { return m_bReset; }
    const CYOStoreData& GetCurrentWord() const { return m_CurrentWord; }
    // One record per word of the device's list, in list order.
    const std::vector<CYOStoreData>& GetWords() const { return m_Words; }
    const CYOData& GetProgress() const { return m_Progress; }
    const CYOBag& GetBag() const { return m_Bag; }

private:
    std::uint32_t m_Seed;
    std::uint32_t m_Position;
    CYOData m_Progress;
    CYOStoreData m_CurrentWord;
    std::vector<CYOStoreData> m_Words;
    CYOBag m_Bag;
    std::uint32_t m_State;
    bool m_bReset;
};

} // namespace mwfw

#endif
