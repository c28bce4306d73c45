#ifndef TESTS_SUPPORT_PACKFOLDER_H
#define TESTS_SUPPORT_PACKFOLDER_H

#include <string>

#include "tests/support/MetaInfoWriter.h"

namespace testsupport {

// A downloaded-content pack folder: <root>/<name> with an optional "meta.inf" and an
// optional "Files" folder of assets.
class PackFolder {
public:
    PackFolder(const std::string& root, const std::string& name);

    // A pack with a description whose package id carries key at index 16.
    static PackFolder WithKey(const std::string& root, const std::string& name, const std::string& key,
                              const std::string& shortName = "Extra");

    PackFolder& Meta(const MetaInfoWriter& meta);
    // Writes Files/<relative> (making the Files folder).
    PackFolder& File(const std::string& relative, const std::string& content);
    PackFolder& FilesFolder();

    const std::string& Path() const { return m_path; }
    std::string FilesPath() const { return m_path + "/Files"; }

private:
    std::string m_path;
};

} // namespace testsupport

#endif
