/*
 * Supplies ten consecutive clip codes, the five locked lines first, then the five downloaded ones.
 */
#include "game/menus/M4Dialogue.h"

namespace game {

namespace {

const char* const kCodes[] = {"PKNA0077", "PKNA0078", "PKNA0079", "PKNA0080", "PKNA0081",
                              "PKNA0082", "PKNA0083", "PKNA0084", "PKNA0085", "PKNA0086"};

} // namespace

M4Dialogue::M4Dialogue() : VoiceLines(kCodes) {}

} // namespace game
