#ifndef TESTS_SUPPORT_PNGWRITER_H
#define TESTS_SUPPORT_PNGWRITER_H

#include <string>

#include "tests/support/HeadlessGL.h"

namespace testsupport {

// Writes img as an RGBA PNG (to look at what a failing test drew); false on failure.
bool WritePng(const std::string& path, const Image& img);
// Reads any PNG libpng understands into RGBA; false (img emptied) when it cannot.
bool ReadPng(const std::string& path, Image& img);
// The host's capture of a frame, as its --capture-dir holds it ("<dir>/frame_0007.png").
bool ReadCapture(const std::string& dir, unsigned frame, Image& img);

} // namespace testsupport

#endif
