#include "platform/cyo/CCyo.h"

#include <sys/stat.h>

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

// A file as stat finds it. A file replaced, rewritten or touched since has another
// identity, size or time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool StampOf(const std::string& path, FileStamp& stamp) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return true;
}

// The statuses file as this service last wrote it, for every list object of the process.
// Each mastered word saves the file; while it is still the file written here, what it
// holds is known and need not be read and parsed again.
struct WrittenStatuses {
    bool valid = false;
    std::string path;
    FileStamp stamp;
    CCyoListFile file;
};

WrittenStatuses& LastWritten() {
    static WrittenStatuses s_written;
    return s_written;
}

// The player's statuses file as it is now: from what was written here when the file is
// still that one, else read.
CCyoListFile::LoadResult CurrentStatuses(const std::string& path, CCyoListFile& file) {
    WrittenStatuses& written = LastWritten();
    FileStamp now;
    if (written.valid && written.path == path && StampOf(path, now) && now == written.stamp) {
        file = written.file;
        return CCyoListFile::LoadResult::Read;
    }
    written.valid = false;
    return file.Load(path);
}

void RememberWritten(const std::string& path, const CCyoListFile& file) {
    WrittenStatuses& written = LastWritten();
    written.valid = StampOf(path, written.stamp);
    if (!written.valid) return;
    written.path = path;
    written.file = file;
}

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
    const CCyoListFile::LoadResult read = CurrentStatuses(m_StatusPath, file);
    if (read != CCyoListFile::LoadResult::Read && read != CCyoListFile::LoadResult::Missing) {
        // Writing would replace what could not be read.
        DebugLine("CCyo::SetStatus: The player's statuses cannot be read, not written [" + m_StatusPath + "]");
        return false;
    }
    file.Store(m_List);
    if (!file.Save(m_StatusPath)) {
        // The file may or may not be the one written last.
        LastWritten().valid = false;
        return false;
    }
    RememberWritten(m_StatusPath, file);
    return true;
}

} // namespace Wyx
