#ifndef TESTS_SUPPORT_METAINFOWRITER_H
#define TESTS_SUPPORT_METAINFOWRITER_H

#include <cstdint>
#include <string>

namespace testsupport {

// Writes a package description ("meta.inf"): one "key=value" line per field set.
class MetaInfoWriter {
public:
    MetaInfoWriter& PackageId(const std::string& v) { return Field("PackageId", v); }
    MetaInfoWriter& ShortName(const std::string& v) { return Field("ShortName", v); }
    MetaInfoWriter& ProductId(std::uint32_t v) { return Field("ProductId", std::to_string(v)); }
    MetaInfoWriter& PartNumber(const std::string& v) { return Field("PartNumber", v); }
    MetaInfoWriter& PackageVersion(const std::string& v) { return Field("PackageVersion", v); }
    MetaInfoWriter& Field(const std::string& key, const std::string& value) { return Line(key + "=" + value); }
    // Any text as one line (comments, damaged lines).
    MetaInfoWriter& Line(const std::string& text) { m_text += text + "\n"; return *this; }

    const std::string& Text() const { return m_text; }
    // Writes folder + "/meta.inf" (creating the folder); returns the file's path.
    std::string WriteTo(const std::string& folder) const;

private:
    std::string m_text;
};

// A package id of 16 characters followed by key: a pack's key sits at index 16.
std::string PackageIdWithKey(const std::string& key);

} // namespace testsupport

#endif
