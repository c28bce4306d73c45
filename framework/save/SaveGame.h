#ifndef MWFW_SAVEGAME_H
#define MWFW_SAVEGAME_H

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/files/BackupFile.h"
#include "engine/files/ByteReader.h"
#include "engine/files/FileSystem.h"
#include "engine/files/PathRegistry.h"
#include "engine/files/SCOPEDMWFILE.h"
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
        if (m_pBackupFile) {
            // Reading the main file refreshes the copy from it, so a copy that may have to
            // stand in for a main file of an unknown record is kept aside first.
            std::vector<unsigned char> copy;
            const bool copyUsable = LoadImage(m_Path + ".bak", copy) && IdentOf(copy) == GetSaveGameDataIdent();
            if (m_pBackupFile->Read()) {
                const std::uint32_t ident = IdentOf(m_Image);
                if (ident == GetSaveGameDataIdent()) {
                    TakeImage();
                    return true;
                }
                mw::AutomationPrintf("SaveGame::ReadAllData: Unknown record ident 0x%08X [%s]", ident,
                                     m_pBackupFile->PrimaryReadOk() ? m_Path.c_str() : (m_Path + ".bak").c_str());
                if (m_pBackupFile->PrimaryReadOk() && copyUsable) {
                    mw::AutomationPrintf("SaveGame::ReadAllData: Using the backup copy [%s.bak]", m_Path.c_str());
                    m_Image = copy;
                    TakeImage();
                    // The main file goes back to a record that can be read.
                    WriteAllData();
                    return true;
                }
            }
        }
        mw::AutomationPrintf("SaveGame::ReadAllData: No stored record; a new game [%s]", m_Path.c_str());
        ResetData();
        return false;
    }

    // Stores the record when it changed. True when the file holds it, and always without
    // a player; false when it could not be written (the next call tries again).
    virtual bool WriteAllData() {
        if (m_bNoSave) return true;
        if (!ValidateData()) {
            mw::AutomationPrintf("SaveGame::WriteAllData: Record ident 0x%08X is not 0x%08X; not written", m_pData->Ident,
                                 GetSaveGameDataIdent());
            return false;
        }
        if (!m_pBackupFile) {
            mw::AutomationPrintf("SaveGame::WriteAllData: No data folder for the player; not written");
            return false;
        }
        RecordWriter out(m_Image.data(), m_Image.size());
        WriteRecord(out);
        return m_pBackupFile->Write();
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
        : m_pData(record), m_bNoSave(false), m_Image(recordSize, 0) {
        assert(recordSize >= Data::kSize);
        if (SaveGame_pf::IsNoPlayer(SaveGame_pf::GetCurrentPlayerID())) {
            m_bNoSave = true;
            return;
        }
        const mw::PathRegistry* paths = mw::PathRegistry::sm_pInstance;
        const std::string folder = paths ? paths->m_LocalDataPath : std::string();
        // Without a folder the path would land at the file system's root.
        if (folder.empty()) {
            mw::AutomationPrintf("SaveGame::SaveGame: No data folder for the player; nothing will be saved [%s]",
                                 fileName);
            return;
        }
        m_Path = folder + fileName;
        m_pBackupFile.reset(new mw::BackupFile(m_Path, recordSize, m_Image.data()));
    }

    // The stored record to and from the fields; a title with its own part extends both.
    virtual void ReadRecord(mw::ByteReader& image) { m_pData->ReadFrom(image); }
    virtual void WriteRecord(RecordWriter& image) const { m_pData->WriteTo(image); }

    // A record read from a file is checked before use: each part holding a value that
    // later code would take as a level or an index is put back to its new-game value.
    virtual void CheckDataRanges() {
        Data& d = *m_pData;
        for (unsigned int i = 0; i < Activities; ++i) {
            if (d.ActivityLevel[i] >= 1 && d.ActivityLevel[i] <= kMaxLevel && d.ActivitySublevel[i] >= 1) continue;
            mw::AutomationPrintf("SaveGame::ReadAllData: Activity %u level %u sublevel %u out of range, reset [%s]", i,
                                 d.ActivityLevel[i], d.ActivitySublevel[i], m_Path.c_str());
            ResetActivityLevelData(d, i, DefaultLevel(d.Grade, m_bNoSave));
        }
        CheckFlags("ActivityPlayedTutorial", d.ActivityPlayedTutorial);
        CheckFlags("SceneUnlocked", d.SceneUnlocked);
        CheckFlags("SceneCompleted", d.SceneCompleted);
        CheckFlags("Badge", d.Badge);
        CheckFlag("FirstActivation", -1, d.FirstActivation);
    }

    // The debug line for one field found out of range.
    // index -1: a field of one element.
    void ReportReset(const char* field, int index, std::uint32_t value) const {
        if (index < 0) {
            mw::AutomationPrintf("SaveGame::ReadAllData: %s out of range (%u), reset [%s]", field, value, m_Path.c_str());
            return;
        }
        mw::AutomationPrintf("SaveGame::ReadAllData: %s[%d] out of range (%u), reset [%s]", field, index, value,
                             m_Path.c_str());
    }
    // A flag holds 0 or 1; any other value is taken as set.
    void CheckFlag(const char* field, int index, std::uint8_t& flag) const {
        if (flag <= 1) return;
        ReportReset(field, index, flag);
        flag = 1;
    }
    template <std::size_t N>
    void CheckFlags(const char* field, std::uint8_t (&flags)[N]) const {
        for (std::size_t i = 0; i < N; ++i) CheckFlag(field, static_cast<int>(i), flags[i]);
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

    static std::uint32_t IdentOf(const std::vector<unsigned char>& image) {
        mw::ByteReader in(image.data(), image.size());
        return in.U32At(Data::kIdent);
    }

    // The fields from the image just read, checked, with the grade brought up to date.
    void TakeImage() {
        mw::ByteReader in(m_Image.data(), m_Image.size());
        ReadRecord(in);
        CheckDataRanges();
        InitializeLevelData(m_pData, m_bNoSave);
    }

    // A whole file of exactly the record's size, or false.
    bool LoadImage(const std::string& path, std::vector<unsigned char>& image) const {
        mw::SCOPEDMWFILE file(mw::FileSystem::FileOpen(path, "rb"));
        std::uint32_t size = 0;
        if (!file.Get() || !mw::FileSystem::GetRegularFileSize(file, size) || size != m_Image.size()) return false;
        image.assign(size, 0);
        return mw::FileSystem::FileRead(image.data(), 1, size, file) == size;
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
};

} // namespace mwfw

#endif
