#ifndef MWFW_SAVEGAME_PF_H
#define MWFW_SAVEGAME_PF_H

#include <cstdint>
#include <string>

namespace mwfw {

// What the save game asks of the device's title manager: who plays, and their grade.
class SaveGame_pf {
public:
    // The current player profile's number; -1 and 3 mean that there is none.
    static std::int32_t GetCurrentPlayerID();
    static bool IsNoPlayer(std::int32_t player);
    // The current profile's grade taken as 8 bits: 0 to 8, 255 for none (also when no
    // profile is active).
    static std::uint8_t GetCurrentPlayerGrade();
    // Whether this start has said that its play will not be kept (the player's folder
    // cannot be made, entered or written).
    static bool PlayNotKeptSaid();
    // The save at path was just written: the folder takes writes again, so what the
    // activity log and the profile hold unwritten goes in too, and a play said not to be
    // kept is said to be kept once no file of it lacks anything.
    static void SayPlayKept(const std::string& path);
};

} // namespace mwfw

#endif
