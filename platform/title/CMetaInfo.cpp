#include "platform/title/CMetaInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/debug/Report.h"
#include "platform/text/PlainText.h"

namespace Wyx {

const char* const CMetaInfo::kFileName = "meta.inf";

namespace {

const char* const kBlanks = " \t";

// Every fault of the reader: "CMetaInfo::CMetaInfo: <fault> [<path>]", and for a
// malformed file what is wrong with it after that.
void Refuse(const std::string& path, const std::string& fault, const std::string& detail = std::string()) {
    platform::ReportAsset("CMetaInfo::CMetaInfo: %s [%s]%s%s", fault.c_str(), path.c_str(), detail.empty() ? "" : ": ",
                          detail.c_str());
}

std::string Trim(const std::string& s) { return platform::Trim(s, kBlanks); }

} // namespace

CMetaInfo::CMetaInfo(const Glib::ustring& folder) {
    Clear();
    std::string path = folder.raw() + "/" + kFileName;
    std::string text;
    const platform::SmallFileResult read = platform::ReadSmallFile(path, kMaxFileSize, text);
    if (read != platform::SmallFileResult::Read) {
        const int err = errno;
        if (read == platform::SmallFileResult::TooBig)
            Refuse(path, "File larger than " + std::to_string(kMaxFileSize) + " bytes");
        // A description there that cannot be read is no missing one: said, with its cause.
        // ReadSmallFile says EISDIR for whatever stands there that is no regular file.
        if (read == platform::SmallFileResult::Failed)
            Refuse(path, err == EISDIR ? std::string("Not a regular file")
                                       : "Cannot read (" + std::string(std::strerror(err)) + ")");
        return;
    }
    if (SetFromText(text)) return;
    // A description with no entry at all is a title or pack that gives no package id: its
    // folder's name stands in, and nothing in it is damaged.
    if (m_bNoEntry)
        platform::Report("CMetaInfo::CMetaInfo: Malformed package description [%s]: %s", path.c_str(),
                         m_Fault.c_str());
    else
        Refuse(path, "Malformed package description", m_Fault);
}

void CMetaInfo::Clear() {
    m_bValid = false;
    m_PackageId.clear();
    m_ShortName.clear();
    m_ProductId = 0;
    m_PartNumber.clear();
    m_PackageVersion.clear();
    m_Fault.clear();
    m_bNoEntry = false;
}

bool CMetaInfo::Malformed(std::size_t line, const std::string& fault) {
    m_Fault = line ? "line " + std::to_string(line) + ": " + fault : fault;
    return false;
}

bool CMetaInfo::SetFromText(const std::string& text) {
    Clear();
    if (text.size() > kMaxFileSize) return Malformed(0, "longer than " + std::to_string(kMaxFileSize) + " bytes");
    // Glib::ustring assumes valid UTF-8; check before anything is stored in one.
    if (text.find('\0') != std::string::npos) return Malformed(0, "holds a NUL byte");
    Glib::ustring whole(text);
    if (!whole.validate()) return Malformed(0, "not UTF-8 text");

    std::string packageId, shortName, partNumber, packageVersion;
    std::uint32_t productId = 0;
    std::set<std::string> seen;
    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    while (pos < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::size_t eq = trimmed.find('=');
        if (eq == std::string::npos) return Malformed(lineNumber, "no '='");
        std::string key = Trim(trimmed.substr(0, eq));
        std::string value = Trim(trimmed.substr(eq + 1));
        if (key.empty()) return Malformed(lineNumber, "no key before '='");
        if (!seen.insert(key).second) return Malformed(lineNumber, key + " given twice");
        if (key == "PackageId") {
            packageId = value;
        } else if (key == "ShortName") {
            shortName = value;
        } else if (key == "ProductId") {
            if (!platform::ParseU32(value, productId)) return Malformed(lineNumber, "ProductId is not a 32-bit number");
        } else if (key == "PartNumber") {
            partNumber = value;
        } else if (key == "PackageVersion") {
            packageVersion = value;
        }
        // Other keys are left for newer tools.
    }
    if (packageId.empty()) {
        m_bNoEntry = seen.empty();
        return Malformed(0, "no PackageId");
    }

    m_PackageId = packageId;
    m_ShortName = shortName;
    m_ProductId = productId;
    m_PartNumber = partNumber;
    m_PackageVersion = packageVersion;
    m_bValid = true;
    return true;
}

} // namespace Wyx
