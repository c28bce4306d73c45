/*
 * Forwards the save game's questions about the current player to the platform layer, and turns a
 * missing player or an out-of-range grade into 255.
 */
#include "framework/save/SaveGame_pf.h"

#include "platform/files/PlayerFolder.h"
#include "platform/log/CLogFile.h"
#include "platform/profile/CPlayerProfile.h"
#include "platform/title/CSystem.h"

namespace mwfw {

std::int32_t SaveGame_pf::GetCurrentPlayerID() { return Wyx::CSystem().GetCurrentPlayerID(); }

bool SaveGame_pf::IsNoPlayer(std::int32_t player) { return Wyx::IsNoPlayer(player); }

std::uint8_t SaveGame_pf::GetCurrentPlayerGrade() {
    const std::int32_t player = GetCurrentPlayerID();
    if (Wyx::IsNoPlayer(player)) return 255;
    const std::uint32_t grade = Wyx::CPlayerProfile(player).GetGrade();
    // The profile answers 0 to 8 or 255; anything else is no grade.
    return grade <= Wyx::CPlayerProfile::kHighestGrade ? static_cast<std::uint8_t>(grade) : 255;
}

bool SaveGame_pf::PlayNotKeptSaid() { return platform::PlayNotKeptSaid(); }

void SaveGame_pf::SayPlayKept(const std::string& path) {
    // The held log and profile data go in first, because the play is said to be kept only once no
    // file lacks anything.
    CLogFile::Instance()->WriteHeld();
    Wyx::CPlayerProfile::WriteHeld();
    platform::SayPlayKeptAgain(path);
}

} // namespace mwfw
