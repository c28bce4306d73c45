/*
 * Answers each call with true and adds one to a file-local count that the platform functions read
 * or reset.
 */
#include "platform/app/AllocOverideEnable.h"

namespace {
unsigned s_allocOverideCalls = 0;
} // namespace

bool AllocOverideEnable() {
    ++s_allocOverideCalls;
    return true;
}

namespace platform {

unsigned AllocOverideEnableCount() { return s_allocOverideCalls; }

void ResetAllocOverideEnableCount() { s_allocOverideCalls = 0; }

} // namespace platform
