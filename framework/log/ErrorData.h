#ifndef MWFW_ERRORDATA_H
#define MWFW_ERRORDATA_H

namespace mwfw {

// Argument of Logger::LogError, which the device's log does not keep.
struct ErrorData {};

} // namespace mwfw

#endif
