#include "platform/cyo/CCyo.h"

#include <algorithm>

#include "platform/cyo/CCyoListFile.h"
#include "platform/debug/Report.h"
#include "platform/system/CSystemData.h"
#include "platform/title/CSystem.h"

namespace Wyx {

const char* const CCyo::kListFileName = "Curriculum.txt";
const char* const CCyo::kStatusFileName = "CurriculumStatus.txt";

namespace {

void DebugLine(const std::string& line) { platform::ReportLine(line); }

} // namespace

CCyo::CCyo(std::uint32_t type) : m_Type(type), m_bLoaded(false) {
    m_List.type = type;
    CSystemData* data = CSystemData::Instance();
    const std::string title = data->GetCurrentTitlePath().raw();
    if (!title.empty()) {
        CCyoListFile file;
        file.Load(title + "/" + kListFileName);
        if (const CyoList* list = file.Find(type)) {
            m_List = *list;
            m_bLoaded = true;
        }
    }
    const tPlayerID player = CSystem().GetCurrentPlayerID();
    if (!IsNoPlayer(player)) {
        const std::string folder = data->GetLocalDataPath(player, data->GetCurrentGamePackageID()).raw();
        if (!folder.empty()) m_StatusPath = folder + "/" + kStatusFileName;
    }
    if (m_bLoaded) ApplyPlayerStatuses();
}

bool CCyo::CheckIndex(std::uint32_t index, const char* operation) const {
    if (index < size()) return true;
    DebugLine(std::string("CCyo::") + operation + ": Index " + std::to_string(index) + " past the end of list " +
              std::to_string(m_Type) + " (" + std::to_string(size()) + " entries)");
    return false;
}

Glib::ustring CCyo::GetValue(std::uint32_t index) const {
    if (!CheckIndex(index, "GetValue")) return Glib::ustring();
    return Glib::ustring(m_List.entries[index].value);
}

Glib::ustring CCyo::GetAudio(std::uint32_t index) const {
    if (!CheckIndex(index, "GetAudio")) return Glib::ustring();
    return Glib::ustring(m_List.entries[index].audio);
}

std::uint32_t CCyo::GetStatus(std::uint32_t index) const {
    if (!CheckIndex(index, "GetStatus")) return 0;
    return m_List.entries[index].status;
}

bool CCyo::SetStatus(std::uint32_t index, std::uint32_t status) {
    if (!CheckIndex(index, "SetStatus")) return false;
    if (m_List.entries[index].status == status) return true;
    m_List.entries[index].status = status;
    // The device keeps nothing for nobody.
    if (m_StatusPath.empty()) return true;
    return SavePlayerStatuses();
}

void CCyo::ApplyPlayerStatuses() {
    if (m_StatusPath.empty()) return;
    CCyoListFile file;
    if (file.Load(m_StatusPath) != CCyoListFile::LoadResult::Read) return;
    const CyoList* stored = file.Find(m_Type);
    if (!stored || stored->id != m_List.id) return;
    const std::size_t count = std::min(stored->entries.size(), m_List.entries.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (stored->entries[i].value == m_List.entries[i].value) m_List.entries[i].status = stored->entries[i].status;
    }
}

bool CCyo::SavePlayerStatuses() const {
    CCyoListFile file;
    const CCyoListFile::LoadResult read = file.Load(m_StatusPath);
    if (read != CCyoListFile::LoadResult::Read && read != CCyoListFile::LoadResult::Missing) {
        // Writing would replace what could not be read.
        DebugLine("CCyo::SetStatus: The player's statuses cannot be read, not written [" + m_StatusPath + "]");
        return false;
    }
    file.Store(m_List);
    return file.Save(m_StatusPath);
}

} // namespace Wyx
