#ifndef PLATFORM_PROFILE_CPLAYERPROFILE_H
#define PLATFORM_PROFILE_CPLAYERPROFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/title/PlayerID.h"

namespace Wyx {

// A player's profile as the running title sees it: the grade and the badges the title
// has given. Built on the stack for one use; it reads "PlayerProfile.txt" in the player's
// data folder when built and writes it back (crash-safe) when changed.
//
// The file is text, one "key=value" a line: "Grade=<0..8 or 255>" once and
// "Badge=<platform badge id>" per badge, in the order given. Blank lines and lines
// starting with '#' are skipped and blanks around keys and values dropped; lines with
// other keys are kept as they are for newer tools. A line that cannot be understood is
// left out with a debug line naming the file; the rest of the profile still counts.
//
// For the current player, a grade in the device profile (not 255) is the grade: the
// host stands for the device's own settings, and a write stores it in the file.
//
// A file that is there but cannot be read is never written over: said once a start
// (platform/files/PlayerFolder.h), and each change refused without a word more. The
// first profile a start builds for a file clears the temporaries that writes killed
// before it left beside the file, as the save's first read does for the save's.
//
// A change that cannot be written because of the folder (no right, no room: said once for
// the play, platform/files/PlayerFolder.h) is held for the rest of the start: a profile
// built for that file reads what is held, and the file is written at the next change or
// at WriteHeld, whichever comes first once the folder takes it.
class CPlayerProfile {
public:
    static const char* const kFileName;
    static const std::uint32_t kNoGrade = 255;
    static const std::uint32_t kHighestGrade = 8;
    static const std::size_t kMaxFileSize = 64 * 1024;

    explicit CPlayerProfile(tPlayerID player);

    tPlayerID GetPlayerID() const { return m_Player; }
    // False for no player (-1 or 3), and when the player has no usable data folder.
    bool IsValid() const { return !m_Path.empty(); }

    // 0 to 8, or 255 when the player has no grade (always for no player).
    std::uint32_t GetGrade() const { return m_Grade; }
    // Stores a grade (0 to 8, or 255 to clear it); false when it is out of range or the
    // profile could not be written (a grade held to be written counts as stored).
    bool SetGrade(std::uint32_t grade);

    // Records the platform badge id for the player. True when the player holds it now
    // (also when already held, which writes nothing, and when it is held to be written);
    // false with no player or when the profile could not be written.
    bool AddBadge(std::uint32_t badgeId);
    bool HasBadge(std::uint32_t badgeId) const;
    const std::vector<std::uint32_t>& GetBadges() const { return m_Badges; }

    // Replaces grade, badges and kept lines with those read from the text of a profile
    // file; source names the file in the debug line about faulty lines. True when every
    // line was understood.
    bool SetFromText(const std::string& text, const std::string& source);
    // The text the profile file is written with.
    std::string ToText() const;

    // Writes every profile held because its folder could not take it, when it can now
    // (the save was just written there).
    static void WriteHeld();

private:
    enum class Saved { Written, Held, Failed };

    void Load();
    Saved Save();
    void ApplyDeviceGrade();

    tPlayerID m_Player;
    std::string m_Path; // the profile file; empty when there is no player or folder
    bool m_bWritable;   // false when a file exists that could not be read
    std::uint32_t m_Grade;
    std::vector<std::uint32_t> m_Badges;
    std::vector<std::string> m_OtherLines;
};

} // namespace Wyx

#endif
