#include "tools/soak/SoakSave.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/files/BackupFile.h"
#include "engine/files/ByteReader.h"
#include "engine/files/PathRegistry_pf.h"
#include "framework/save/RecordChecksum.h"
#include "framework/save/RecordWriter.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "platform/DeviceProfile.h"
#include "platform/files/RegularFile.h"
#include "platform/text/PlainText.h"

namespace soak {

namespace {

using game::GameSaveGameData;
using Checksum = mwfw::RecordChecksum;

bool Refuse(std::string& error, const std::string& why, const std::string& path) {
    error = why + " [" + path + "]";
    return false;
}

enum class Image { Read, Missing, Failed };

// Far past any record: a file larger is told by its size without being read.
const std::size_t kLargestRead = 1 << 20;

// The file's bytes, all of them: what cannot be read whole (a folder at the name, a read that
// fails) is said so, with error, rather than judged by the bytes that came, which would name
// a size the file does not have.
Image ReadImage(const std::string& path, std::vector<unsigned char>& image, std::string& error) {
    std::string bytes;
    platform::FileKind found = platform::FileKind::Missing;
    switch (platform::ReadSmallFile(path, kLargestRead, bytes, &found)) {
    case platform::SmallFileResult::Read:
        image.assign(bytes.begin(), bytes.end());
        return Image::Read;
    case platform::SmallFileResult::Missing:
        return Image::Missing;
    case platform::SmallFileResult::TooBig:
        Refuse(error, "File has more than " + std::to_string(kLargestRead) + " bytes, expected " +
                          std::to_string(GameSaveGameData::kSize), path);
        return Image::Failed;
    case platform::SmallFileResult::Failed:
        break;
    }
    Refuse(error,
           found != platform::FileKind::Missing && found != platform::FileKind::Regular
               ? std::string("Not a file: ") + platform::KindWords(found)
               : std::string("Cannot read (") + std::strerror(errno) + ")",
           path);
    return Image::Failed;
}

// Whether the image is one the game reads as whole, by the game's own judge. The game
// seals every record it writes, so an unsealed one is as much a fault as a damaged one.
bool IsWhole(const std::vector<unsigned char>& image, const std::string& path, std::string& error) {
    if (image.size() != GameSaveGameData::kSize) {
        return Refuse(error, "File has " + std::to_string(image.size()) + " bytes, expected " +
                                 std::to_string(GameSaveGameData::kSize), path);
    }
    std::string fault;
    switch (game::GameSaveGame::JudgeStoredRecord(image.data(), fault)) {
    case mw::BackupFile::eWhole: return true;
    case mw::BackupFile::eUnsealed: return Refuse(error, "Unsealed record: no checksum", path);
    default: return Refuse(error, fault, path);
    }
}

// The save file's bytes, when it and its copy are whole as JudgeSaveFiles says.
bool ReadWholeSave(const std::string& path, std::vector<unsigned char>& image, std::string& error) {
    switch (ReadImage(path, image, error)) {
    case Image::Missing: return Refuse(error, "No file", path);
    case Image::Failed: return false;
    case Image::Read: break;
    }
    if (!IsWhole(image, path, error)) return false;
    std::vector<unsigned char> copy;
    switch (ReadImage(path + ".bak", copy, error)) {
    case Image::Missing: return true;
    case Image::Failed: return false;
    case Image::Read: break;
    }
    return IsWhole(copy, path + ".bak", error);
}

} // namespace

std::string SaveFilePath(const std::string& dataRoot, std::int32_t player, const std::string& packageId) {
    // What the host puts in the profile, read back by the path the game's save takes.
    platform::DeviceProfile& profile = platform::Profile();
    profile.dataRoot = dataRoot;
    profile.packageId = packageId;
    profile.playerId = player;
    const std::string folder = mw::PathRegistry_pf::GetLocalDataPath();
    return folder.empty() ? folder : folder + game::GameSaveGame::kFileName;
}

bool JudgeSaveFiles(const std::string& path, std::string& error) {
    std::vector<unsigned char> image;
    return ReadWholeSave(path, image, error);
}

bool PutTripsAtSteps(const std::string& path, const std::uint32_t (&steps)[GameSaveGameData::kThemes],
                     std::string& error) {
    for (std::uint32_t theme = 0; theme < GameSaveGameData::kThemes; ++theme) {
        if (steps[theme] < game::GameFlowStep::kThemeFirstStep[theme] ||
            steps[theme] > game::GameFlowStep::kThemeLastStep[theme]) {
            return Refuse(error, "step " + std::to_string(steps[theme]) + " is not on theme " +
                                     std::to_string(theme) + "'s path", path);
        }
    }
    // The steps would write over what the game is to meet: a record it would find damaged
    // (or a step out of range, which the new step would hide), and the old main file would
    // go over the copy. Both must be whole, the copy when there is one.
    std::vector<unsigned char> image;
    if (!ReadWholeSave(path, image, error)) return false;

    mw::ByteReader reader(image.data(), image.size());
    GameSaveGameData record;
    record.ReadFrom(reader);
    record.ReadTitlePart(reader);
    for (std::uint32_t theme = 0; theme < GameSaveGameData::kThemes; ++theme)
        record.ThemeLevelStep[theme][0] = steps[theme];
    // Over the image read, so the bytes no field covers stay as the game left them.
    mwfw::RecordWriter writer(image.data(), image.size());
    record.WriteTo(writer);
    record.WriteTitlePart(writer);
    const Checksum::Bytes& at = GameSaveGameData::kChecksumBytes;
    Checksum::Store(image.data(), image.size(), at, Checksum::Compute(image.data(), image.size(), at));
    mw::BackupFile file(path, static_cast<std::uint32_t>(image.size()), image.data());
    if (!reader.Ok() || !writer.Ok() || !file.Write()) return Refuse(error, "not written", path);
    return true;
}

} // namespace soak
