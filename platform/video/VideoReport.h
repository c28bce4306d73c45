#ifndef PLATFORM_VIDEOREPORT_H
#define PLATFORM_VIDEOREPORT_H

namespace platform {
namespace video {

// One line on the device's debug output, for every fault the video service meets.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace video
} // namespace platform

#endif
