#ifndef TOOLS_SOAK_SOAKTITLE_H
#define TOOLS_SOAK_SOAKTITLE_H

#include <string>

#include "tools/titlegen/Manifest.h"

namespace soak {

// How the placeholder title's writing ended: the title written whole, its writer failed
// (error says why), or the soak was stopped while it wrote.
enum class Written { Whole, Failed, Stopped };

// Writes the manifest's placeholder title into the title and shared sounds folders, in a
// process of its own that a stop ends at once.
Written WritePlaceholderTitle(const titlegen::Manifest& manifest, const std::string& title,
                              const std::string& sharedAudio, std::string& error);

} // namespace soak

#endif
