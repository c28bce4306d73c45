#ifndef MWFW_SAVEGAME_H
#define MWFW_SAVEGAME_H

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/files/BackupFile.h"
#include "engine/files/ByteReader.h"
#include "engine/files/PathRegistry.h"
#include "framework/save/RecordCheck.h"
#include "framework/save/RecordChecksum.h"
#include "framework/save/RecordWriter.h"
#include "framework/save/SaveGameData.h"
#include "framework/save/SaveGame_pf.h"

namespace mwfw {

// One player's save record: the framework's part (SaveGameData) at its start, a title's
// own part after it. The title embeds the whole record and hands this base a pointer to
// it; the base reads, checks, resets and writes it and gives typed access to its own
// part. On disk the record is a file of exactly the record's bytes in the current
// player's data folder, kept with a ".bak" copy and replaced crash-safely, and written
// only when it changed. Without a player profile nothing touches the disk: the record
// lives in memory for the run.
//
// A stored record is whole when it has the title's ident, its checksum (where the title
// keeps one) matches and every value passes the range checks. One that fails is damaged:
// a whole copy is read in its place, and a damaged file never replaces a whole copy, so
// that one damaged file costs at most the saves since the copy. With no whole copy the
// damaged record is repaired field by field and played. Every record written carries its
// checksum, so one without (unsealed: written before records had one, or with the
// checksum's bytes zeroed) ranks between the two: it never wins over a whole copy, and
// with no whole copy it is read by its values, as records of that layout always were.
//
// Accessors take indexes the callers keep in range (activity 0 to Activities - 1, badge,
// scene id, random slot); an index out of range is a caller's fault, asserted in debug
// builds.
template <unsigned int Activities, unsigned int Badges, unsigned int Scenes, unsigned int RandomSlots>
class SaveGame {
public:
    typedef SaveGameData<Activities, Badges, Scenes, RandomSlots> Data;

    // Levels of the question manager's level table; a stored level outside is not used.
    static constexpr std::uint8_t kMaxLevel = 40;

    // Fills the record from the file (or its copy), or resets it. True when a stored
    // record was taken, and always without a player; false when the record was reset
    // because nothing usable was found.
    virtual bool ReadAllData() {
        if (m_bNoSave) {
            ResetData();
            return true;
        }
        m_pStep = "SaveGame::ReadAllData";
        if (!m_pBackupFile) {
            // Said as the record was made: nothing will be saved.
            ResetData();
            return false;
        }
        if (m_pBackupFile->Read()) {
            const std::string file = m_pBackupFile->BackupReadOk() ? m_Path + ".bak" : m_Path;
            if (m_pBackupFile->BackupReadOk()) Refuse(file, "Using the backup copy");
            if (m_pBackupFile->ReadImageState() == mw::BackupFile::eDamaged)
                Refuse(file, "No whole copy of the record; this one is repaired");
            TakeImage(file);
            return true;
        }
        // A record that is there but could not be read is no missing one: the backup file
        // named each file and why, and writes nothing over them; the play is a new game
        // that is not kept, said once here.
        if (!m_pBackupFile->Keeps())
            Refuse(File(), "The saved game cannot be read; this play starts a new game and will not be kept");
        else if (m_pBackupFile->FoundNeither())
            Refuse(File(), "No stored record; a new game");
        else
            Refuse(File(), "No record of this game in either file; a new game");
        ResetData();
        return false;
    }

    // Stores the record when it changed. True when a file holds it (the copy, when what
    // stands at the file's name cannot be replaced), and always without a player; false
    // when it could not be written (the next call tries again), or when the read found a
    // record it could not read and nothing is written this start.
    virtual bool WriteAllData() {
        if (m_bNoSave) return true;
        m_pStep = "SaveGame::WriteAllData";
        if (!ValidateData()) {
            Refuse(File(), "Record ident 0x%08X is not 0x%08X; not written", m_pData->Ident, GetSaveGameDataIdent());
            return false;
        }
        // Said once, as the record was made (or by the platform, for a folder that cannot
        // be made or entered), not at every save.
        if (!m_pBackupFile) return false;
        RecordWriter out(m_Image.data(), m_Image.size());
        WriteRecord(out, *m_pData);
        if (const RecordChecksum::Bytes* at = ChecksumBytes())
            RecordChecksum::Store(m_Image.data(), m_Image.size(), *at,
                                  RecordChecksum::Compute(m_Image.data(), m_Image.size(), *at));
        if (!m_pBackupFile->Write()) return false;
        // Written now (not a save with nothing new): a play said not to be kept, when room
        // or the right to write came back, is kept after all, and that is said.
        if (m_pBackupFile->WriteOk() || m_pBackupFile->BackupWriteOk()) SaveGame_pf::SayPlayKept(File());
        return true;
    }

    virtual bool ValidateData() { return m_pData->Ident == GetSaveGameDataIdent(); }

    // Everything back to a new game; a new random seed.
    virtual void ResetData() {
        std::fill(m_Image.begin(), m_Image.end(), 0);
        InitializeData(m_pData, true, m_bNoSave);
    }
    virtual void ResetLevelData() { InitializeLevelData(m_pData, m_bNoSave); }

    virtual std::uint32_t GetData_ActivityLevel(int activity) { return m_pData->ActivityLevel[Activity(activity)]; }
    virtual std::uint32_t GetData_ActivitySublevel(int activity) { return m_pData->ActivitySublevel[Activity(activity)]; }
    virtual std::uint32_t GetData_ActivityRound(int activity) { return m_pData->ActivityRound[Activity(activity)]; }
    virtual std::uint32_t GetData_ActivityCa(int activity) { return m_pData->ActivityCa[Activity(activity)]; }
    virtual std::uint32_t GetData_ActivityWa(int activity) { return m_pData->ActivityWa[Activity(activity)]; }
    virtual std::uint32_t GetData_ActivityPlayedTutorial(int activity) {
        return m_pData->ActivityPlayedTutorial[Activity(activity)];
    }
    virtual std::uint32_t GetData_Badge(int badge) { return m_pData->Badge[BadgeIndex(badge)]; }
    virtual std::uint32_t GetData_RandomExhaustIndex(int slot) { return m_pData->RandomExhaustIndex[Slot(slot)]; }
    virtual std::uint32_t GetData_RandomExhaustSeed(int slot) { return m_pData->RandomExhaustSeed[Slot(slot)]; }
    virtual std::uint32_t GetData_SceneUnlocked(int scene) { return m_pData->SceneUnlocked[Scene(scene)]; }
    virtual std::uint32_t GetData_SceneCompleted(int scene) { return m_pData->SceneCompleted[Scene(scene)]; }
    virtual std::uint32_t GetData_Grade() { return m_pData->Grade; }
    virtual std::uint32_t GetData_SceneCount(int scene) { return m_pData->SceneCount[Scene(scene)]; }
    virtual std::uint32_t GetData_UnlockedCount() { return m_pData->UnlockedCount; }
    virtual std::uint32_t GetData_LastSeenUnlockedCount() { return m_pData->LastSeenUnlockedCount; }
    virtual std::uint32_t GetData_FirstActivation() { return m_pData->FirstActivation; }
    virtual std::uint32_t GetData_PlayTime() { return m_pData->PlayTime; }
    virtual std::uint32_t GetData_ModCount() { return m_pData->ModCount; }

    virtual void SetData_ActivityLevel(int activity, std::uint8_t level) {
        m_pData->ActivityLevel[Activity(activity)] = level;
    }
    virtual void SetData_ActivitySublevel(int activity, std::uint8_t sublevel) {
        m_pData->ActivitySublevel[Activity(activity)] = sublevel;
    }
    virtual void SetData_ActivityRound(int activity, std::uint16_t rounds) {
        m_pData->ActivityRound[Activity(activity)] = rounds;
    }
    virtual void SetData_ActivityCa(int activity, std::uint16_t count) { m_pData->ActivityCa[Activity(activity)] = count; }
    virtual void SetData_ActivityWa(int activity, std::uint16_t count) { m_pData->ActivityWa[Activity(activity)] = count; }
    virtual void SetData_ActivityPlayedTutorial(int activity, bool played) {
        m_pData->ActivityPlayedTutorial[Activity(activity)] = played ? 1 : 0;
    }
    // Only ever awards: an awarded badge cannot be cleared through it.
    virtual void SetData_Badge(int badge, bool awarded) {
        std::uint8_t& flag = m_pData->Badge[BadgeIndex(badge)];
        if (flag == 0) flag = awarded ? 1 : 0;
    }
    virtual void SetData_RandomExhaustIndex(int slot, std::uint32_t index) {
        m_pData->RandomExhaustIndex[Slot(slot)] = index;
    }
    virtual void SetData_RandomExhaustSeed(int slot, std::uint32_t seed) { m_pData->RandomExhaustSeed[Slot(slot)] = seed; }
    virtual void SetData_SceneUnlocked(int scene, bool unlocked) { m_pData->SceneUnlocked[Scene(scene)] = unlocked ? 1 : 0; }
    virtual void SetData_SceneCompleted(int scene, bool completed) {
        m_pData->SceneCompleted[Scene(scene)] = completed ? 1 : 0;
    }
    virtual void SetData_Grade(std::uint8_t grade) { m_pData->Grade = grade; }
    virtual void SetData_SceneCount(int scene, std::uint16_t count) { m_pData->SceneCount[Scene(scene)] = count; }
    virtual void SetData_UnlockedCount(std::uint8_t count) { m_pData->UnlockedCount = count; }
    virtual void SetData_LastSeenUnlockedCount(std::uint8_t count) { m_pData->LastSeenUnlockedCount = count; }
    // 8 bits: 255 + 1 gives 0.
    virtual void SetData_IncUnlockedCount() { m_pData->UnlockedCount = static_cast<std::uint8_t>(m_pData->UnlockedCount + 1); }
    virtual void SetData_FirstActivation(bool first) { m_pData->FirstActivation = first ? 1 : 0; }
    virtual void SetData_PlayTime(std::uint32_t seconds) { m_pData->PlayTime = seconds; }
    virtual void SetData_ModCount(std::uint32_t count) { m_pData->ModCount = count; }

    // Whether the framework's part is what a new game would hold for the current profile.
    virtual bool IsNewGame() {
        Data fresh = *m_pData;
        // The base's own reset on purpose: a title's override only adds its own part, and
        // the scratch copy holds the framework's part alone.
        SaveGame::InitializeData(&fresh, false, m_bNoSave);
        return SameStoredBytes(fresh, *m_pData);
    }

    // The record ident: the version of the record's layout.
    virtual std::uint32_t GetSaveGameDataIdent() = 0;

    // The framework's part of a new game, level data from the profile's grade. With reset,
    // also a new random seed from the host.
    virtual void InitializeData(Data* record, bool reset, bool noSave) {
        record->Ident = GetSaveGameDataIdent();
        record->Grade = 99;
        InitializeLevelData(record, noSave);
        // The grade 99 above makes the level data new for every grade a profile reports;
        // should one report 99 all the same, they are new too.
        ResetActivityLevelData(record, DefaultLevel(record->Grade, noSave));
        std::fill(std::begin(record->Badge), std::end(record->Badge), 0);
        std::fill(std::begin(record->SceneCount), std::end(record->SceneCount), 0);
        std::fill(std::begin(record->SceneUnlocked), std::end(record->SceneUnlocked), 0);
        std::fill(std::begin(record->SceneCompleted), std::end(record->SceneCompleted), 0);
        std::fill(std::begin(record->RandomExhaustIndex), std::end(record->RandomExhaustIndex), 0);
        record->FirstActivation = 1;
        record->ModCount = 0;
        record->LastSeenUnlockedCount = 0;
        record->UnlockedCount = 0;
        record->PlayTime = 0;
        if (reset) {
            for (std::uint32_t& seed : record->RandomExhaustSeed) seed = mw::GameHost::GenerateRandomSeed();
        }
    }

    // Brings the grade up to date with the profile; when it changed, every activity
    // starts again at the grade's default level.
    virtual void InitializeLevelData(Data* record, bool noSave) {
        const std::uint8_t stored = record->Grade;
        const std::uint8_t grade = SaveGame_pf::GetCurrentPlayerGrade();
        record->Grade = grade;
        if (stored != grade) ResetActivityLevelData(record, DefaultLevel(grade, noSave));
    }

    virtual ~SaveGame() {}

    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    // The activities' starting level for a grade: grades 0 to 8 give 2 to 10, anything
    // else 1, and so does a run that saves nothing.
    static std::uint8_t DefaultLevel(std::uint8_t grade, bool noSave) {
        if (noSave || grade > 8) return 1;
        return static_cast<std::uint8_t>(grade + 2);
    }

    bool IsNoSave() const { return m_bNoSave; }
    // The main file's path; empty when nothing is saved.
    const std::string& GetPath() const { return m_Path; }
    mw::BackupFile* GetBackupFile() const { return m_pBackupFile.get(); }

protected:
    // record: the title's whole record, recordSize bytes when stored, the framework's part
    // first; it must outlive this object. fileName is appended to the player's data folder.
    SaveGame(Data* record, std::uint32_t recordSize, const char* fileName)
        : m_pData(record), m_bNoSave(false), m_Image(recordSize, 0), m_FileName(fileName) {
        assert(recordSize >= Data::kSize);
        if (SaveGame_pf::IsNoPlayer(SaveGame_pf::GetCurrentPlayerID())) {
            m_bNoSave = true;
            return;
        }
        const mw::PathRegistry* paths = mw::PathRegistry::sm_pInstance;
        const std::string folder = paths ? paths->m_LocalDataPath : std::string();
        // Without a folder the path would land at the file system's root. A folder that
        // cannot be made or entered has had its line for the whole play already.
        if (folder.empty()) {
            if (!SaveGame_pf::PlayNotKeptSaid())
                mw::AutomationPrintf("SaveGame::SaveGame: No data folder for the player; nothing will be saved [%s]",
                                     fileName);
            return;
        }
        m_Path = folder + fileName;
        m_pBackupFile.reset(new mw::BackupFile(m_Path, recordSize, m_Image.data()));
        m_pBackupFile->SetImageCheck([this](const unsigned char* image, const std::string& path, std::string* words) {
            return words ? JudgeStoredImage(image, *words) : JudgeImage(image, path);
        });
    }

    // A record that never touches the disk, whoever plays: one to judge images with.
    SaveGame(Data* record, std::uint32_t recordSize) : m_pData(record), m_bNoSave(true), m_Image(recordSize, 0) {
        assert(recordSize >= Data::kSize);
    }

    // The stored record to and from the fields; a title with its own part extends both.
    // record is this object's own or one of NewRecord's.
    virtual void ReadRecord(mw::ByteReader& image, Data& record) { record.ReadFrom(image); }
    virtual void WriteRecord(RecordWriter& image, const Data& record) const { record.WriteTo(image); }
    // A record of the title's whole type, to judge a file in without touching the one played.
    virtual std::shared_ptr<Data> NewRecord() const { return std::make_shared<Data>(); }
    // Where the title keeps the record's checksum; none by default.
    virtual const RecordChecksum::Bytes* ChecksumBytes() const { return nullptr; }

    // A record read from a file is checked before use: each part holding a value that
    // later code would take as a level or an index is put back to its new-game value and
    // counted in check (which says so in a line when the record is the one played).
    virtual void CheckDataRanges(Data& d, RecordCheck& check) {
        for (unsigned int i = 0; i < Activities; ++i) {
            if (d.ActivityLevel[i] >= 1 && d.ActivityLevel[i] <= kMaxLevel && d.ActivitySublevel[i] >= 1) continue;
            check.Fault("Activity %u level %u sublevel %u out of range", i, d.ActivityLevel[i], d.ActivitySublevel[i]);
            ResetActivityLevelData(d, i, DefaultLevel(d.Grade, m_bNoSave));
        }
        check.Flags("ActivityPlayedTutorial", d.ActivityPlayedTutorial);
        check.Flags("SceneUnlocked", d.SceneUnlocked);
        check.Flags("SceneCompleted", d.SceneCompleted);
        check.Flags("Badge", d.Badge);
        check.Flag("FirstActivation", -1, d.FirstActivation);
    }

    // What an image of the stored record (exactly the record's size) is worth, by every
    // check a read of the file makes: another layout's ident makes it no record of this
    // title; a checksum that does not match, or a value out of range, a damaged one; no
    // checksum where the title keeps one, an unsealed one. fault gets the words of the
    // first two (empty otherwise). Silent, and judged in a scratch record: the one played
    // stays as it is.
    mw::BackupFile::eImage JudgeStoredImage(const unsigned char* image, std::string& fault) {
        fault.clear();
        char words[256];
        mw::ByteReader in(image, m_Image.size());
        const std::uint32_t ident = in.U32At(Data::kIdent);
        if (ident != GetSaveGameDataIdent()) {
            std::snprintf(words, sizeof words, "Unknown record ident 0x%08X", ident);
            fault = words;
            return mw::BackupFile::eUnusable;
        }
        bool sealed = true;
        if (const RecordChecksum::Bytes* at = ChecksumBytes()) {
            const std::uint32_t stored = RecordChecksum::Stored(image, m_Image.size(), *at);
            const std::uint32_t computed = RecordChecksum::Compute(image, m_Image.size(), *at);
            // A record written before records carried a checksum is judged by its values.
            sealed = stored != 0;
            if (sealed && stored != computed) {
                std::snprintf(words, sizeof words, "Damaged record: checksum 0x%08X, its bytes give 0x%08X", stored,
                              computed);
                fault = words;
                return mw::BackupFile::eDamaged;
            }
        }
        const std::shared_ptr<Data> scratch = NewRecord();
        ReadRecord(in, *scratch);
        RecordCheck check(std::string(), false);
        CheckDataRanges(*scratch, check);
        if (check.Faults() == 0) return sealed ? mw::BackupFile::eWhole : mw::BackupFile::eUnsealed;
        std::snprintf(words, sizeof words, "Damaged record (%u value%s out of range): %s", check.Faults(),
                      check.Faults() == 1 ? "" : "s", check.FirstFault().c_str());
        fault = words;
        return mw::BackupFile::eDamaged;
    }

    static void ResetActivityLevelData(Data& record, unsigned int activity, std::uint8_t level) {
        record.ActivityLevel[activity] = level;
        record.ActivitySublevel[activity] = 1;
        record.ActivityRound[activity] = 0;
        record.ActivityCa[activity] = 0;
        record.ActivityWa[activity] = 0;
        record.ActivityPlayedTutorial[activity] = 0;
    }
    static void ResetActivityLevelData(Data* record, std::uint8_t level) {
        for (unsigned int i = 0; i < Activities; ++i) ResetActivityLevelData(*record, i, level);
    }

    Data* m_pData;
    std::unique_ptr<mw::BackupFile> m_pBackupFile;
    bool m_bNoSave;

private:
    static unsigned int Index(int i, unsigned int count) {
        assert(i >= 0 && static_cast<unsigned int>(i) < count);
        (void)count;
        return static_cast<unsigned int>(i);
    }
    static unsigned int Activity(int i) { return Index(i, Activities); }
    static unsigned int BadgeIndex(int i) { return Index(i, Badges); }
    static unsigned int Scene(int i) { return Index(i, Scenes); }
    static unsigned int Slot(int i) { return Index(i, RandomSlots); }

    // The debug line of a read or write step, naming the file.
    void Refuse(const std::string& file, const char* format, ...) const __attribute__((format(printf, 3, 4))) {
        va_list args;
        va_start(args, format);
        mw::RefuseFileV(m_pStep, file.c_str(), format, args);
        va_end(args);
    }
    // The file named in a line when there is no path to name.
    std::string File() const { return m_Path.empty() ? m_FileName : m_Path; }

    // The file's judge: its verdict, and a line naming the file for anything unusable or damaged.
    mw::BackupFile::eImage JudgeImage(const unsigned char* image, const std::string& file) {
        std::string fault;
        const mw::BackupFile::eImage state = JudgeStoredImage(image, fault);
        if (!fault.empty()) Refuse(file, "%s", fault.c_str());
        return state;
    }

    // The fields from the image just read from file, checked, with the grade brought up to date.
    void TakeImage(const std::string& file) {
        mw::ByteReader in(m_Image.data(), m_Image.size());
        ReadRecord(in, *m_pData);
        RecordCheck check(file, true);
        CheckDataRanges(*m_pData, check);
        InitializeLevelData(m_pData, m_bNoSave);
    }

    static bool SameStoredBytes(const Data& a, const Data& b) {
        unsigned char bytesA[Data::kSize] = {};
        unsigned char bytesB[Data::kSize] = {};
        RecordWriter outA(bytesA, sizeof bytesA);
        RecordWriter outB(bytesB, sizeof bytesB);
        a.WriteTo(outA);
        b.WriteTo(outB);
        return std::equal(std::begin(bytesA), std::end(bytesA), std::begin(bytesB));
    }

    // The record as stored: what the backup file reads and writes.
    std::vector<unsigned char> m_Image;
    std::string m_Path;
    std::string m_FileName;
    // The step whose lines the file's judge writes.
    const char* m_pStep = "SaveGame::ReadAllData";
};

} // namespace mwfw

#endif
