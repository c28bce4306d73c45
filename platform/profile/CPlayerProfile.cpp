#include "platform/profile/CPlayerProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>

#include "platform/DeviceProfile.h"
#include "platform/atomic/AtomicFile.h"
#include "platform/debug/Report.h"
#include "platform/files/PlayerFolder.h"
#include "platform/files/RegularFile.h"
#include "platform/system/CSystemData.h"
#include "platform/text/PlainText.h"

namespace Wyx {

const char* const CPlayerProfile::kFileName = "PlayerProfile.txt";

namespace {

const char* const kBlanks = " \t\r";

void DebugLine(const std::string& line) { platform::ReportLine(line); }

std::string Trim(const std::string& s) { return platform::Trim(s, kBlanks); }

bool IsGrade(std::uint32_t grade) {
    return grade <= CPlayerProfile::kHighestGrade || grade == CPlayerProfile::kNoGrade;
}

// Keys that newer tools may add: letters, digits and "_.-".
bool IsPlainKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The profiles whose folder could not take them: each file's text as it is to be written.
std::mutex s_HeldMutex;
std::map<std::string, std::string> s_Held;

// What is held for path, when this start holds it; true then.
bool FindHeld(const std::string& path, std::string& text) {
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    const auto held = s_Held.find(path);
    if (held == s_Held.end()) return false;
    // Held by a start that is over: not this play's to write.
    if (!platform::LacksPartOfThePlay(path)) {
        s_Held.erase(held);
        return false;
    }
    text = held->second;
    return true;
}

// Replaces the file at path with text; false with errno set when it could not.
bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopenAtomic(path.c_str(), "wb");
    if (f == nullptr) return false;
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
        const int err = errno;
        fabandonAtomic(f);
        errno = err;
        return false;
    }
    return fcloseAtomic(f) == 0;
}

// Removes the temporaries that writes of the file at path killed before this start left;
// one that has to stay is named.
void ClearStrays(const std::string& path) {
    std::vector<AtomicStray> left;
    fclearAtomic(path.c_str(), &left);
    for (const AtomicStray& stray : left)
        DebugLine("CPlayerProfile: Stray temporary: " + stray.fault + " [" + stray.path + "]");
}

} // namespace

CPlayerProfile::CPlayerProfile(tPlayerID player) : m_Player(player), m_bWritable(true), m_Grade(kNoGrade) {
    Load();
}

void CPlayerProfile::Load() {
    if (IsNoPlayer(m_Player)) return;
    CSystemData* data = CSystemData::Instance();
    const std::string folder = data->GetLocalDataPath(m_Player, data->GetCurrentGamePackageID()).raw();
    if (folder.empty()) return;
    m_Path = folder + "/" + kFileName;
    // A start must not keep what killed writes left: the profile is written only when it
    // changes, which may never come once every badge is given.
    if (platform::FirstThisStart("CPlayerProfile strays [" + m_Path + "]")) ClearStrays(m_Path);

    std::string text;
    // What this start gave and the folder could not take yet is the newer profile.
    if (FindHeld(m_Path, text)) {
        SetFromText(text, m_Path);
        ApplyDeviceGrade();
        return;
    }
    platform::FileKind found = platform::FileKind::Missing;
    switch (platform::ReadSmallFile(m_Path, kMaxFileSize, text, &found)) {
    case platform::SmallFileResult::Read:
        SetFromText(text, m_Path);
        break;
    case platform::SmallFileResult::Missing:
        break;
    case platform::SmallFileResult::TooBig:
        DebugLine("CPlayerProfile: File larger than " + std::to_string(kMaxFileSize) +
                  " bytes, read as an empty profile [" + m_Path + "]");
        break;
    case platform::SmallFileResult::Failed: {
        const int err = errno;
        // A fifo or a socket keeps no profile: one is written in its place, as the log is,
        // so that the badges reach it. Anything else is what could not be read, and
        // writing would replace it. Said once a start, though the title builds a profile
        // for every badge it gives.
        const bool replacing = err == EISDIR && platform::HoldsNothing(found);
        if (!replacing) m_bWritable = false;
        if (!platform::FirstThisStart("CPlayerProfile unread [" + m_Path + "]")) break;
        // ReadSmallFile says EISDIR for whatever stands there that is no regular file.
        const std::string kind = std::string("Not a regular file (") + platform::KindWords(found) + ")";
        DebugLine(replacing   ? "CPlayerProfile: " + kind + "; a new profile is written in its place [" + m_Path + "]"
                  : err == EISDIR ? "CPlayerProfile: " + kind + ", the profile will not be written [" + m_Path + "]"
                                  : "CPlayerProfile: Cannot read the profile (" + std::string(std::strerror(err)) +
                                        "), it will not be written [" + m_Path + "]");
        break;
    }
    }
    ApplyDeviceGrade();
}

void CPlayerProfile::ApplyDeviceGrade() {
    if (m_Player != platform::Profile().playerId) return;
    const std::uint32_t grade = platform::Profile().grade;
    if (grade == kNoGrade) return;
    if (!IsGrade(grade)) {
        DebugLine("CPlayerProfile: Device grade " + std::to_string(grade) + " out of range, ignored");
        return;
    }
    m_Grade = grade;
}

bool CPlayerProfile::SetFromText(const std::string& text, const std::string& source) {
    m_Grade = kNoGrade;
    m_Badges.clear();
    m_OtherLines.clear();
    if (text.size() > kMaxFileSize) {
        DebugLine("CPlayerProfile: File larger than " + std::to_string(kMaxFileSize) +
                  " bytes, read as an empty profile [" + source + "]");
        return false;
    }

    std::size_t faults = 0;
    std::size_t firstFaultLine = 0;
    const char* firstFault = "";
    auto fault = [&](std::size_t lineNumber, const char* what) {
        if (faults++ == 0) {
            firstFaultLine = lineNumber;
            firstFault = what;
        }
    };
    bool haveGrade = false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (trimmed.find('\0') != std::string::npos) {
            fault(lineNumber, "NUL byte");
            continue;
        }
        const std::size_t eq = trimmed.find('=');
        if (eq == std::string::npos) {
            fault(lineNumber, "no '='");
            continue;
        }
        const std::string key = Trim(trimmed.substr(0, eq));
        const std::string value = Trim(trimmed.substr(eq + 1));
        std::uint32_t number = 0;
        if (key == "Grade") {
            if (haveGrade) {
                fault(lineNumber, "repeated grade");
            } else if (!platform::ParseU32(value, number) || !IsGrade(number)) {
                fault(lineNumber, "grade not 0 to 8 or 255");
            } else {
                m_Grade = number;
                haveGrade = true;
            }
        } else if (key == "Badge") {
            if (!platform::ParseU32(value, number)) {
                fault(lineNumber, "badge id not a number");
            } else if (HasBadge(number)) {
                fault(lineNumber, "repeated badge");
            } else {
                m_Badges.push_back(number);
            }
        } else if (IsPlainKey(key)) {
            m_OtherLines.push_back(key + "=" + value);
        } else {
            fault(lineNumber, "malformed key");
        }
    }
    // Said once a start: the title reads the profile again at every badge and grade check.
    if (faults != 0) {
        const std::string line = "CPlayerProfile: " + std::to_string(faults) + " line(s) left out, the first at line " +
                                 std::to_string(firstFaultLine) + ": " + firstFault + " [" + source + "]";
        if (platform::FirstThisStart(line)) DebugLine(line);
    }
    return faults == 0;
}

std::string CPlayerProfile::ToText() const {
    std::string text = "Grade=" + std::to_string(m_Grade) + "\n";
    for (std::uint32_t badge : m_Badges) text += "Badge=" + std::to_string(badge) + "\n";
    for (const std::string& line : m_OtherLines) text += line + "\n";
    return text;
}

bool CPlayerProfile::HasBadge(std::uint32_t badgeId) const {
    return std::find(m_Badges.begin(), m_Badges.end(), badgeId) != m_Badges.end();
}

bool CPlayerProfile::AddBadge(std::uint32_t badgeId) {
    if (!IsValid()) return false;
    if (HasBadge(badgeId)) return true;
    m_Badges.push_back(badgeId);
    if (Save() != Saved::Failed) return true;
    m_Badges.pop_back();
    return false;
}

bool CPlayerProfile::SetGrade(std::uint32_t grade) {
    if (!IsGrade(grade)) {
        DebugLine("CPlayerProfile::SetGrade: Grade " + std::to_string(grade) + " out of range");
        return false;
    }
    if (!IsValid()) return false;
    const std::uint32_t old = m_Grade;
    m_Grade = grade;
    if (Save() != Saved::Failed) return true;
    m_Grade = old;
    return false;
}

CPlayerProfile::Saved CPlayerProfile::Save() {
    // The line that the profile could not be read said it will not be written.
    if (!m_bWritable) return Saved::Failed;
    const std::string text = ToText();
    if (text.size() > kMaxFileSize) {
        DebugLine("CPlayerProfile: Not written, the profile would pass " + std::to_string(kMaxFileSize) + " bytes [" +
                  m_Path + "]");
        return Saved::Failed;
    }
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    if (WriteText(m_Path, text)) {
        s_Held.erase(m_Path);
        platform::SayPlayKeptAgain(m_Path);
        return Saved::Written;
    }
    const int err = errno;
    // A folder the game cannot write in is said once for the play, not at every profile
    // write; what it could not take is written when it can.
    if (platform::SayFileNotKept(m_Path, err)) {
        s_Held[m_Path] = text;
        return Saved::Held;
    }
    DebugLine("CPlayerProfile: Cannot write the profile (" + std::string(std::strerror(err)) + ") [" + m_Path + "]");
    return Saved::Failed;
}

void CPlayerProfile::WriteHeld() {
    std::lock_guard<std::mutex> lock(s_HeldMutex);
    for (auto held = s_Held.begin(); held != s_Held.end();) {
        if (!platform::LacksPartOfThePlay(held->first)) {
            held = s_Held.erase(held);
            continue;
        }
        if (WriteText(held->first, held->second)) {
            platform::SayPlayKeptAgain(held->first);
            held = s_Held.erase(held);
            continue;
        }
        const int err = errno;
        if (platform::SayFileNotKept(held->first, err)) {
            ++held;
        } else {
            // Not the folder's fault: lost, as a change that meets it is.
            DebugLine("CPlayerProfile: Cannot write the profile (" + std::string(std::strerror(err)) + ") [" +
                      held->first + "]");
            platform::PartOfThePlayLost(held->first);
            held = s_Held.erase(held);
        }
    }
}

} // namespace Wyx
