#ifndef MW_TESTSUPPORT_PLACEHOLDERTITLE_H
#define MW_TESTSUPPORT_PLACEHOLDERTITLE_H

#include <string>
#include <vector>

namespace testsupport {

// The folder holding "Title" and "Shared" written from the manifest at manifestPath, once
// per process and manifest (the host suites share one title across their runs, which may
// start side by side). It is removed when the process ends. A manifest that cannot be
// read or written aborts: no test of the suite could mean anything.
const std::string& PlaceholderTitleFolder(const std::string& manifestPath);

// Every file of that title, relative to its folder ("Title/meta.inf", "Shared/...",
// "Packs/..."): the paths a writer of the title writes, under whatever folder it writes into.
std::vector<std::string> PlaceholderTitleFiles(const std::string& manifestPath);

// A copy of the title folder at title, made at into, without the listed files (paths
// relative to the folder): a title with assets taken out. Returns into.
std::string TitleWithout(const std::string& title, const std::string& into, const std::vector<std::string>& files);

} // namespace testsupport

#endif
