#include "platform/title/CMetaInfo.h"

#include <cstdio>
#include <set>
#include <sys/stat.h>

#include "platform/debug/Report.h"

namespace Wyx {

namespace {

const char* const kBlanks = " \t";

void DebugLine(const std::string& line) {
    platform::Report("%s", line.c_str());
}

std::string Trim(const std::string& s) {
    std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string::npos) return std::string();
    std::size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool ParseU32(const std::string& text, std::uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// Reads at most limit + 1 bytes so an oversized file is seen as such without reading it all.
bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& text, bool& tooBig) {
    tooBig = false;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    text.assign(limit + 1, '\0');
    std::size_t n = std::fread(&text[0], 1, limit + 1, f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    if (n > limit) {
        tooBig = true;
        return false;
    }
    text.resize(n);
    return true;
}

} // namespace

CMetaInfo::CMetaInfo(const Glib::ustring& folder) {
    Clear();
    std::string path = folder.raw() + "/meta.inf";
    std::string text;
    bool tooBig = false;
    if (!ReadSmallFile(path, kMaxFileSize, text, tooBig)) {
        if (tooBig) {
            DebugLine("CMetaInfo::CMetaInfo: File larger than " + std::to_string(kMaxFileSize) + " bytes [" + path +
                      "]");
        }
        return;
    }
    if (!SetFromText(text)) DebugLine("CMetaInfo::CMetaInfo: Malformed package description [" + path + "]");
}

void CMetaInfo::Clear() {
    m_bValid = false;
    m_PackageId.clear();
    m_ShortName.clear();
    m_ProductId = 0;
    m_PartNumber.clear();
    m_PackageVersion.clear();
}

bool CMetaInfo::SetFromText(const std::string& text) {
    Clear();
    if (text.size() > kMaxFileSize) return false;
    // Glib::ustring assumes valid UTF-8; check before anything is stored in one.
    Glib::ustring whole(text);
    if (!whole.validate() || text.find('\0') != std::string::npos) return false;

    std::string packageId, shortName, partNumber, packageVersion;
    std::uint32_t productId = 0;
    std::set<std::string> seen;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::size_t eq = trimmed.find('=');
        if (eq == std::string::npos) return false;
        std::string key = Trim(trimmed.substr(0, eq));
        std::string value = Trim(trimmed.substr(eq + 1));
        if (key.empty() || !seen.insert(key).second) return false;
        if (key == "PackageId") {
            packageId = value;
        } else if (key == "ShortName") {
            shortName = value;
        } else if (key == "ProductId") {
            if (!ParseU32(value, productId)) return false;
        } else if (key == "PartNumber") {
            partNumber = value;
        } else if (key == "PackageVersion") {
            packageVersion = value;
        }
        // Other keys are left for newer tools.
    }
    if (packageId.empty()) return false;

    m_PackageId = packageId;
    m_ShortName = shortName;
    m_ProductId = productId;
    m_PartNumber = partNumber;
    m_PackageVersion = packageVersion;
    m_bValid = true;
    return true;
}

} // namespace Wyx
