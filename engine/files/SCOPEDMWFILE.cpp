/*
 * Closes the guarded stream through FileSystem, skipping a null one.
 */
#include "engine/files/SCOPEDMWFILE.h"

#include "engine/files/FileSystem.h"

namespace mw {

SCOPEDMWFILE::~SCOPEDMWFILE() {
    if (m_pFile) FileSystem::FileClose(m_pFile);
}

} // namespace mw
