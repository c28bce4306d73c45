#ifndef PLATFORM_TITLE_CMETAINFO_H
#define PLATFORM_TITLE_CMETAINFO_H

#include <cstdint>
#include <string>

#include <glibmm/ustring.h>

namespace Wyx {

// A package's description, read from "<folder>/meta.inf": UTF-8 text of "key=value"
// lines (keys PackageId, ShortName, ProductId, PartNumber, PackageVersion; blank lines
// and lines starting with '#' are skipped; blanks around keys and values are dropped).
// A missing, oversized or malformed file gives an invalid description whose answers
// are all empty or 0.
class CMetaInfo {
public:
    static const std::size_t kMaxFileSize = 64 * 1024;

    explicit CMetaInfo(const Glib::ustring& folder);

    bool IsValid() const { return m_bValid; }
    Glib::ustring GetPackageId() const { return m_PackageId; }
    Glib::ustring GetShortName() const { return m_ShortName; }
    std::uint32_t GetProductId() const { return m_ProductId; }
    Glib::ustring GetPartNumber() const { return m_PartNumber; }
    Glib::ustring GetPackageVersion() const { return m_PackageVersion; }

    // Replaces the description with one parsed from the text of a meta.inf file;
    // returns IsValid(). The constructor reads the file through it.
    bool SetFromText(const std::string& text);

private:
    void Clear();

    bool m_bValid;
    Glib::ustring m_PackageId;
    Glib::ustring m_ShortName;
    std::uint32_t m_ProductId;
    Glib::ustring m_PartNumber;
    Glib::ustring m_PackageVersion;
};

} // namespace Wyx

#endif
