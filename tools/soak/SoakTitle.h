#ifndef TOOLS_SOAK_SOAKTITLE_H
#define TOOLS_SOAK_SOAKTITLE_H

#include <string>

#include "tools/titlegen/Manifest.h"

namespace soak {

// How the placeholder title's writing ended: the title written whole, its writer failed,
// or the soak was stopped while it wrote.
enum class Written { Whole, Failed, Stopped };

// Writes the manifest's placeholder title into the work folder, in a process of its own that
// a stop ends at once; title and sharedAudio get the folders of the title and of its shared
// sounds. A writer's fault is said on the standard error. A title not written whole goes,
// however its writing ended: half a title is no title.
Written WritePlaceholderTitle(const titlegen::Manifest& manifest, const std::string& work, std::string& title,
                              std::string& sharedAudio);

} // namespace soak

#endif
