/*
 * Hands five clip codes to VoiceLines in the header's index order.
 */
#include "game/menus/M1Dialogue.h"

namespace game {

namespace {

const char* const kCodes[] = {"PKNA0021", "PKNA0007b", "PKNA0007", "PKNA0074", "PKNA0001"};

} // namespace

M1Dialogue::M1Dialogue() : VoiceLines(kCodes) {}

} // namespace game
