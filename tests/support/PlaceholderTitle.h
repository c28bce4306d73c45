#ifndef MW_TESTSUPPORT_PLACEHOLDERTITLE_H
#define MW_TESTSUPPORT_PLACEHOLDERTITLE_H

#include <string>

namespace testsupport {

// The folder holding "Title" and "Shared" written from the manifest at manifestPath, once
// per process and manifest (the host suites share one title across their runs, which may
// start side by side). It is removed when the process ends. A manifest that cannot be
// read or written aborts: no test of the suite could mean anything.
const std::string& PlaceholderTitleFolder(const std::string& manifestPath);

} // namespace testsupport

#endif
