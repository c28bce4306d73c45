#include "platform/files/PlayerFolder.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/debug/Report.h"

namespace platform {

namespace {

std::mutex s_Mutex;
// The folders this start has said the line for.
std::set<std::string> s_Said;

// The folder a file of a player's folder is in, as the line names it.
std::string FolderOf(const std::string& file) {
    const std::string::size_type slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : file.substr(0, slash);
}

} // namespace

const char kPlayerFolderLine[] = "PlayerFolder: ";

bool IsFolderFault(int err) { return err == EACCES || err == EROFS || err == ENOSPC || err == EDQUOT; }

bool SayPlayNotKept(const std::string& folder, const std::string& what, int err) {
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (!s_Said.insert(folder).second) return true;
    }
    const std::string cause = err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string();
    ReportLine(kPlayerFolderLine + what + cause + "; this play will not be kept [" + folder + "]");
    return true;
}

bool SayFileNotKept(const std::string& file, int err) {
    if (!IsFolderFault(err)) return false;
    return SayPlayNotKept(FolderOf(file), "The game cannot save in this folder", err);
}

void SayPlayKeptAgain(const std::string& file) {
    const std::string folder = FolderOf(file);
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (s_Said.erase(folder) == 0) return;
    }
    ReportLine(kPlayerFolderLine + std::string("The game can save in this folder again; this play is kept [") + folder +
               "]");
}

bool PlayNotKeptSaid() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return !s_Said.empty();
}

void ForgetPlayNotKept() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Said.clear();
}

} // namespace platform
