#ifndef MW_SCOPEDMWFILE_H
#define MW_SCOPEDMWFILE_H

#include <cstdio>

#include "engine/core/NoCopy.h"

namespace mw {

// Closes the stream it guards when it goes out of scope, so every early return of a
// reader closes its file.
class SCOPEDMWFILE : public NoCopy {
public:
    explicit SCOPEDMWFILE(FILE* stream) : m_pFile(stream) {}
    virtual ~SCOPEDMWFILE();

    FILE* Get() const { return m_pFile; }
    operator FILE*() const { return m_pFile; }

private:
    FILE* m_pFile;
};

} // namespace mw

#endif
