#ifndef PLATFORM_DEVICEPROFILE_H
#define PLATFORM_DEVICEPROFILE_H

#include <cstdint>
#include <string>
#include <vector>

// What the device would know about itself, its title and its player. The host (or a
// test) fills it before the module starts; the platform's services answer from it.
namespace platform {

enum class Backend {
    Headless, // EGL pbuffer, scripted input, mixer that advances with the clock
    Window    // SDL2 window, keyboard and mouse, SDL2 audio
};

struct DeviceProfile {
    std::string titlePath;        // the running title's folder, no trailing slash
    std::string basePath;         // the device's base folder
    std::string cartPath;         // the cartridge folder
    std::string downloadsPath;    // the device's downloads folder
    std::string sharedAudioPath;  // the device's shared sounds ("h_TROM_" clips)
    std::string packageId;        // the running title's package id
    std::string dataRoot;         // root of the per-player data folders
    std::int32_t playerId = 0;    // -1 and 3 mean no player profile
    std::uint32_t grade = 255;    // the player's grade, 255 for none
    std::string locale = "en-US";
    bool cheatsEnabled = false;   // debug features may be shown
    std::uint16_t screenWidth = 480;
    std::uint16_t screenHeight = 272;
    std::vector<std::string> contentPacks; // downloaded-content folders of the current player
    Backend backend = Backend::Headless;
    std::string debugLogPath;     // when set, every debug line is appended here too
};

// The process-wide profile. Written by the host or a test before the module starts.
DeviceProfile& Profile();

// Puts back the defaults above (tests call it between cases), as a new device would be.
void ResetProfile();

} // namespace platform

#endif
