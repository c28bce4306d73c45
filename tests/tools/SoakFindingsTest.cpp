// The soak's findings of a title that is not whole: the real soak and host over the
// placeholder title with one file cut to half its size or taken out, and the lines the
// game writes for them, each a finding naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/soak/SoakFindings.h"

namespace {

#if defined(MW_SOAK_EXE) && defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The soak's listed finding naming the file that also holds what, or empty.
std::string FindingNaming(const std::string& out, const std::string& file, const std::string& what) {
    for (const std::string& line : testsupport::Lines(out))
        if (line.compare(0, 9, "finding, ") == 0 && Has(line, BaseName(file)) && Has(line, what)) return line;
    return std::string();
}

// A copy of the placeholder title ("Title" and "Shared") in a folder of its own, to damage.
class DamagedTitle {
public:
    DamagedTitle() {
        const std::string whole = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        testsupport::TitleWithout(whole + "/Title", m_dir / "Title", {});
        testsupport::TitleWithout(whole + "/Shared", m_dir / "Shared", {});
    }

    // file: a path under the folder ("Title/AnimData/M1_Background.tex").
    void Cut(const std::string& file) const {
        const std::string path = m_dir / file;
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    }
    void Remove(const std::string& file) const { std::filesystem::remove(m_dir / file); }

    testsupport::RunResult Soak(const std::string& frames) const {
        return testsupport::RunProgram(
            {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", m_dir / "Title",
             "--shared-audio", m_dir / "Shared", "--work", m_dir / "work", "--seeds", "1", "--frames", frames},
            {}, 600000);
    }

    std::string Path(const std::string& file) const { return m_dir / file; }

private:
    testsupport::TempDir m_dir;
};

// One file of each kind the game reads in its first seconds, cut to half its size: the
// game's line for it, from the reader of that kind, is the soak's finding. The main menu's
// background among them: cut, it leaves the menu black.
TEST(SoakFindingsTest, EachKindOfCutFileIsAFindingNamingIt) {
    const struct {
        const char* file;
        const char* reader; // what the game's line holds besides the file's name
    } cases[] = {
        {"Title/AnimData/M1_Background.anim", "AnimFile::Parse: M1_Background.anim: "},
        {"Title/AnimData/M1_Background.tex", "TileAnimData::LoadTexFile: M1_Background.tex: "},
        {"Title/Fonts/Debug_7.fdata", "FontFile::Parse: "},
        {"Title/Audio/Memory/SFX_BallRoll.wav", "SoundBuffer::LoadWavBuffer: "},
        {"Title/Models/ScreenTransition.mmd", "ModelFile::Load: "},
        {"Title/Video/pkol_open_hd_TABR.ogg", "OggTheoraReader::"},
        {"Title/Audio/Dialogue/PKNA0004.ogg", "CAudioKiv::StartAudio: cannot play "},
        {"Title/Audio/Music/MUS_Pokol_Menu.ogg", "OggClipSource: "},
        {"Shared/h_TROM_DefaultClickSfx_6.ogg", "CAudioKiv::StartAudio: cannot play "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DamagedTitle title;
        title.Cut(c.file);
        const testsupport::RunResult soaked = title.Soak("700");
        EXPECT_EQ(1, soaked.exitCode) << soaked.out << soaked.err;
        EXPECT_NE("", FindingNaming(soaked.out, c.file, c.reader)) << soaked.out;
    }
}

// Files the game looks for and goes on without, with a line naming each: a sound of the
// resident group, and the screen transition's model (the transition then fades only).
TEST(SoakFindingsTest, AMissingFileTheGameGoesOnWithoutIsAFindingNamingIt) {
    const struct {
        const char* file;
        const char* line; // the game's words
    } cases[] = {
        {"Title/Audio/Memory/SFX_BallRoll.wav", "SoundGroup::Load: not found [SFX_BallRoll.wav]"},
        {"Title/Models/ScreenTransition.mmd", "Title::Enter: not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DamagedTitle title;
        title.Remove(c.file);
        const testsupport::RunResult soaked = title.Soak("300");
        EXPECT_EQ(1, soaked.exitCode) << soaked.out << soaked.err;
        EXPECT_NE("", FindingNaming(soaked.out, c.file, c.line)) << soaked.out;
    }
}

// The rockets' sounds are loaded as they are played, outside the resident group: taken out
// of the title, each one asked for is named in a line the soak counts, instead of playing
// as silence. From the activity picker into the fireworks, a round of taps sweeping the sky.
TEST(SoakFindingsTest, ARocketSoundMissingIsNamedWhenItIsAskedFor) {
    DamagedTitle title;
    const std::vector<std::string> sounds = {
        "SFX_FireworksLaunch",    "SFX_ShrimpTinkle",       "SFX_FireworksExplode01", "SFX_FireworksExplode02",
        "SFX_FireworksExplode03", "SFX_FireworksExplode04", "SFX_FireworksExplode05", "SFX_FireworksExplode06"};
    for (const std::string& sound : sounds) title.Remove("Title/Audio/Memory/" + sound + ".wav");
    testsupport::TempDir dir;
    std::string script = "560 tap 120 80\n700 tap 240 150\n";
    // Three rows across the sky, a tap every other frame through the round's 30 seconds.
    for (int frame = 900, i = 0; frame < 1900; frame += 2, ++i)
        script += std::to_string(frame) + " tap " + std::to_string(20 + 37 * (i % 12)) + " " +
                  std::to_string(80 + 40 * (i % 3)) + "\n";
    const std::string input = dir.Write("fireworks.input", script);
    const testsupport::RunResult r =
        testsupport::RunProgram({MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", title.Path("Title"),
                                 "--shared-audio", title.Path("Shared"), "--data", dir / "Players", "--headless",
                                 "--frames", "2300", "--seed", "5", "--input", input, "--draw", "captures"},
                                {}, 300000);
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Each sound the round asked for, by the soak's findings among the host's lines.
    std::vector<std::string> named;
    for (const std::string& sound : sounds)
        for (const std::string& line : testsupport::Lines(r.err))
            if (Has(line, "[" + sound + ".wav]") && soak::IsFinding(line, false)) {
                named.push_back(sound);
                break;
            }
    // The launch, the shrimp's tinkle at the round's end and the bursts of the rockets popped.
    EXPECT_EQ(1, std::count(named.begin(), named.end(), "SFX_FireworksLaunch")) << r.err;
    EXPECT_EQ(1, std::count(named.begin(), named.end(), "SFX_ShrimpTinkle")) << r.err;
    EXPECT_GE(named.size(), 4u) << r.err;
}

#endif

} // namespace
