/*
 * Writes a title from its manifest into a temporary directory and keeps it for later callers in
 * the same process. PlaceholderTitleFiles asks PlaceholderTitleFolder for the folder, so listing
 * the files can itself set off the writing. TitleWithout works on copies and leaves its source as
 * it was.
 */
#include "tests/support/PlaceholderTitle.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"

namespace testsupport {

const std::string& PlaceholderTitleFolder(const std::string& manifestPath) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<TempDir>> written;
    // Held through the writing as well, so a second thread asking for the same manifest waits for
    // a finished folder.
    std::lock_guard<std::mutex> hold(lock);
    std::unique_ptr<TempDir>& folder = written[manifestPath];
    if (!folder) {
        auto made = std::make_unique<TempDir>();
        titlegen::Manifest manifest;
        std::string error;
        std::vector<std::string> files;
        if (!titlegen::ReadManifestFile(manifestPath, manifest, error) ||
            !titlegen::WriteTitle(manifest, {*made / "Title", *made / "Shared"}, files, error)) {
            std::fprintf(stderr, "placeholder title folder: %s\n", error.c_str());
            std::abort();
        }
        folder = std::move(made);
    }
    return folder->Path();
}

std::vector<std::string> PlaceholderTitleFiles(const std::string& manifestPath) {
    namespace fs = std::filesystem;
    const fs::path folder = PlaceholderTitleFolder(manifestPath);
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder).string());
    return files;
}

std::string TitleWithout(const std::string& title, const std::string& into, const std::vector<std::string>& files) {
    // No overwrite option is given, so a file already present under into makes the copy throw.
    std::filesystem::copy(title, into, std::filesystem::copy_options::recursive);
    // Removing a path that does not exist is no error: a misspelt name leaves the copy complete.
    for (const std::string& file : files) std::filesystem::remove(into + "/" + file);
    return into;
}

} // namespace testsupport
