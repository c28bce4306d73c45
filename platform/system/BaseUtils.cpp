/*
 * Asks stat whether a path resolves; an empty path or any stat error counts as absent.
 */
#include "platform/system/BaseUtils.h"

#include <sys/stat.h>

BaseUtils* BaseUtils::Instance() {
    static BaseUtils s_instance;
    return &s_instance;
}

bool BaseUtils::FileExists(const Glib::ustring& path) const {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}
