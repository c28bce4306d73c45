#ifndef MW_AUTOMATIONPRINTF_H
#define MW_AUTOMATIONPRINTF_H

#include <cstdarg>

namespace mw {

// The debug line: formats up to 255 characters, adds a newline when missing and writes
// the line to the device's debug output at level 4. Messages name the class and the
// operation: "SoundManager::Play: Lower priority sound skipped [%s]\n".
void AutomationPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The one line a file reader writes when it refuses a file: "<where>: <fault> [<subject>]"
// (without the brackets when subject is empty). Returns false, so that a reader's step
// can end with `return RefuseFile(...)`.
bool RefuseFile(const char* where, const char* subject, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The same for a reader's own refusal helper that takes a format and its arguments.
bool RefuseFileV(const char* where, const char* subject, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// The same line for a file of the title, of a content pack or of the device's shared
// sounds that the game cannot use as it is (missing, damaged or refused), the file named
// in where or subject. It ends with the device's asset mark (platform/debug/Report.h), by
// which one rule finds every such line in the debug output, and is never cut short.
bool RefuseAsset(const char* where, const char* subject, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool RefuseAssetV(const char* where, const char* subject, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

} // namespace mw

#endif
