/*
 * Runs a spelling drill over the device's word list. The constructor copies the list, decides
 * whether the stored progress still belongs to it, rebuilds that progress if not, and fills the
 * bag; GetNextWordData then draws from the bag and WordSpelledCorrectlyByIndex records right
 * answers. A word's status lives in the device's list, in m_Words and in m_Progress, and the three
 * must agree or the next run discards the progress.
 */
#include "framework/curriculum/CYO.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"

namespace mwfw {

CYO::CYO(const std::string& listId, std::uint32_t seed, std::uint32_t position)
    : m_Seed(seed), m_Position(position), m_State(kReady), m_bReset(false) {
    m_Bag.SetShuffleEnabled(true);
    if (!CYOFileAvailable()) {
        m_State = kNoList;
        return;
    }
    if (GetWordCount() == 0) m_State = kNoList;
    ConstructWordList();
    if (WordListMastered()) {
        m_State = kAllMastered;
        m_Seed = 0;
        m_Position = 0;
        return;
    }
    // The order matters: InitStoreData loads the records that ValidateStoreData compares with
    // m_Words, so the word list must already be built too.
    const bool kept = InitStoreData() && listId == GetID() && ValidateStoreData();
    if (!kept) {
        if (!ResetWordList()) {
            m_State = kStoreFailed;
            return;
        }
        m_bReset = true;
    }
    m_State = kReady;
    // A seed and position only make sense for the progress they were saved with, so rebuilt
    // progress gets a new order even when the caller passed a seed.
    if (m_Seed == 0 || m_bReset) {
        m_Seed = mw::GameHost::GenerateRandomSeed();
        m_Position = 0;
    }
    CreateRandomList();
}

CYO::~CYO() {}

void CYO::ConstructWordList() {
    m_Words.clear();
    const std::uint32_t completion = GetCompletionParam();
    for (std::uint32_t i = 0; i < GetWordCount(); ++i) {
        CYOStoreData word;
        word.SetWord(GetPlatformValue(i));
        word.SetAudioName(GetPlatformAudio(i));
        word.m_Index = i;
        word.m_Status = GetPlatformStatus(i);
        // A word already mastered on the device starts with a full count, for example 3 of 3, so
        // CreateRandomList does not pick it as one still to learn.
        word.m_CorrectCount = word.m_Status == 1 ? completion : 0;
        m_Words.push_back(word);
    }
}

bool CYO::InitStoreData() { return m_Progress.InitCYOData(GetWordCount(), GetCompletionParam()); }

bool CYO::ValidateStoreData() const { return m_Progress.ValidateStoreData(m_Words); }

bool CYO::ResetWordList() { return m_Progress.ResetCYOData(m_Words, GetCompletionParam()); }

void CYO::CreateRandomList() {
    // The seed given is the one that orders the bag, so it is the one to keep.
    m_Progress.CreateRandomList(m_Bag, m_Seed, m_Position);
}

bool CYO::CommitCYOData() { return m_Progress.CommitCYOData(); }

bool CYO::WordListMastered() const {
    for (std::uint32_t i = 0; i < GetWordCount(); ++i) {
        if (GetPlatformStatus(i) == 0) return false;
    }
    return true;
}

CYOStoreData CYO::GetNextWordData() {
    if (m_Progress.GetRecordCount() == 0 || m_State != kReady) {
        mw::AutomationPrintf("CYO::GetNextWordData: No words to draw (state %u)", m_State);
        return CYOStoreData();
    }
    if (m_Bag.IsExhausted()) {
        // A new round needs a new seed, since the old one would shuffle the same words into the
        // same order. Rebuilding the bag also takes account of words mastered during the last
        // round.
        m_Seed = mw::GameHost::GenerateRandomSeed();
        m_Position = 0;
        CreateRandomList();
    } else {
        ++m_Position;
    }
    // After the last entry the bag starts over at its first.
    m_CurrentWord = m_Bag.GetNext();
    return m_CurrentWord;
}

bool CYO::CurrWordSpelledCorrectly() { return WordSpelledCorrectlyByIndex(m_CurrentWord.m_Index); }

bool CYO::WordSpelledCorrectlyByIndex(std::uint32_t index) {
    // The first test guards the access to m_Words below; IncrementWordCA checks its own records.
    if (index >= m_Words.size() || !m_Progress.IncrementWordCA(index)) {
        mw::AutomationPrintf("CYO::WordSpelledCorrectlyByIndex: No word at index %u", index);
        return false;
    }
    // With a completion count of 3, the third right answer marks the word. Counts stop there, so
    // further right answers only set the same status again.
    if (m_Progress.GetWordCACount(index) == GetCompletionParam()) {
        SetPlatformStatus(index, 1);
        m_Words[index].m_Status = 1;
    }
    return m_Progress.CommitCYOData();
}

} // namespace mwfw
