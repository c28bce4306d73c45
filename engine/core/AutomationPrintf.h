#ifndef MW_AUTOMATIONPRINTF_H
#define MW_AUTOMATIONPRINTF_H

namespace mw {

// The debug line: formats up to 255 characters, adds a newline when missing and writes
// the line to the device's debug output at level 4. Messages name the class and the
// operation: "SoundManager::Play: Lower priority sound skipped [%s]\n".
void AutomationPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace mw

#endif
