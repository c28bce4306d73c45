#ifndef TOOLS_SOAK_SOAKSAVE_H
#define TOOLS_SOAK_SOAKSAVE_H

#include <cstdint>
#include <string>

#include "game/save/GameSaveGameData.h"

namespace soak {

// The save file the game keeps when the host plays a title with this package id
// (cmdline::TitlePackageId, the host's rule) for the player, with the player data under
// dataRoot: the player data folder the game's own path gives (made when missing, as the
// title's start makes it) and the game's file name. Fills the process's device profile to
// ask. Empty when no folder is given (a package id that names no folder, or a folder that
// cannot be made), as the title then saves nothing.
std::string SaveFilePath(const std::string& dataRoot, std::int32_t player, const std::string& packageId);

// Whether the save file at path ("SaveGame.bin") and its ".bak" copy are what the game
// writes, by the game's own judge (ident, checksum and every range; the game seals every
// record it writes, so an unsealed one is a fault too): the file there and whole, the copy
// whole or absent. False, with the judge's reason and the file it names, for any other.
bool JudgeSaveFiles(const std::string& path, std::string& error);

// Each theme's first-level trip in the save file at path ("SaveGame.bin") set to resume
// at steps[theme], a step of that theme's path, written as the game writes its record:
// the fields through the record's own reader and writer, the checksum over them, and the
// file replaced by the backup file, which keeps the old one as the ".bak" copy. Only into
// a record the game's own judge finds whole (ident, checksum and every range), with a
// ".bak" that is whole or absent. False, with the judge's reason and the file it names,
// for any other, or when a step is not of its theme's path; both files are then left as
// they are.
bool PutTripsAtSteps(const std::string& path, const std::uint32_t (&steps)[game::GameSaveGameData::kThemes],
                     std::string& error);

} // namespace soak

#endif
