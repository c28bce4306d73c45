#include "platform/system/CSystemData.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/DeviceProfile.h"
#include "platform/debug/Report.h"
#include "platform/files/PathWalk.h"
#include "platform/files/PlayerFolder.h"

namespace {

void DebugLine(const std::string& line) {
    platform::Report("%s", line.c_str());
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The player's folder at path is not there to use: the first part of it, from the root,
// that is no folder or cannot be entered (where the walk stopped), else why it could not
// be made (made: the error of making it). Said as the start's one line that the play will
// not be kept.
void SayWhyNoFolder(const std::string& path, const platform::PathStop& stop, int made) {
    if (stop.kind == platform::PathStop::NotFolder)
        platform::SayPlayNotKept(path, stop.at + " is not a folder", 0);
    else if (stop.kind == platform::PathStop::Shut)
        platform::SayPlayNotKept(path, "The folder " + stop.at + " cannot be entered", stop.err);
    else
        platform::SayPlayNotKept(path, "The folder cannot be made", made);
}

} // namespace

bool CSystemData::IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

CSystemData* CSystemData::Instance() {
    static CSystemData s_instance;
    return &s_instance;
}

Glib::ustring CSystemData::GetCurrentTitlePath() const {
    return Glib::ustring(WithoutTrailingSlash(platform::Profile().titlePath));
}

Glib::ustring CSystemData::GetDownloadsPath() const {
    return Glib::ustring(WithoutTrailingSlash(platform::Profile().downloadsPath));
}

Glib::ustring CSystemData::GetBasePath() const {
    return Glib::ustring(WithoutTrailingSlash(platform::Profile().basePath));
}

Glib::ustring CSystemData::GetCartPath() const {
    return Glib::ustring(WithoutTrailingSlash(platform::Profile().cartPath));
}

Glib::ustring CSystemData::GetCurrentGamePackageID() const {
    return Glib::ustring(platform::Profile().packageId);
}

Glib::ustring CSystemData::GetLocalDataPath(Wyx::tPlayerID player, const Glib::ustring& packageId) const {
    // No profile chosen (a guest's play): nothing of it is kept, said once a start as any
    // other cause, and no folder is made for it.
    if (Wyx::IsNoPlayer(player)) {
        platform::SayPlayNotKept(std::string(), "No player profile is chosen on the device", 0);
        return Glib::ustring();
    }
    std::string root = WithoutTrailingSlash(platform::Profile().dataRoot);
    const std::string& package = packageId.raw();
    if (root.empty()) {
        // Nowhere to keep the play (a desktop run given no player data): said once a start,
        // as any other cause, rather than at every save.
        platform::SayPlayNotKept(std::string(), "The device gives the game no folder to save in", 0);
        return Glib::ustring();
    }
    if (!IsPlainName(package)) {
        DebugLine("CSystemData::GetLocalDataPath: Unusable package id [" + package + "]");
        return Glib::ustring();
    }
    std::string path = root + "/" + std::to_string(player) + "/" + package;
    std::error_code made;
    std::filesystem::create_directories(path, made);
    // A folder the player may enter is used even when it cannot be written: what it holds
    // is read, and the first write that fails says so.
    const platform::PathStop stop = platform::WalkFolders(path);
    if (stop.kind == platform::PathStop::Folder) return Glib::ustring(path);
    SayWhyNoFolder(path, stop, made.value());
    return Glib::ustring();
}

Glib::ustring CSystemData::StartLocalData(Wyx::tPlayerID player, const Glib::ustring& packageId) const {
    platform::ForgetPlayNotKept();
    return GetLocalDataPath(player, packageId);
}

Glib::ustring CSystemData::FindAudio(const Glib::ustring& name) const {
    const std::string& file = name.raw();
    std::string folder = WithoutTrailingSlash(platform::Profile().sharedAudioPath);
    if (folder.empty() || !IsPlainName(file) || !EndsWith(file, ".ogg")) return Glib::ustring();
    std::string path = folder + "/" + file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Glib::ustring();
    return Glib::ustring(path);
}
