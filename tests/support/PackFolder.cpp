/*
 * Builds a pack on disk step by step. The constructor makes the folder, and each later call writes
 * at once and returns the pack, so calls can be chained in any order.
 */
#include "tests/support/PackFolder.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

PackFolder::PackFolder(const std::string& root, const std::string& name) : m_path(root + "/" + name) {
    std::filesystem::create_directories(m_path);
}

PackFolder PackFolder::WithKey(const std::string& root, const std::string& name, const std::string& key,
                               const std::string& shortName) {
    PackFolder pack(root, name);
    pack.Meta(MetaInfoWriter().PackageId(PackageIdWithKey(key)).ShortName(shortName));
    return pack;
}

PackFolder& PackFolder::Meta(const MetaInfoWriter& meta) {
    meta.WriteTo(m_path);
    return *this;
}

PackFolder& PackFolder::FilesFolder() {
    std::filesystem::create_directories(FilesPath());
    return *this;
}

PackFolder& PackFolder::File(const std::string& relative, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(FilesPath()) / relative;
    // Folders inside relative are made as well: "a/b.txt" first creates Files/a. An absolute path
    // would replace the Files folder in the join, so relative must not be one.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return *this;
}

} // namespace testsupport
