/*
 * Keeps a local copy of the device's math-facts list together with a cursor, m_Current, to the
 * entry being played. The constructor builds the copy, places the cursor and derives the state;
 * LevelUp, LevelDown and SetMasteredUpTo then move the cursor. Status changes go through
 * SetEntryStatus, which updates device and copy together. The cursor may equal the number of
 * entries, meaning past the list, so the getters test it before indexing.
 */
#include "framework/curriculum/MathFactsCYO.h"

#include "engine/core/AutomationPrintf.h"
#include "framework/log/Logger.h"

namespace mwfw {

namespace {

// A one-character decimal number; anything but a digit is 0.
std::int32_t DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

unsigned char Low8(std::int32_t v) { return static_cast<unsigned char>(static_cast<std::uint32_t>(v) & 0xFF); }

} // namespace

MathFactsCYO::MathFactsCYO() : m_Current(0), m_State(kBeforeChecks) {
    // Without a list m_Entries stays empty and the cursor 0, so GetLevel returns -1 and both
    // LevelUp and LevelDown return false.
    if (!IsFileAvailable()) {
        m_State = kNoList;
        return;
    }
    ConstructLevelList();
    // The check itself sets kAllMastered when it succeeds, so only the other outcome is stored
    // here.
    if (!isMathCYOAllMastered()) m_State = kInProgress;
}

MathFactsCYO::~MathFactsCYO() {}

void MathFactsCYO::ConstructLevelList() {
    m_Entries.clear();
    mw::AutomationPrintf("MathFactsCYO::ConstructLevelList()");
    for (std::uint32_t i = 0; i < GetLevelCount(); ++i) {
        MathFactsCYOData entry;
        entry.value = GetValue(i);
        entry.index = i;
        if (entry.value.size() >= 3) {
            // Characters 0 and 2 are read and the separator is not checked: "1.2" gives level 1,
            // sublevel 2.
            entry.level = DigitValue(entry.value[0]);
            entry.sublevel = DigitValue(entry.value[2]);
        } else {
            // No level, separator and sublevel to read.
            mw::AutomationPrintf("MathFactsCYO::ConstructLevelList: Value [%s] at index %d is not a level, read as 0",
                                 entry.value.c_str(), static_cast<int>(i));
        }
        entry.status = GetStatus(i);
        // The last mastered entry decides, even when earlier ones are open: statuses 1, 0, 1, 0
        // leave the cursor at 3.
        if (entry.status == CYOStatus::eMastered) m_Current = i + 1;
        m_Entries.push_back(entry);
        mw::AutomationPrintf("   index:%d level:%s exists in cyo, mastered:%d", static_cast<int>(i), entry.value.c_str(),
                             static_cast<int>(entry.status));
    }
}

bool MathFactsCYO::isMathCYOAllMastered() {
    for (const MathFactsCYOData& entry : m_Entries) {
        // An entry with status eOther does not hold this back; only eNotMastered does.
        if (entry.status == CYOStatus::eNotMastered) return false;
    }
    m_State = kAllMastered;
    return true;
}

std::int32_t MathFactsCYO::GetLevel() const {
    return m_Current < m_Entries.size() ? m_Entries[m_Current].level : -1;
}

std::int32_t MathFactsCYO::GetSublevel() const {
    return m_Current < m_Entries.size() ? m_Entries[m_Current].sublevel : -1;
}

std::string MathFactsCYO::GetCurrentValue() const {
    return m_Current < m_Entries.size() ? GetValue(m_Current) : std::string();
}

// Reads the statuses, not the cursor, so stepping back with LevelDown does not change the result.
std::int32_t MathFactsCYO::GetMasteredUpTo() const {
    std::int32_t last = -1;
    for (const MathFactsCYOData& entry : m_Entries) {
        if (entry.status == CYOStatus::eMastered) last = static_cast<std::int32_t>(entry.index);
    }
    mw::AutomationPrintf("MathFactsCYO::GetMasteredUpTo index: %d", last);
    return last;
}

void MathFactsCYO::SetMasteredUpTo(std::int32_t index) {
    mw::AutomationPrintf("MathFactsCYO::SetMasteredUpTo index: %d", index);
    m_Current = 0;
    for (std::uint32_t i = 0; i < m_Entries.size(); ++i) {
        // Widening i to 64 bits keeps the comparison signed. With index -1 no entry qualifies, so
        // all are reset and the cursor stays 0; with index 1 of four entries, 0 and 1 are mastered
        // and the cursor becomes 2.
        if (static_cast<std::int64_t>(i) <= index) {
            SetEntryStatus(i, CYOStatus::eMastered);
            m_Current = i + 1;
        } else {
            SetEntryStatus(i, CYOStatus::eNotMastered);
        }
    }
}

bool MathFactsCYO::LevelUp() {
    if (m_Current >= m_Entries.size()) {
        mw::AutomationPrintf("MathFactsCYO::LevelUp index: %d  not possible", static_cast<int>(m_Current));
        return false;
    }
    SetEntryStatus(m_Current, CYOStatus::eMastered);
    // Logged before the cursor moves, because GetCurrentValue reads the entry at m_Current and
    // must still name the finished one.
    if (Logger::sm_pInstance) Logger::sm_pInstance->LogCYOExit(GetListID(), GetCurrentValue());
    ++m_Current;
    if (m_Current >= m_Entries.size()) {
        mw::AutomationPrintf("MathFactsCYO all complete");
        m_State = kAllMastered;
        return false;
    }
    const MathFactsCYOData& entry = m_Entries[m_Current];
    if (Logger::sm_pInstance) Logger::sm_pInstance->LogLevelUp(Low8(entry.level), Low8(entry.sublevel));
    mw::AutomationPrintf("MathFactsCYO::LevelUp to index: %d  Level: %s", static_cast<int>(m_Current),
                         entry.value.c_str());
    return true;
}

bool MathFactsCYO::LevelDown() {
    if (m_Current == 0) {
        mw::AutomationPrintf("MathFactsCYO::LevelDown index: %d  not possible", 0);
        return false;
    }
    // After the last level the cursor equals the entry count; decrementing before indexing brings
    // it back to a valid entry.
    --m_Current;
    const MathFactsCYOData& entry = m_Entries[m_Current];
    mw::AutomationPrintf("MathFactsCYO::LevelDown to index: %d   Level: %s", static_cast<int>(m_Current),
                         entry.value.c_str());
    if (Logger::sm_pInstance) Logger::sm_pInstance->LogLevelDown(Low8(entry.level), Low8(entry.sublevel));
    return true;
}

// Writes to the device and to the local copy so that the two agree. The index must be below
// m_Entries.size(), which the callers ensure.
void MathFactsCYO::SetEntryStatus(std::uint32_t index, CYOStatus::eCYOStatus status) {
    SetStatus(index, status);
    m_Entries[index].status = status;
}

} // namespace mwfw
