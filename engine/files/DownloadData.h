#ifndef MW_DOWNLOADDATA_H
#define MW_DOWNLOADDATA_H

#include <string>

namespace mw {

// One downloaded content pack.
struct DownloadData {
    std::string key;     // six characters of the package id from index 16
    char shortName[32];  // the pack's short name, cut to 31 characters, NUL-terminated
    std::string folder;  // the pack's folder, whole

    DownloadData() { shortName[0] = '\0'; }
};

} // namespace mw

#endif
