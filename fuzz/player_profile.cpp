// Feeds arbitrary text to the player-profile reader, the file the title writes badges
// to. Whatever it reads must be a profile it would write again the same way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile/CPlayerProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No player: the profile neither reads nor writes a file.
    Wyx::CPlayerProfile profile(-1);
    profile.SetFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    const std::uint32_t grade = profile.GetGrade();
    if (grade > Wyx::CPlayerProfile::kHighestGrade && grade != Wyx::CPlayerProfile::kNoGrade) std::abort();
    std::vector<std::uint32_t> badges = profile.GetBadges();
    std::sort(badges.begin(), badges.end());
    if (std::adjacent_find(badges.begin(), badges.end()) != badges.end()) std::abort();

    const std::string text = profile.ToText();
    if (text.size() > size + 16) std::abort();
    Wyx::CPlayerProfile again(-1);
    if (!again.SetFromText(text, "fuzz-again")) std::abort();
    if (again.GetGrade() != grade || again.GetBadges() != profile.GetBadges() || again.ToText() != text) std::abort();
    return 0;
}
