#ifndef PLATFORM_LOG_CLOGFILE_H
#define PLATFORM_LOG_CLOGFILE_H

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <glibmm/ustring.h>

#include "platform/log/CLogData.h"

// The device's activity log: one text file per player, "ActivityLog.txt" in the current
// player's data folder, one line per record (CLogData::ToLine). Records are appended
// through the crash-safe replacement, so a crash leaves the log as it was before or after
// the record, never half-written. With no player profile (player id -1 or 3) records are
// dropped: the device keeps no log for nobody, and that is not a failure.
//
// A record that cannot be written because of its folder (no right, no room: said once for
// the play, platform/files/PlayerFolder.h) is held, in order, and written before the next
// record once the log can be written again, or at WriteHeld. The records held take at
// most kMaxFileSize: past it the oldest held is lost, with a line naming it and the file
// ("CLogFile: A <kind> record is lost: more records wait to be written than the log
// keeps [<file>]"). The title's exit record ends the play's log: what is still held after
// it is lost, said in one line ("CLogFile: <n> records of this play could not be written
// and are lost [<file>]").
class CLogFile {
public:
    static const char* const kFileName;
    // The log keeps its newest records within this size: when a record would take it
    // over, the oldest lines go until it is back to three quarters of it (a log found
    // over it keeps only its newest whole lines within it).
    static const std::size_t kMaxFileSize = 256 * 1024;
    // A record whose line is longer than this is refused.
    static const std::size_t kMaxLineSize = 4 * 1024;

    static CLogFile* Instance();

    // Whether a player profile is current, so that records would be kept.
    bool IsProfileSet() const;

    // Adds the record to the current player's log, after the records held. True when it
    // was written, and when there is no player (nothing is written); false, with a debug
    // line, when the log could not be written (the file is then left as it was), and
    // when the record is held.
    bool Append(const LogData::CLogData& record);

    // Writes the records held, when there are any: the folder may take them now (the save
    // was just written there). True when none is held any more.
    bool WriteHeld();

    // The current player's log file (its folder is made when missing); empty with no
    // player or no usable data folder.
    Glib::ustring GetPath() const;

    // The log's text after line is added to old: old keeps its lines (a last line without
    // its newline is closed first), line follows with a newline, and when the whole
    // passes limit the oldest lines are dropped down to three quarters of limit (trimmed
    // is then set). The new line is always kept whole.
    static std::string AppendLine(const std::string& old, const std::string& line, std::size_t limit, bool& trimmed);
    // The same for several lines, each added in turn as AppendLine adds one.
    static std::string AppendLines(const std::string& old, const std::vector<std::string>& lines, std::size_t limit,
                                   bool& trimmed);

private:
    CLogFile() {}
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Writes the records held, then line when given, to the log at path.
    bool Write(const std::string& path, const std::string* line);
    // Keeps line to be written later, within the bound.
    void Hold(const std::string& path, const std::string& line);
    // Drops what is held, saying that it is lost.
    void DropHeld();

    std::mutex m_Mutex;
    // The records that could not be written, oldest first, and the log they belong to.
    std::string m_HeldPath;
    std::vector<std::string> m_Held;
    std::size_t m_HeldSize = 0;
};

#endif
