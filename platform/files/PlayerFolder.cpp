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
    const std::string::size_type slash = file.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : file.substr(0, slash);
    return SayPlayNotKept(folder, "The game cannot save in this folder", err);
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
