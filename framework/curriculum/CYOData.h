#ifndef MWFW_CYODATA_H
#define MWFW_CYODATA_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RandomExhaustiveList.h"
#include "framework/curriculum/CYOData_pf.h"
#include "framework/curriculum/CYOStoreData.h"

namespace mw {
class BackupFile;
}

namespace mwfw {

typedef mw::RandomExhaustiveList<CYOStoreData> CYOBag;

// The progress of a curriculum word list: one CYOStoreData record per word of the
// list, in list order, kept in the current player's "CYOData.bin" (the records back to
// back, nothing else) with a ".bak" copy through mw::BackupFile, written only when a
// record changed. With no player profile nothing is read or written. It also builds the
// order in which the words are drilled.
class CYOData : public CYOData_pf {
public:
    static const char* const kFileName;

    CYOData();
    // Commits records that were read from the file.
    virtual ~CYOData();

    CYOData(const CYOData&) = delete;
    CYOData& operator=(const CYOData&) = delete;

    // The progress file of the current player: the local-data folder of mw::PathRegistry
    // joined with kFileName; empty when there is no registry or no folder.
    static std::string GetFilePath();

    // count zeroed records (a file open for another count is closed first).
    void InitDataArray(std::uint32_t count);
    // Opens the progress file over the records, once; with no player opens nothing and
    // notes that nothing is to be read or written.
    void OpenBackupFile();
    void CloseBackupFile();

    // count zeroed records, then the file's records when the file (or its ".bak") holds
    // exactly count records. False with no player, no file or no readable file (the
    // completion count then becomes 0 and the file is closed).
    bool InitCYOData(std::uint32_t count, std::uint32_t completion);
    // Replaces the records with words and writes them. False with no player or when the
    // file could not be written.
    bool ResetCYOData(const std::vector<CYOStoreData>& words, std::uint32_t completion);
    // Whether the records are the progress of exactly these words: same count, and each
    // record with the word's index, status, word and audio name, and a count not above
    // the completion count. True when there are no records.
    bool ValidateStoreData(const std::vector<CYOStoreData>& words) const;
    // Writes the records when they changed. True with no player (nothing is written);
    // false when no file is open or the write failed.
    bool CommitCYOData();

    // One more correct answer for the record, up to the completion count; at the
    // completion count the record's status becomes 1. False for an index past the records.
    bool IncrementWordCA(std::uint32_t index);
    // The record's correct answers; 0 past the records.
    std::uint32_t GetWordCACount(std::uint32_t index) const;

    // Fills bag with the order to drill: every record below the completion count in
    // record order, topped up with random other records to 5 when there are 4 or fewer
    // (position then becomes 0). With a seed, the bag is shuffled by that seed and set to
    // hand out its entry at position next (position becomes 0 when past the bag), and the
    // generator is then reseeded from the clock; without one it is shuffled unless it was
    // topped up. Returns the seed that ordered the bag (0 for none): the same seed and
    // records give the same order again.
    std::uint32_t CreateRandomList(CYOBag& bag, std::uint32_t seed, std::uint32_t& position);

    void DumpDataArray() {}

    std::uint32_t GetRecordCount() const { return static_cast<std::uint32_t>(m_Records.size()); }
    const std::vector<CYOStoreData>& GetRecords() const { return m_Records; }
    std::uint32_t GetCompletionCount() const { return m_CompletionCount; }
    bool IsNoProfile() const { return m_bNoProfile; }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsFileOpen() const { return m_pFile != nullptr; }

private:
    void EncodeRecords();
    void DecodeRecords();

    std::vector<CYOStoreData> m_Records;
    // The file image of the records: the block the backup file keeps.
    std::vector<unsigned char> m_Image;
    std::unique_ptr<mw::BackupFile> m_pFile;
    std::uint32_t m_CompletionCount;
    bool m_bNoProfile;
    bool m_bLoaded;
};

} // namespace mwfw

#endif
