#include "tools/soak/SoakSave.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/files/BackupFile.h"
#include "engine/files/ByteReader.h"
#include "framework/save/RecordChecksum.h"
#include "framework/save/RecordWriter.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"

namespace soak {

namespace {

using game::GameSaveGameData;
using Checksum = mwfw::RecordChecksum;

bool Refuse(std::string& error, const std::string& why, const std::string& path) {
    error = why + " [" + path + "]";
    return false;
}

} // namespace

bool PutTripsAtSteps(const std::string& path, const std::uint32_t (&steps)[GameSaveGameData::kThemes],
                     std::string& error) {
    for (std::uint32_t theme = 0; theme < GameSaveGameData::kThemes; ++theme) {
        if (steps[theme] < game::GameFlowStep::kThemeFirstStep[theme] ||
            steps[theme] > game::GameFlowStep::kThemeLastStep[theme]) {
            return Refuse(error, "step " + std::to_string(steps[theme]) + " is not on theme " +
                                     std::to_string(theme) + "'s path", path);
        }
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.size() != GameSaveGameData::kSize)
        return Refuse(error, "no record: " + std::to_string(image.size()) + " bytes", path);
    mw::ByteReader reader(image.data(), image.size());
    if (reader.U32At(GameSaveGameData::kIdent) != game::GameSaveGame::kIdent)
        return Refuse(error, "not the title's record", path);
    const Checksum::Bytes& at = GameSaveGameData::kChecksumBytes;
    const std::uint32_t stored = Checksum::Stored(image.data(), image.size(), at);
    // The game seals every record it writes: one that does not match is damaged, and
    // sealing it anew would hide that from the next run.
    const std::uint32_t computed = Checksum::Compute(image.data(), image.size(), at);
    if (stored != computed) {
        char why[96];
        std::snprintf(why, sizeof why, "checksum 0x%08X, its bytes give 0x%08X", stored, computed);
        return Refuse(error, why, path);
    }

    GameSaveGameData record;
    record.ReadFrom(reader);
    record.ReadTitlePart(reader);
    for (std::uint32_t theme = 0; theme < GameSaveGameData::kThemes; ++theme)
        record.ThemeLevelStep[theme][0] = steps[theme];
    // Over the image read, so the bytes no field covers stay as the game left them.
    mwfw::RecordWriter writer(image.data(), image.size());
    record.WriteTo(writer);
    record.WriteTitlePart(writer);
    Checksum::Store(image.data(), image.size(), at, Checksum::Compute(image.data(), image.size(), at));
    mw::BackupFile file(path, static_cast<std::uint32_t>(image.size()), image.data());
    if (!reader.Ok() || !writer.Ok() || !file.Write()) return Refuse(error, "not written", path);
    return true;
}

} // namespace soak
