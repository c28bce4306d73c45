#include "tools/soak/SoakFindings.h"

#include <cctype>

#include "platform/debug/Report.h"
#include "platform/files/PlayerFolder.h"

namespace soak {

namespace {

bool Has(const std::string& line, const char* part) { return line.find(part) != std::string::npos; }

// UB aborts at its first report in the sanitizer build.
bool IsSanitizerReport(const std::string& line) {
    return Has(line, "ERROR: AddressSanitizer") || Has(line, "ERROR: LeakSanitizer") || Has(line, "runtime error:") ||
           Has(line, "SUMMARY: UndefinedBehaviorSanitizer");
}

// The class a debug line begins with ("SaveGame" of "SaveGame::ReadAllData: ..."); empty
// for a line that does not begin with one.
std::string LineClass(const std::string& line) {
    std::size_t end = 0;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    return end > 0 && line.compare(end, 2, "::") == 0 ? line.substr(0, end) : std::string();
}

// By class, not by message, so that a line the save or the backup file learns to write
// later is caught too: SaveGame, GameSaveGame, BackupFile and their device halves.
bool IsSaveFileLine(const std::string& line) {
    const std::string cls = LineClass(line);
    return cls.find("SaveGame") != std::string::npos || cls.compare(0, 10, "BackupFile") == 0;
}

// The activity log's lines of a log it cannot read, trust or write, or of records lost: the
// player's folder is the soak's own, so each is a fault. A long play's full log dropping
// its oldest records is the log's own rule, not one.
bool IsActivityLogFault(const std::string& line) {
    return line.compare(0, 9, "CLogFile:") == 0 && !Has(line, ": Log full, oldest records dropped [");
}

// A file of the title or of the shared sounds that the game cannot use as it is (missing,
// damaged or refused): every reader, of the engine or of the device, ends its line naming
// the file with the same mark. The soak plays a title written whole, so every one is a
// fault of the title or of the code.
bool IsAssetFaultLine(const std::string& line) {
    const std::string mark = platform::kAssetFault;
    return line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0;
}

// The lines, in the game's fixed words, in which it says it cannot find an asset, each
// naming it (the video's lists the files it looked for), written without the mark.
const char* const kMissingAsset[] = {
    ".anim: not found",                       // TileAnimData::LoadAnimFile: X.anim: not found
    ".tex: not found",                        // TileAnimData::LoadTexFile: X.tex: not found
    "Couldn't find sequence index by name: ", // a sequence its animation lacks [X.anim]
    "Texture not found [",                    // MaterialInstance::LoadTexture, a model's texture
    "Sound not found in any group [",         // SoundManager::PlaySoundFromGroup, a memory sound
    "Failed to find audio: ",                 // a streamed sound, in the title or the shared folder
    ": Cannot find [",                        // Font::Load, TileResourceFile::Initialize, ScrollerScene::Enter
    "Cannot find Intro Video",                // VideoNisScene, a video or its sound track
    "WaterCaustics: no [",                    // the world's caustics texture
    "LevelLoader::Load: no level file",       // a level file
};

bool IsMissingAssetLine(const std::string& line) {
    for (const char* words : kMissingAsset)
        if (Has(line, words)) return true;
    return false;
}

} // namespace

bool IsFinding(const std::string& line, bool freshData) {
    if (IsSanitizerReport(line)) return true;
    if (line.compare(0, 8, "mwhost: ") == 0 && Has(line, "threw")) return true;
    if (IsAssetFaultLine(line) || IsMissingAssetLine(line)) return true;
    // The player's folder cannot keep the play: the soak's own folder, so a fault of the code.
    if (line.compare(0, std::string(platform::kPlayerFolderLine).size(), platform::kPlayerFolderLine) == 0) return true;
    if (IsActivityLogFault(line)) return true;
    if (!IsSaveFileLine(line)) return false;
    return !(freshData && Has(line, ": No stored record; a new game"));
}

} // namespace soak
