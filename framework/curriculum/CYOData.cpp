/*
 * Keeps a count and status for each word in m_Records and mirrors them in m_Image, the byte block
 * that the backup file reads and writes. Records must be encoded before a write and decoded after
 * a read, or the two drift apart. The open file holds the address of m_Image, so the block may be
 * resized only while the file is closed. CreateRandomList draws on the same records to decide
 * which words are drilled.
 */
#include "framework/curriculum/CYOData.h"

#include <cstdint>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/files/BackupFile.h"
#include "engine/files/ByteReader.h"
#include "engine/files/PathRegistry.h"

namespace mwfw {

const char* const CYOData::kFileName = "CYOData.bin";

namespace {

// Records above this many would not fit the backup file's 32-bit size.
const std::uint64_t kMaxImageSize = 0xFFFFFFFFu;
const std::uint32_t kTopUpSize = 5;

// Words count as the same by their list index, not by their text.
bool BagHoldsWord(const CYOBag& bag, std::uint32_t index) {
    for (const CYOStoreData& entry : bag.GetItems()) {
        if (entry.m_Index == index) return true;
    }
    return false;
}

} // namespace

CYOData::CYOData() : m_CompletionCount(0), m_bNoProfile(false), m_bLoaded(false) {}

CYOData::~CYOData() {
    // The result is lost here, so a caller that must know whether the progress was stored has to
    // commit before destruction.
    if (m_bLoaded) CommitCYOData();
}

std::string CYOData::GetFilePath() {
    const mw::PathRegistry* paths = mw::PathRegistry::sm_pInstance;
    if (!paths || paths->m_LocalDataPath.empty()) return std::string();
    std::string path = paths->m_LocalDataPath;
    // The folder is known not to be empty here, which back() requires.
    if (path.back() != '/') path += '/';
    return path + kFileName;
}

void CYOData::InitDataArray(std::uint32_t count) {
    // With an unchanged count the file stays open over the same block, and only the contents are
    // zeroed.
    if (count != m_Records.size()) {
        // The open file keeps a block of the old size.
        CloseBackupFile();
        m_Records.resize(count);
        m_Image.resize(static_cast<std::size_t>(count) * CYOStoreData::kSize);
    }
    for (CYOStoreData& record : m_Records) record = CYOStoreData();
    EncodeRecords();
}

void CYOData::OpenBackupFile() {
    if (m_pFile) return;
    // Asked again at each opening, so the flag follows a change of player once the file has been
    // closed.
    m_bNoProfile = IsNoPlayer();
    if (m_bNoProfile) return;
    const std::string path = GetFilePath();
    if (path.empty()) {
        mw::AutomationPrintf("CYOData::OpenBackupFile: No data folder for the progress file");
        return;
    }
    if (m_Image.size() > kMaxImageSize) {
        mw::AutomationPrintf("CYOData::OpenBackupFile: %u records are too many [%s]", GetRecordCount(), path.c_str());
        return;
    }
    EncodeRecords();
    m_pFile.reset(new mw::BackupFile(path, static_cast<std::uint32_t>(m_Image.size()), m_Image.data()));
}

void CYOData::CloseBackupFile() { m_pFile.reset(); }

bool CYOData::InitCYOData(std::uint32_t count, std::uint32_t completion) {
    InitDataArray(count);
    m_CompletionCount = completion;
    OpenBackupFile();
    if (!m_pFile) return false;
    if (m_pFile->Read()) {
        // Read has filled m_Image; the records still hold zeros until they are decoded from it.
        DecodeRecords();
        m_bLoaded = true;
        return true;
    }
    mw::AutomationPrintf("CYOData::InitCYOData: No progress of %u words to read [%s]", count,
                         m_pFile->GetPath().c_str());
    // A completion count of 0 and a closed file mark the failed load; ResetCYOData sets the count
    // and opens the file again.
    m_CompletionCount = 0;
    CloseBackupFile();
    m_bLoaded = false;
    return false;
}

bool CYOData::ResetCYOData(const std::vector<CYOStoreData>& words, std::uint32_t completion) {
    InitDataArray(static_cast<std::uint32_t>(words.size()));
    // InitDataArray has just sized the image for this many words, so replacing the records keeps
    // both the same length.
    m_Records = words;
    m_CompletionCount = completion;
    OpenBackupFile();
    if (!m_pFile) return false;
    // OpenBackupFile returns at once when the file is already open, and the image would then still
    // hold the zeroed records from InitDataArray.
    EncodeRecords();
    // A progress file that cannot be written is a failure to store, not a reset.
    return m_pFile->Write();
}

bool CYOData::ValidateStoreData(const std::vector<CYOStoreData>& words) const {
    if (m_Records.empty()) return true;
    if (words.size() != m_Records.size()) return false;
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        const CYOStoreData& stored = m_Records[i];
        const CYOStoreData& word = words[i];
        // Status is compared as well, so a word whose status was changed on the device outside the
        // drill makes the stored progress invalid.
        if (stored.m_Index != word.m_Index || stored.m_Status != word.m_Status || !stored.SameTexts(word)) return false;
        // Counts this list never reaches: another list's progress, or a damaged file.
        if (stored.m_CorrectCount > m_CompletionCount) return false;
    }
    return true;
}

bool CYOData::CommitCYOData() {
    if (m_bNoProfile) return true;
    if (!m_pFile) return false;
    EncodeRecords();
    return m_pFile->Write();
}

bool CYOData::IncrementWordCA(std::uint32_t index) {
    if (index >= m_Records.size()) {
        mw::AutomationPrintf("CYOData::IncrementWordCA: Index %u past the %u records", index, GetRecordCount());
        return false;
    }
    CYOStoreData& record = m_Records[index];
    // With a completion count of 3, a count of 2 becomes 3 and sets the status; a count of 3 stays
    // at 3. With a completion count of 0 the status is set at the first call.
    if (record.m_CorrectCount < m_CompletionCount) ++record.m_CorrectCount;
    if (record.m_CorrectCount == m_CompletionCount) record.m_Status = 1;
    return true;
}

std::uint32_t CYOData::GetWordCACount(std::uint32_t index) const {
    return index < m_Records.size() ? m_Records[index].m_CorrectCount : 0;
}

std::uint32_t CYOData::CreateRandomList(CYOBag& bag, std::uint32_t seed, std::uint32_t& position) {
    // Assigning a new bag drops its entries and its place, and would drop the caller's shuffle
    // setting too if it were not carried over.
    const bool shuffleEnabled = bag.IsShuffleEnabled();
    bag = CYOBag();
    bag.SetShuffleEnabled(shuffleEnabled);
    for (const CYOStoreData& record : m_Records) {
        if (record.m_CorrectCount < m_CompletionCount) bag.Add(record);
    }

    // Too few words left to drill: fill up with others, in the order drawn.
    const bool toppedUp = bag.GetCount() < kTopUpSize;
    if (toppedUp) {
        const std::uint32_t count = GetRecordCount();
        // There are at most as many draws as records, and a draw that hits a word already in the
        // bag adds nothing. With 8 records and 2 in the bag, up to 8 draws look for 3 more, so the
        // bag can end up below 5, but the loop always stops.
        for (std::uint32_t draw = 0; draw < count && bag.GetCount() < kTopUpSize; ++draw) {
            const CYOStoreData& record = m_Records[mw::GameHost::GetRandomU32(count)];
            if (!BagHoldsWord(bag, record.m_Index)) bag.Add(record);
        }
        // The added words were drawn by chance, so a place saved for an earlier bag no longer
        // applies.
        position = 0;
    }
    // Valid places run from 0 to the count minus one: in a bag of 6, position 5 stands and
    // position 6 becomes 0.
    if (position >= bag.GetCount()) position = 0;

    // Filled and at its first entry, not shuffled yet.
    bag.SetShuffleEnabled(false);
    bag.Start();
    bag.SetShuffleEnabled(shuffleEnabled);

    if (seed != 0) {
        // Seeding directly before the shuffle keeps the draws above from affecting how this bag is
        // ordered.
        mw::GameHost::SetRandomSeed(seed);
        bag.Shuffle();
        // The place is reached by drawing and discarding: position 3 throws away three entries, so
        // the caller's next draw is the fourth.
        for (std::uint32_t i = 0; i < position; ++i) bag.GetNext();
        // The rest of the title must not replay this seed's numbers.
        mw::GameHost::GenerateRandomSeed();
        return seed;
    }
    // Without a seed, a topped-up bag keeps its unfinished words first and the added ones after
    // them.
    if (!toppedUp) bag.Shuffle();
    return 0;
}

void CYOData::EncodeRecords() {
    // Record i starts at byte i x kSize, so m_Image must already have the size InitDataArray gives
    // it.
    for (std::size_t i = 0; i < m_Records.size(); ++i) m_Records[i].Encode(&m_Image[i * CYOStoreData::kSize]);
}

void CYOData::DecodeRecords() {
    // One reader runs through the whole image, so records must be decoded in the order they were
    // encoded.
    mw::ByteReader in(m_Image.data(), m_Image.size());
    for (CYOStoreData& record : m_Records) record.Decode(in);
}

} // namespace mwfw
