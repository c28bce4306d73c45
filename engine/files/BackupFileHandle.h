#ifndef MW_BACKUPFILEHANDLE_H
#define MW_BACKUPFILEHANDLE_H

#include <cstdio>

namespace mw {

// What a backup file's opening operations return; each fills only its own field.
struct BackupFileHandle {
    FILE* stream; // null when not opened as a stream
    int fd;       // -1 when not opened as a descriptor

    BackupFileHandle() : stream(nullptr), fd(-1) {}
};

} // namespace mw

#endif
