#include "platform/system/CSystemData.h"

#include <string>
#include <system_error>
#include <filesystem>

#include "platform/DeviceProfile.h"
#include "platform/debug/Report.h"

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
    std::string root = WithoutTrailingSlash(platform::Profile().dataRoot);
    const std::string& package = packageId.raw();
    if (root.empty()) {
        DebugLine("CSystemData::GetLocalDataPath: The profile has no data root");
        return Glib::ustring();
    }
    if (!IsPlainName(package)) {
        DebugLine("CSystemData::GetLocalDataPath: Unusable package id [" + package + "]");
        return Glib::ustring();
    }
    std::string path = root + "/" + std::to_string(player) + "/" + package;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!std::filesystem::is_directory(path, ec)) {
        DebugLine("CSystemData::GetLocalDataPath: Cannot make [" + path + "]");
        return Glib::ustring();
    }
    return Glib::ustring(path);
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
