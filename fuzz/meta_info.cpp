// Feeds arbitrary text to the package-description reader, the one text file a
// downloaded pack brings. A description is either valid with a package id, or empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/title/CMetaInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Wyx::CMetaInfo info(Glib::ustring("/nonexistent-mw-fuzz-folder"));
    const bool valid = info.SetFromText(std::string(reinterpret_cast<const char*>(data), size));
    if (valid != info.IsValid()) std::abort();
    if (valid && info.GetPackageId().empty()) std::abort();
    if (!valid && (!info.GetPackageId().empty() || info.GetProductId() != 0)) std::abort();
    // Answers must be valid UTF-8, as every caller hands them on as Glib::ustring.
    if (!info.GetShortName().validate() || !info.GetPartNumber().validate()) std::abort();
    return 0;
}
