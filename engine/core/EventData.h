#ifndef MW_EVENTDATA_H
#define MW_EVENTDATA_H

#include <cstdint>

namespace mw {

// What an event source hands each listener: the event code, a second word (0 in every
// engine event) and a value.
struct EventData {
    std::uint32_t type;
    std::uint32_t reserved;
    std::uint32_t value;

    EventData() : type(0), reserved(0), value(0) {}
    EventData(std::uint32_t t, std::uint32_t v) : type(t), reserved(0), value(v) {}
};

} // namespace mw

#endif
