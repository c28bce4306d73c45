#ifndef MWFW_RECORDCHECK_H
#define MWFW_RECORDCHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mwfw {

// One pass of a save record's range checks over a record read from a file. Each check
// that finds a value later code cannot use puts it back to its new-game value and counts
// it here. Repairing the record the game goes on with, each gets a debug line naming the
// file; judging a file, the pass is silent and only the count and the first fault are kept.
class RecordCheck {
public:
    RecordCheck(const std::string& file, bool report);

    // A field of one element has index -1.
    void Reset(const char* field, int index, std::uint32_t value);
    // A fault in words, for what one field's value cannot say.
    void Fault(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A flag holds 0 or 1; any other value is taken as set.
    void Flag(const char* field, int index, std::uint8_t& flag);
    template <std::size_t N>
    void Flags(const char* field, std::uint8_t (&flags)[N]) {
        for (std::size_t i = 0; i < N; ++i) Flag(field, static_cast<int>(i), flags[i]);
    }

    unsigned Faults() const { return m_Faults; }
    // The first fault in words; empty when there was none.
    const std::string& FirstFault() const { return m_First; }

private:
    void Count(const char* fault);

    std::string m_File;
    bool m_bReport;
    unsigned m_Faults;
    std::string m_First;
};

} // namespace mwfw

#endif
