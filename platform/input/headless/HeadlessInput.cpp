// Headless input: nothing to open. Buttons and touches come from the host's input script
// (ScriptPlayer) and from tests, through the service's functions.
#include "platform/input/InputDriver.h"

namespace platform {
namespace input {

namespace {
void HeadlessStart() {}
void HeadlessStop() {}
} // namespace

const InputDriver g_HeadlessInputDriver = {"headless", HeadlessStart, HeadlessStop};

} // namespace input
} // namespace platform
