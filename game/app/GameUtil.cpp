/*
 * Turns numbers, letters and durations into clip names or animation hashes, and checks
 * three-letter words against a list. The number clips come from a table built on first use, and
 * SeqReadTimeNa chains them with the unit words on a sequencer. Text is matched against fixed
 * lists of lowercase entries, so the case of the input decides what is found.
 */
#include "game/app/GameUtil.h"

#include <cstdio>
#include <cstring>

#include "engine/core/HashString.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const GameUtil::kAlertSound = "L_TROM_AlertSfx_6";

namespace {

const std::uint32_t kVoicePriority = 100;
const char* const kMinute = "CANA0309";
const char* const kMinutes = "CANA0310";
const char* const kSecond = "CANA0311";
const char* const kSeconds = "CANA0312";

// Clips for 0..100, then 200, 300, ... 900.
const std::uint32_t kNumberClips = 101 + 8;

// Holds the finished names, so lookups return pointers into it instead of formatting a string on
// every call.
struct NumberClips {
    char names[2][kNumberClips][8]; // "CANM" or "CANE" and three digits

    NumberClips() {
        const char* const prefixes[2] = {"CANM", "CANE"};
        for (int set = 0; set < 2; ++set) {
            for (std::uint32_t i = 0; i < kNumberClips; ++i) {
                // Entries past 100 count in hundreds: 101 gives (101 - 99) * 100 = 200 and 108
                // gives 900. NumberToSoundStringNa inverts this formula, so both have to change
                // together.
                const std::uint32_t n = i <= 100 ? i : (i - 99) * 100;
                std::snprintf(names[set][i], sizeof names[set][i], "%s%03u", prefixes[set], n);
            }
        }
    }
};

// Built on the first call and kept until the program ends, so the returned names can be held
// without copying.
const NumberClips& Clips() {
    static const NumberClips clips;
    return clips;
}

// This list serves LettersToSoundStringNa, the next two serve CharToSeq, and they differ: "ck" is
// found here but has no sequence name, while "wh" has one but is missing here.
const char* const kLetterGroups[] = {"th", "ch", "sh", "sn", "pl", "cl", "fl", "sl", "gl", "tw", "tr", "gr", "cr",
                                     "dr", "st", "sp", "sk", "sw", "ld", "nk", "nt", "mp", "ng", "sc", "ck", "ll",
                                     "nd", "ss", "ai", "ea", "ee", "oa", "oi", "ou", "ow", "or", "ar", "aw"};
const char* const kDigraphs[] = {"sh", "ch", "wh", "th", "ai", "ea", "ee", "oa"};
const char* const kBlends[] = {"sn", "pl", "cl", "fl", "sl", "gl", "tw", "tr", "gr", "cr", "dr",
                               "st", "sp", "sk", "sw", "ld", "nk", "nt", "mp", "ng", "nd"};
// Entries must be three lowercase letters, since IsBadWord lowers the text before comparing.
const char* const kBadWords[] = {"cum", "fag", "fck", "sex", "pud", "tit", "koc", "cok", "cox", "kum", "dam", "dic",
                                 "dik", "dix", "dyc", "dyk", "foc", "fok", "fuc", "fuk", "fux", "jap", "lez", "ngr",
                                 "pis", "suc", "suk", "sux", "wop", "wus", "gin", "ale", "dvl", "god", "gay"};

// Matches whole strings, case included. The array's size is deduced, so a list can grow without a
// count to update.
template <std::size_t N>
bool InList(const char* text, const char* const (&list)[N]) {
    for (const char* entry : list)
        if (std::strcmp(text, entry) == 0) return true;
    return false;
}

bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
char Capital(char c) { return IsSmall(c) ? static_cast<char>(c - 'a' + 'A') : c; }

void AppendVoice(mwfw::Sequencer& sequencer, const char* clip) {
    sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(clip, SoundCategory::eVoice, 0, false, kVoicePriority));
}

} // namespace

GameUtil::~GameUtil() {}

const char* GameUtil::NumberToSoundStringNa(std::uint32_t n, bool second) {
    std::uint32_t index = 0;
    if (n <= 100) index = n;
    else if (n % 100 == 0 && n <= 900) index = 99 + n / 100;
    else return kAlertSound;
    return Clips().names[second ? 1 : 0][index];
}

const char* GameUtil::CharToSoundStringNa(const char* text) {
    // Looks at the first character only, so "b7" counts as a letter; null and empty text get the
    // alert sound.
    if (text && (IsSmall(text[0]) || IsCapital(text[0]))) return "";
    return kAlertSound;
}

const char* GameUtil::LettersToSoundStringNa(const char* text) {
    return text && InList(text, kLetterGroups) ? "" : kAlertSound;
}

std::uint32_t GameUtil::CharToSeq(const char* text, bool highlighted) {
    // The fallback stays as it is when nothing below matches, and then carries no "H" even if
    // highlighted is set.
    char name[16] = "A_Lower";
    const char* const mark = highlighted ? "H" : "";
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length == 1 && IsCapital(text[0])) {
        std::snprintf(name, sizeof name, "%c_Upper%s", text[0], mark);
    } else if (length == 1 && IsSmall(text[0])) {
        std::snprintf(name, sizeof name, "%c_Lower%s", Capital(text[0]), mark);
    } else if (length == 2 && InList(text, kDigraphs)) {
        std::snprintf(name, sizeof name, "%c%c_Digraph%s", Capital(text[0]), Capital(text[1]), mark);
    } else if (length == 2 && InList(text, kBlends)) {
        // A highlighted "nd" becomes "ND_BlendH". "ND" in capitals is not in the lists and keeps
        // the fallback.
        std::snprintf(name, sizeof name, "%c%c_Blend%s", Capital(text[0]), Capital(text[1]), mark);
    }
    return mw::HashString(name);
}

bool GameUtil::IsBadWord(const char* text) {
    // The length test makes the fixed indexes below valid.
    if (!text || std::strlen(text) != 3) return false;
    char lower[4] = {0, 0, 0, 0};
    const bool allSmall = IsSmall(text[0]) && IsSmall(text[1]) && IsSmall(text[2]);
    const bool allCapital = IsCapital(text[0]) && IsCapital(text[1]) && IsCapital(text[2]);
    // Mixed case is let through: "ALE" is lowered and found, "Ale" is not.
    if (!allSmall && !allCapital) return false;
    for (int i = 0; i < 3; ++i) lower[i] = allCapital ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    return InList(lower, kBadWords);
}

// 125 seconds queue the clips for 2, minutes, 5 and seconds; 60 queue 1 and minute, with no
// seconds part. Minutes without a number clip, such as 101, are spoken as the alert sound.
void GameUtil::SeqReadTimeNa(std::uint32_t seconds, mwfw::Sequencer& sequencer) {
    const std::uint32_t minutes = seconds / 60;
    if (minutes > 0) {
        AppendVoice(sequencer, NumberToSoundStringNa(minutes, false));
        AppendVoice(sequencer, minutes == 1 ? kMinute : kMinutes);
    }
    const std::uint32_t rest = seconds % 60;
    if (rest > 0) {
        AppendVoice(sequencer, NumberToSoundStringNa(rest, false));
        AppendVoice(sequencer, rest == 1 ? kSecond : kSeconds);
    }
}

} // namespace game
