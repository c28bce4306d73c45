#ifndef PLATFORM_SYSTEM_BASEUTILS_H
#define PLATFORM_SYSTEM_BASEUTILS_H

#include <glibmm/ustring.h>

// Small device utilities. One process-wide object.
class BaseUtils {
public:
    static BaseUtils* Instance();

    // Whether a file or folder exists at the path.
    bool FileExists(const Glib::ustring& path) const;

private:
    BaseUtils() {}
    BaseUtils(const BaseUtils&) = delete;
    BaseUtils& operator=(const BaseUtils&) = delete;
};

#endif
