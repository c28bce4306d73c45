#ifndef MW_HANGWITHMESSAGE_H
#define MW_HANGWITHMESSAGE_H

#include "engine/debug/HangWithMessage_pf.h"

namespace mw {

// A full-screen message in green on black that holds the frame until it has been read:
// shown for at least five seconds and until A is newly pressed after them. Formatted text
// is cut to 254 characters and wrapped where a line first grows wider than 318 pixels.
// Meant for use while the title runs; without the host clock, the input service or the
// screen manager it only writes the message to the debug output.
void HangWithMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace mw

#endif
