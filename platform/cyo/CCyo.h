#ifndef PLATFORM_CYO_CCYO_H
#define PLATFORM_CYO_CCYO_H

#include <cstdint>
#include <string>

#include <glibmm/ustring.h>

#include "platform/cyo/CyoList.h"
#include "platform/title/PlayerID.h"

namespace Wyx {

// The device's curriculum service: the list of one type that a parent set up (0 word
// list, 2 math facts), with the correct answers that master an entry, each entry's value,
// spoken clip and status.
//
// The lists come from "Curriculum.txt" in the title folder (format: CCyoListFile.h). The
// statuses the title sets are kept per player in "CurriculumStatus.txt" in the player's
// data folder, in the same format; when a list is read, a status stored there counts for
// the entry at the same place in the list of the same type and id with the same value
// (a list the parent changed starts from its own statuses). With no player (id -1 or 3)
// statuses are kept only by the object. Each SetStatus that changes a status rewrites the
// player's file; what the service wrote last is kept, so the file is read again only when
// something else changed it since.
class CCyo {
public:
    static const char* const kListFileName;
    static const char* const kStatusFileName;

    enum { kWordList = 0, kMathFacts = 2 };

    explicit CCyo(std::uint32_t type);

    // Whether the device holds a list of this type (which may have no entries).
    bool IsLoaded() const { return m_bLoaded; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_List.entries.size()); }
    // Correct answers that master an entry; 0 when no list is loaded.
    std::uint32_t GetCompletionParameters() const { return m_bLoaded ? m_List.completion : 0; }
    Glib::ustring GetID() const { return Glib::ustring(m_List.id); }
    std::uint32_t GetType() const { return m_Type; }

    // Entry answers; past the end, empty texts and status 0 with a debug line.
    Glib::ustring GetValue(std::uint32_t index) const;
    Glib::ustring GetAudio(std::uint32_t index) const;
    std::uint32_t GetStatus(std::uint32_t index) const;
    // Sets an entry's status and stores it for the current player. False past the end
    // and when the player's copy could not be written (the status still counts here).
    bool SetStatus(std::uint32_t index, std::uint32_t status);

private:
    bool CheckIndex(std::uint32_t index, const char* operation) const;
    void ApplyPlayerStatuses();
    bool SavePlayerStatuses() const;

    std::uint32_t m_Type;
    bool m_bLoaded;
    CyoList m_List;
    // The player's copy of the statuses; empty with no player or no data folder.
    std::string m_StatusPath;
};

} // namespace Wyx

#endif
