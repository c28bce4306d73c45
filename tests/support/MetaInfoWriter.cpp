/*
 * Saves the gathered lines as a package description, replacing an older one, and builds package
 * ids by putting a fixed prefix before the key.
 */
#include "tests/support/MetaInfoWriter.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

std::string MetaInfoWriter::WriteTo(const std::string& folder) const {
    std::filesystem::create_directories(folder);
    std::string path = folder + "/meta.inf";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << m_text;
    return path;
}

std::string PackageIdWithKey(const std::string& key) { return "LP-PKG-EXTRA-01-" + key; }

} // namespace testsupport
