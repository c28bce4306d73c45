#ifndef MW_PATHREGISTRY_PF_H
#define MW_PATHREGISTRY_PF_H

#include <string>

namespace mw {

// The device half of the path registry: the system-data and title-manager answers,
// turned into the engine's own strings at once.
class PathRegistry_pf {
public:
    static std::string GetCurrentTitlePath();
    static std::string GetDownloadsPath();
    static std::string GetBasePath();
    static std::string GetCartPath();
    // The current player's data folder for the running title's package, asked as the
    // registry is made, once a start: a start says afresh that its play will not be kept.
    static std::string GetLocalDataPath();
};

} // namespace mw

#endif
