#include "platform/log/CLogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/atomic/AtomicFile.h"
#include "platform/debug/Report.h"
#include "platform/files/PlayerFolder.h"
#include "platform/files/RegularFile.h"
#include "platform/log/CTitleExit.h"
#include "platform/system/CSystemData.h"
#include "platform/title/CSystem.h"

const char* const CLogFile::kFileName = "ActivityLog.txt";

namespace {

void DebugLine(const std::string& line) { platform::ReportLine(line); }

enum class ReadResult { Read, Missing, NotRegular, Failed };

// The last limit bytes of the file at most; cut tells that the front was left out, so
// the first line read may be a piece of a longer one. NotRegular: found says what stands
// there instead.
ReadResult ReadTail(const std::string& path, std::size_t limit, std::string& text, bool& cut,
                    platform::FileKind& found) {
    text.clear();
    cut = false;
    FILE* f = platform::OpenRegularStream(path.c_str(), "rb", &found);
    if (f == nullptr) {
        if (errno == ENOENT) return ReadResult::Missing;
        return found == platform::FileKind::Missing ? ReadResult::Failed : ReadResult::NotRegular;
    }
    struct stat st;
    if (fstat(fileno(f), &st) != 0) {
        const int err = errno;
        std::fclose(f);
        errno = err;
        return ReadResult::Failed;
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    if (size > limit) {
        cut = true;
        if (fseeko(f, static_cast<off_t>(size - limit), SEEK_SET) != 0) {
            const int err = errno;
            std::fclose(f);
            errno = err;
            return ReadResult::Failed;
        }
    }
    text.assign(size > limit ? limit : size, '\0');
    const std::size_t n = text.empty() ? 0 : std::fread(&text[0], 1, text.size(), f);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        errno = err;
        return ReadResult::Failed;
    }
    // The file may have shrunk since the size was taken.
    text.resize(n);
    return ReadResult::Read;
}

bool WriteWhole(const std::string& path, const std::string& text) {
    FILE* f = fopenAtomic(path.c_str(), "wb");
    if (f == nullptr) return false;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
        const int err = errno;
        fabandonAtomic(f);
        errno = err;
        return false;
    }
    return fcloseAtomic(f) == 0;
}

} // namespace

CLogFile* CLogFile::Instance() {
    static CLogFile s_instance;
    return &s_instance;
}

bool CLogFile::IsProfileSet() const {
    return !Wyx::IsNoPlayer(Wyx::CSystem().GetCurrentPlayerID());
}

Glib::ustring CLogFile::GetPath() const {
    const Wyx::tPlayerID player = Wyx::CSystem().GetCurrentPlayerID();
    if (Wyx::IsNoPlayer(player)) return Glib::ustring();
    CSystemData* data = CSystemData::Instance();
    const std::string folder = data->GetLocalDataPath(player, data->GetCurrentGamePackageID()).raw();
    if (folder.empty()) return Glib::ustring();
    return Glib::ustring(folder + "/" + kFileName);
}

bool CLogFile::Append(const LogData::CLogData& record) {
    if (!IsProfileSet()) return true;
    const std::string line = record.ToLine();
    if (line.size() > kMaxLineSize) {
        DebugLine("CLogFile::Append: Record longer than " + std::to_string(kMaxLineSize) + " bytes refused [" +
                  record.GetKind() + "]");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Held.empty() && !platform::LacksPartOfThePlay(m_HeldPath)) {
        // Held by a start that is over: not this play's to write.
        m_Held.clear();
        m_HeldSize = 0;
    }
    const std::string path = GetPath().raw();
    // Another player's log: the records held for the one before will find no later write.
    if (!m_Held.empty() && !path.empty() && path != m_HeldPath) DropHeld();
    bool written = false;
    if (path.empty()) {
        // A folder that cannot be made or entered was said once already, for the whole play.
        if (!platform::PlayNotKeptSaid())
            DebugLine(std::string("CLogFile::Append: No data folder for the player, record lost [") +
                      record.GetKind() + "]");
    } else {
        written = Write(path, &line);
    }
    // The title's exit record is the last of its play: what is held now will not be written.
    if (dynamic_cast<const LogData::Corvel::CTitleExit*>(&record) != nullptr) DropHeld();
    return written;
}

bool CLogFile::WriteHeld() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Held.empty()) return true;
    if (!platform::LacksPartOfThePlay(m_HeldPath)) {
        m_Held.clear();
        m_HeldSize = 0;
        return true;
    }
    return Write(m_HeldPath, nullptr);
}

bool CLogFile::Write(const std::string& path, const std::string* line) {
    std::string old;
    bool cut = false;
    platform::FileKind found = platform::FileKind::Missing;
    const ReadResult read = ReadTail(path, kMaxFileSize, old, cut, found);
    // A fifo or a socket in the log's place keeps no records: a new log takes its name,
    // so that this run's records and the next runs' are kept. Anything else the log
    // cannot be read from may hold what is not ours to replace.
    const bool replacing = read == ReadResult::NotRegular && platform::HoldsNothing(found);
    if (read == ReadResult::Failed || (read == ReadResult::NotRegular && !replacing)) {
        const std::string why = read == ReadResult::Failed ? std::string(std::strerror(errno))
                                                           : std::string("Not a regular file: ") +
                                                                 platform::KindWords(found);
        // The records held wait for the next write, which may read the log.
        if (line) DebugLine("CLogFile::Append: Cannot read the log (" + why + "), record lost [" + path + "]");
        return false;
    }
    if (cut) {
        const std::string::size_type newline = old.find('\n');
        old.erase(0, newline == std::string::npos ? old.size() : newline + 1);
    }
    // Every record goes in whole with its newline: a log ending without one was damaged.
    if (!old.empty() && old.back() != '\n')
        DebugLine("CLogFile::Append: Last line cut short (no newline); ended before the new record [" + path + "]");
    std::vector<std::string> lines = m_Held;
    if (line) lines.push_back(*line);
    bool trimmed = false;
    const std::string text = AppendLines(old, lines, kMaxFileSize, trimmed);
    if (!WriteWhole(path, text)) {
        const int err = errno;
        if (platform::SayFileNotKept(path, err)) {
            // The folder's fault, said for the play: kept until the folder takes it.
            if (line) Hold(path, *line);
        } else if (line) {
            DebugLine("CLogFile::Append: Cannot write the log (" + std::string(std::strerror(err)) +
                      "), record lost [" + path + "]");
        }
        return false;
    }
    // Said once it is so: a write that failed dropped nothing.
    if (cut || trimmed) DebugLine("CLogFile::Append: Log full, oldest records dropped [" + path + "]");
    if (replacing)
        DebugLine(std::string("CLogFile::Append: Not a regular file (") + platform::KindWords(found) +
                  "); a new log is written in its place [" + path + "]");
    m_Held.clear();
    m_HeldSize = 0;
    platform::SayPlayKeptAgain(path);
    return true;
}

void CLogFile::Hold(const std::string& path, const std::string& line) {
    m_HeldPath = path;
    m_Held.push_back(line);
    m_HeldSize += line.size() + 1;
    // More than the log keeps would be trimmed from it anyway; the newest is always kept.
    while (m_HeldSize > kMaxFileSize && m_Held.size() > 1) {
        const std::string& oldest = m_Held.front();
        DebugLine("CLogFile: A " + oldest.substr(0, oldest.find('\t')) +
                  " record is lost: more records wait to be written than the log keeps [" + path + "]");
        m_HeldSize -= oldest.size() + 1;
        m_Held.erase(m_Held.begin());
        platform::PartOfThePlayLost(path);
    }
}

void CLogFile::DropHeld() {
    if (m_Held.empty()) return;
    const std::size_t n = m_Held.size();
    DebugLine("CLogFile: " + std::to_string(n) + (n == 1 ? " record" : " records") + " of this play could not be " +
              "written and " + (n == 1 ? "is" : "are") + " lost [" + m_HeldPath + "]");
    platform::PartOfThePlayLost(m_HeldPath);
    m_Held.clear();
    m_HeldSize = 0;
}

std::string CLogFile::AppendLine(const std::string& old, const std::string& line, std::size_t limit, bool& trimmed) {
    return AppendLines(old, std::vector<std::string>{line}, limit, trimmed);
}

std::string CLogFile::AppendLines(const std::string& old, const std::vector<std::string>& lines, std::size_t limit,
                                  bool& trimmed) {
    trimmed = false;
    std::size_t size = old.size() + 1;
    for (const std::string& line : lines) size += line.size() + 1;
    std::string text;
    text.reserve(size);
    text = old;
    if (!text.empty() && text.back() != '\n') text += '\n';
    // Where the log begins in text: the lines before it are dropped, once, at the end.
    std::size_t start = 0;
    const std::size_t keep = limit / 4 * 3;
    for (const std::string& line : lines) {
        const std::size_t lineStart = text.size();
        text += line;
        text += '\n';
        if (text.size() - start <= limit) continue;

        trimmed = true;
        std::size_t from = text.size() - start > keep ? text.size() - keep : start;
        // Only whole lines go, and never the new one.
        if (from > lineStart) from = lineStart;
        if (from > start && text[from - 1] != '\n') {
            const std::string::size_type newline = text.find('\n', from);
            from = newline < lineStart ? newline + 1 : lineStart;
        }
        start = from;
    }
    text.erase(0, start);
    return text;
}
