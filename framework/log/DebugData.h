#ifndef MWFW_DEBUGDATA_H
#define MWFW_DEBUGDATA_H

namespace mwfw {

// Argument of Logger::LogDebug, which the device's log does not keep.
struct DebugData {};

} // namespace mwfw

#endif
