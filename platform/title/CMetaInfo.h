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
    // "meta.inf": in a title folder, the first file a title's start reads (the device
    // names the player's data folder by its PackageId before the title runs).
    static const char* const kFileName;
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
    // What made the last SetFromText fail ("line 3: no '='"), or "".
    const std::string& GetFault() const { return m_Fault; }

private:
    void Clear();
    // Records the fault (line 0: the whole file) and returns false.
    bool Malformed(std::size_t line, const std::string& fault);

    bool m_bValid = false;
    Glib::ustring m_PackageId;
    Glib::ustring m_ShortName;
    std::uint32_t m_ProductId = 0;
    Glib::ustring m_PartNumber;
    Glib::ustring m_PackageVersion;
    std::string m_Fault;
    // The last text held no entry, blank and comment lines only (an empty file).
    bool m_bNoEntry = false;
};

} // namespace Wyx

#endif
