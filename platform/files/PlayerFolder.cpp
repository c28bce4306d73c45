#include "platform/files/PlayerFolder.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/debug/Report.h"

namespace platform {

namespace {

std::mutex s_Mutex;
// The folders this start has said the line for, each with what in it lacks part of the
// play: the files whose writes failed, and the folder itself when it could not be used or
// part of the play is lost for good (no write takes that away).
std::map<std::string, std::set<std::string>> s_Said;
// What this start has asked FirstThisStart.
std::set<std::string> s_Asked;

// The folder a file of a player's folder is in, as the line names it.
std::string FolderOf(const std::string& file) {
    const std::string::size_type slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : file.substr(0, slash);
}

// Says the line for folder unless said already; lacking is counted as lacking part of the play.
bool Say(const std::string& folder, const std::string& what, int err, const std::string& lacking) {
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        const bool said = s_Said.count(folder) != 0;
        s_Said[folder].insert(lacking);
        if (said) return true;
    }
    const std::string cause = err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string();
    ReportLine(kPlayerFolderLine + what + cause + "; this play will not be kept" +
               (folder.empty() ? std::string() : " [" + folder + "]"));
    return true;
}

} // namespace

const char kPlayerFolderLine[] = "PlayerFolder: ";

bool IsFolderFault(int err) { return err == EACCES || err == EROFS || err == ENOSPC || err == EDQUOT; }

bool SayPlayNotKept(const std::string& folder, const std::string& what, int err) {
    return Say(folder, what, err, folder);
}

bool SayFileNotKept(const std::string& file, int err) {
    if (!IsFolderFault(err)) return false;
    SaySaveNotKept(file, err);
    return true;
}

void SaySaveNotKept(const std::string& file, int err) {
    Say(FolderOf(file), "The game cannot save in this folder", err, file);
}

void SayPlayKeptAgain(const std::string& file) {
    const std::string folder = FolderOf(file);
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        const auto said = s_Said.find(folder);
        if (said == s_Said.end()) return;
        std::set<std::string>& lacking = said->second;
        const std::string beside = file + ".";
        for (auto it = lacking.lower_bound(file); it != lacking.end() && it->compare(0, file.size(), file) == 0;) {
            if (*it == file || it->compare(0, beside.size(), beside) == 0)
                it = lacking.erase(it);
            else
                ++it;
        }
        if (!lacking.empty()) return;
        s_Said.erase(said);
    }
    ReportLine(kPlayerFolderLine + std::string("The game can save in this folder again; this play is kept [") + folder +
               "]");
}

void PartOfThePlayLost(const std::string& file) {
    const std::string folder = FolderOf(file);
    std::lock_guard<std::mutex> lock(s_Mutex);
    const auto said = s_Said.find(folder);
    if (said != s_Said.end()) said->second.insert(folder);
}

bool LacksPartOfThePlay(const std::string& file) {
    std::lock_guard<std::mutex> lock(s_Mutex);
    const auto said = s_Said.find(FolderOf(file));
    return said != s_Said.end() && said->second.count(file) != 0;
}

bool PlayNotKeptSaid() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return !s_Said.empty();
}

bool FirstThisStart(const std::string& what) {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Asked.insert(what).second;
}

void ForgetPlayNotKept() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Said.clear();
    s_Asked.clear();
}

} // namespace platform
