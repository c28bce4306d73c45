// The soak's memory figures and findings: what its report says of the runs, scene entries
// and output lines it saw, the story steps it puts in a save, and the soak itself over the
// host and the game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SaveGameWriter.h"
#include "tests/support/TempDir.h"
#include "tools/soak/SoakFindings.h"
#include "tools/soak/SoakMemory.h"
#include "tools/soak/SoakReport.h"
#include "tools/soak/SoakRun.h"
#include "tools/soak/SoakSave.h"

namespace {

using soak::MemoryReport;
using soak::RunMemory;
using soak::SceneMemorySample;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

#ifdef MW_HOST_EXE
// A host script over the real host that, once its first run has ended, puts <main> and
// <backup> where the save and its copy are: the next run meets them. Empty if it cannot
// be made runnable.
std::string HostLeavingFiles(testsupport::TempDir& fixtures, const std::string& save, const std::string& main,
                             const std::string& backup) {
    const std::string mark = fixtures / "left";
    const std::string host = fixtures.Write(
        "host.sh", "#!/bin/sh\n\"" MW_HOST_EXE "\" \"$@\"\nstatus=$?\nif [ ! -e '" + mark + "' ]; then\n  cp '" + main +
                       "' '" + save + "' && cp '" + backup + "' '" + save + ".bak' && : > '" + mark +
                       "'\nfi\nexit $status\n");
    return chmod(host.c_str(), 0755) == 0 ? host : std::string();
}
#endif

RunMemory HostRun(std::uint32_t index, std::uint32_t frames, std::vector<std::pair<std::uint32_t, long>> rss,
              std::vector<SceneMemorySample> scenes = {}) {
    RunMemory run;
    run.seed = 1;
    run.index = index;
    run.frames = frames;
    run.rss = std::move(rss);
    run.scenes = std::move(scenes);
    return run;
}

// Figures in MB, as the host writes them in kB.
SceneMemorySample Entry(std::uint32_t scene, std::uint32_t frame, double rss, double inUse, double held) {
    SceneMemorySample s;
    s.scene = scene;
    s.frame = frame;
    s.rssKb = static_cast<long>(rss * 1024);
    s.heapInUseKb = static_cast<long>(inUse * 1024);
    s.heapHeldKb = static_cast<long>(held * 1024);
    return s;
}

// Runs restarted before the warm-up ends (--restart-every 3000), or whose only sample past
// it is the first, give no growth figure: saying 0.0 MB would claim a measurement.
TEST(SoakMemoryTest, NoRunPastTheWarmUpIsReportedAsNotMeasured) {
    const struct {
        const char* name;
        std::vector<RunMemory> runs;
        std::uint32_t longest;
    } cases[] = {
        {"restarted every 3000 frames",
         {HostRun(0, 3000, {{1000, 90000}, {2000, 91000}, {3000, 92000}}),
          HostRun(1, 3000, {{1000, 90000}, {2000, 95000}, {3000, 99000}})},
         3000},
        {"one sample at the warm-up", {HostRun(0, 9100, {{8000, 90000}, {9000, 91000}})}, 9100},
        {"no samples", {HostRun(0, 200, {})}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = MemoryReport(c.runs, 9000);
        EXPECT_TRUE(Has(report, "memory not measured: no run played past the warm-up (frame 9000) to a later "
                                "sample; the longest played " + std::to_string(c.longest) + " frames\n"))
            << report;
        EXPECT_FALSE(Has(report, "growth")) << report;
        EXPECT_FALSE(Has(report, "rss, seed")) << report;
    }
}

TEST(SoakMemoryTest, GrowthIsTheLargestRiseOfTheRunsPastTheWarmUp) {
    const std::vector<RunMemory> runs = {
        HostRun(0, 3000, {{1000, 50000}, {2000, 99999}}), // restarted early: not counted
        HostRun(1, 12000, {{8000, 90000}, {9000, 92160}, {10000, 95232}, {11000, 94208}}),
        HostRun(2, 10000, {{9000, 92160}, {10000, 93184}}),
        HostRun(3, 0, {}), // not started: no run, as the frames' line counts
    };
    const std::string report = MemoryReport(runs, 9000);
    EXPECT_TRUE(Has(report, "rss, seed 1 run 1: 90.0 MB at frame 9000, peak 93.0 MB, 92.0 MB at frame 11000; "
                            "growth 3.0 MB\n"))
        << report;
    EXPECT_TRUE(Has(report, "rss, seed 1 run 2: 90.0 MB at frame 9000, peak 91.0 MB, 91.0 MB at frame 10000; "
                            "growth 1.0 MB\n"))
        << report;
    EXPECT_FALSE(Has(report, "run 0")) << report;
    EXPECT_TRUE(Has(report, "largest growth after warm-up: 3.0 MB (2 of 3 runs played past frame 9000)\n")) << report;
}

// A report that fills the output's buffer before a flush lost its cause: the write the
// buffer made failed unseen, and the flush after had nothing left to fail with. Each line
// is flushed as written, so the cause is known ("a write failed" before).
TEST(SoakReportTest, AReportLostOnAFullDiskKeepsItsCause) {
    EXPECT_EXIT(
        {
            std::vector<soak::Run> runs(80);
            for (std::uint32_t i = 0; i < runs.size(); ++i) {
                runs[i].seed = i + 1;
                runs[i].frames = 30;
                runs[i].memory = HostRun(0, 30, {{10, 90000}, {20, 91000}, {30, 92000}});
                runs[i].memory.seed = i + 1;
            }
            const int full = open("/dev/full", O_WRONLY);
            if (full < 0 || dup2(full, 1) < 0) std::_Exit(3);
            soak::ReportFigures(runs, soak::ScenesReached(), runs.size(), 10, {});
            soak::FlushReport();
            std::fprintf(stderr, "lost: %s\n", soak::ReportLoss().c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "lost: No space left on device\n");
}

// Per scene: the change between its first and last entries within each run (never across
// a restart), and the change on entering it from the entry before; entries in the warm-up
// count for neither.
TEST(SoakMemoryTest, SceneFiguresComeFromTheEntriesAfterTheWarmUp) {
    const std::vector<RunMemory> runs = {
        HostRun(0, 20000, {},
            {Entry(9, 0, 50, 5, 6), Entry(21, 100, 90, 15, 20), // warm-up
             Entry(29, 9500, 95, 14, 21), Entry(21, 9800, 97, 16, 22), Entry(29, 12000, 98, 14, 23),
             Entry(21, 15000, 100, 16, 24)}),
        // A restart: memory starts low again, which is no fall of scene 21's.
        HostRun(1, 20000, {},
            {Entry(21, 9000, 80, 16, 20), Entry(29, 9300, 81, 14, 20), Entry(21, 9600, 82, 16.5, 20.5)}),
    };
    const std::string report = MemoryReport(runs, 9000);
    EXPECT_TRUE(Has(report, "\n   21       4 |                   +5.0    +0.5    +2.5 |                 +5.0    +2.5\n"
                            "   29       3 |                   +3.0    +0.0    +2.0 |                 +2.0    +1.0\n"
                            "from each run's first scene entry to its last: rss +7.0 MB, heap in use +2.5 MB, heap "
                            "held +3.5 MB (free in the heap +1.0 MB)\n"))
        << report;
    EXPECT_FALSE(Has(report, "\n    9 ")) << report;

    const std::vector<RunMemory> early = {HostRun(0, 20000, {}, {Entry(9, 0, 50, 5, 6), Entry(29, 400, 90, 15, 20)})};
    EXPECT_TRUE(Has(MemoryReport(early, 9000),
                    "memory at scene entries not measured: no scene was entered after the warm-up\n"));
    EXPECT_TRUE(Has(MemoryReport({HostRun(0, 20000, {})}, 9000),
                    "memory at scene entries not measured: the host wrote no memory lines\n"));
}

// A scene entered once in each run after the warm-up has no first-to-last change, and one
// entered only as a run's first has no change on entering: a +0.0 there would claim one.
TEST(SoakMemoryTest, ASceneEnteredOnceIsNotMeasured) {
    const std::vector<RunMemory> runs = {
        HostRun(0, 20000, {},
            {Entry(9, 0, 50, 5, 6), // warm-up
             Entry(12, 9100, 90, 14, 20), Entry(29, 9500, 95, 14, 21), Entry(21, 9800, 97, 16, 22),
             Entry(29, 12000, 98, 14, 23)}),
    };
    const std::string report = MemoryReport(runs, 9000);
    EXPECT_TRUE(Has(report, "\n   12       1 |                           not measured |                 not measured\n"
                            "   21       1 |                           not measured |                 +2.0    +1.0\n"
                            "   29       2 |                   +3.0    +0.0    +2.0 |                 +6.0    +2.0\n"))
        << report;
    EXPECT_TRUE(Has(report, "from each run's first scene entry to its last: rss +8.0 MB")) << report;

    const std::vector<RunMemory> single = {HostRun(0, 20000, {}, {Entry(29, 9500, 95, 14, 21)}),
                                           HostRun(1, 20000, {}, {Entry(29, 9600, 96, 14, 21)})};
    const std::string once = MemoryReport(single, 9000);
    EXPECT_TRUE(Has(once, "\n   29       2 |                           not measured |                 not measured\n"
                          "from each run's first scene entry to its last: not measured, no run entered two scenes "
                          "after the warm-up\n"))
        << once;
    EXPECT_FALSE(Has(once, "+0.0")) << once;
}

TEST(SoakMemoryTest, ReadsOnlyTheHostsMemoryLines) {
    SceneMemorySample s;
    ASSERT_TRUE(soak::ReadSceneMemoryLine(
        "mwhost: memory at scene 21 frame 4500: rss 97300 kB, heap in use 15100 kB, heap held 20480 kB", s));
    EXPECT_EQ(21u, s.scene);
    EXPECT_EQ(4500u, s.frame);
    EXPECT_EQ(97300, s.rssKb);
    EXPECT_EQ(15100, s.heapInUseKb);
    EXPECT_EQ(20480, s.heapHeldKb);
    for (const char* other : {
             "scene 21 entered at frame 4500",
             "mwhost: memory at scene 21 frame 4500: rss 97300 kB, heap in use 15100 kB",
             "mwhost: memory at scene 21 frame 4500: rss 97300 kB, heap in use 15100 kB, heap held 20480 kB later",
             "mwhost: 4500 updates, frame count reached",
             "mwhost: memory at frame 4500: rss 97300 kB, heap in use 15100 kB, heap held 20480 kB",
         }) {
        EXPECT_FALSE(soak::ReadSceneMemoryLine(other, s)) << other;
    }

    std::uint32_t frame = 0;
    long rss = 0;
    ASSERT_TRUE(soak::ReadFrameMemoryLine(
        "mwhost: memory at frame 4000: rss 95700 kB, heap in use 15100 kB, heap held 20480 kB", frame, rss));
    EXPECT_EQ(4000u, frame);
    EXPECT_EQ(95700, rss);
    for (const char* other : {
             "mwhost: memory at scene 21 frame 4500: rss 97300 kB, heap in use 15100 kB, heap held 20480 kB",
             "mwhost: memory at frame 4000: rss 95700 kB",
             "mwhost: memory at frame 4000: rss 95700 kB, heap in use 15100 kB, heap held 20480 kB later",
             "4000 undrawn",
         }) {
        EXPECT_FALSE(soak::ReadFrameMemoryLine(other, frame, rss)) << other;
    }
}

// Every line of the save game or its backup file tells of a fault: a damaged record, a copy
// used in its place, a repair, a failed write, and whatever those classes may say later.
// Only a new game on player data with no save yet is expected. So does every line of the
// activity log but its trimming when full.
TEST(SoakFindingsTest, SaveBackupAndActivityLogLinesAreFindings) {
    const struct {
        const char* line;
        bool fresh;
        bool finding;
    } cases[] = {
        {"SaveGame::ReadAllData: Damaged record: checksum 0xD27CA59E, its bytes give 0x79465FC7 [/p/SaveGame.bin]",
         false, true},
        {"SaveGame::ReadAllData: Using the backup copy [/p/SaveGame.bin.bak]", false, true},
        {"SaveGame::ReadAllData: No whole copy of the record; this one is repaired [/p/SaveGame.bin]", false, true},
        {"SaveGame::ReadAllData: ThemeLevelStep[0] out of range (54), reset [/p/SaveGame.bin]", false, true},
        {"SaveGame::WriteAllData: No data folder for the player; not written [/SaveGame.bin]", false, true},
        {"BackupFile::WriteFile: Commit failed [/p/SaveGame.bin]", false, true},
        {"BackupFile::Read: File has 599 bytes, expected 600 [/p/SaveGame.bin.bak]", true, true},
        {"BackupFile_pf::Rename: Cannot rename [/p/SaveGame.bin.tmp]", false, true},
        {"BackupFile::Read: Damaged record: checksum 0xD27CA59E, its bytes give 0x79465FC7; written again from "
         "SaveGame.bin [/p/SaveGame.bin.bak]",
         true, true},
        {"GameSaveGame::ReadAllData: Damaged record [/p/SaveGame.bin]", false, true},
        {"SaveGame::ReadAllData: No stored record; a new game [/p/SaveGame.bin]", false, true},
        {"SaveGame::ReadAllData: No stored record; a new game [/p/SaveGame.bin]", true, false},
        {"SaveGame::ReadAllData: The saved game cannot be read; this play starts a new game and will not be kept "
         "[/p/SaveGame.bin]",
         true, true},
        {"PlayerFolder: The game cannot save in this folder (Permission denied); this play will not be kept [/p]", true,
         true},
        {"CLogFile::Append: Cannot read the log (Input/output error), record lost [/p/ActivityLog.txt]", false, true},
        {"CLogFile::Append: Last line cut short (no newline); ended before the new record [/p/ActivityLog.txt]", true,
         true},
        {"CLogFile: 3 records of this play could not be written and are lost [/p/ActivityLog.txt]", false, true},
        {"CLogFile::Append: Log full, oldest records dropped [/p/ActivityLog.txt]", false, false},
        {"ERROR: AddressSanitizer: heap-use-after-free on address 0x6020", false, true},
        {"game/world/World.cpp:12:5: runtime error: signed integer overflow", false, true},
        {"mwhost: frame 12: the title's Update threw: bad alloc", false, true},
        {"GameSceneManager::GetNextScene: level 0 out of range; level 1", false, false},
        {"scene 29 entered at frame 300", false, false},
        {"Playing audio file: SaveGame::Read", false, false},
        {"mwhost: 3000 updates, frame count reached", false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.finding, soak::IsFinding(c.line, c.fresh)) << c.line << " fresh " << c.fresh;
}

// The soak plays a title written whole: every line of the game's saying it cannot find an
// asset is a finding, each naming what is missing; the lines of assets found are not.
TEST(SoakFindingsTest, LinesOfMissingAssetsAreFindings) {
    const char* const missing[] = {
        "TileAnimData::LoadAnimFile: TamoTitleLogo.anim: not found",
        "TileAnimData::LoadTexFile: TamoTitleLogo.tex: not found",
        "Couldn't find sequence index by name: 2089209571 [TamoTitleLogo.anim]",
        "MaterialInstance::LoadTexture: Texture not found [Shell_Blue.tex]",
        "SoundManager::PlaySoundFromGroup: Sound not found in any group [SFX_Pop]",
        "Failed to find audio: PKVK0001",
        "Failed to find audio: h_TROM_Home",
        "Font::Load: Cannot find [Debug_7.fdata]",
        "Font::Load: Cannot find [Debug_7.ftex]",
        "TileResourceFile::Initialize: Cannot find [Park_1-tiled.tex]",
        "ScrollerScene::Enter: Cannot find [Park_1.fun]",
        "Cannot find Intro Video [pkol_open_hd_TABR.ogg]",
        "WaterCaustics: no [Caustics.tex]: the caustics are off",
        "LevelLoader::Load: no level file",
    };
    for (const char* line : missing) {
        EXPECT_TRUE(soak::IsFinding(line, true)) << line;
        EXPECT_TRUE(soak::IsFinding(line, false)) << line;
    }
    for (const char* line : {"Load animation: TamoTitleLogo", "Load texture: TamoTitleLogo", "Full Video Path:",
                             "Video Started", "Playing audio file: PKVK0001"})
        EXPECT_FALSE(soak::IsFinding(line, false)) << line;
}

// The story steps go only into a save the game would read as whole, with a copy that is
// whole or absent: any other save is the last run's finding, and both files stay exactly
// as that run left them, so that the next run meets the damage as the game left it and a
// whole copy is never replaced by a damaged record.
TEST(SoakSaveTest, StepsGoOnlyIntoAWholeRecordAndNeverOverADamagedOne) {
    using testsupport::FreshSaveRecord;
    const std::vector<unsigned char> whole = FreshSaveRecord(255, 1).Seal().Bytes();
    const std::vector<unsigned char> otherWhole = FreshSaveRecord(255, 2).Seal().Bytes();
    const std::vector<unsigned char> none;
    const struct {
        const char* name;
        std::vector<unsigned char> main; // empty: no file
        std::vector<unsigned char> copy;
        const char* refusal;             // nullptr: the steps go in
        bool copyNamed;                  // the refusal names the copy
    } cases[] = {
        {"whole, no copy", whole, none, nullptr, false},
        {"whole, whole copy", whole, otherWhole, nullptr, false},
        {"a step out of range", FreshSaveRecord(255, 1).Set("ThemeLevelStep", 0, 99).Seal().Bytes(), otherWhole,
         "Damaged record (1 value out of range): ThemeLevelStep[0] out of range (99)", false},
        {"a step of another theme's path", FreshSaveRecord(255, 1).Set("ThemeLevelStep", 4, 5).Seal().Bytes(), none,
         "Damaged record (1 value out of range): ThemeLevelStep[4] out of range (5)", false},
        {"a theme's progress out of range", FreshSaveRecord(255, 1).Set("ThemeProgress", 1, 0).Seal().Bytes(),
         otherWhole, "Damaged record (1 value out of range): ThemeProgress[1] out of range (0)", false},
        {"two flags out of range", FreshSaveRecord(255, 1).Set("Badge", 7, 2).Set("Badge", 9, 5).Seal().Bytes(),
         otherWhole, "Damaged record (2 values out of range): Badge[7] out of range (2)", false},
        {"a checksum that does not match", FreshSaveRecord(255, 1).Seal().Flip(344, 0).Bytes(), otherWhole,
         "Damaged record: checksum 0x", false},
        {"no checksum", FreshSaveRecord(255, 1).Bytes(), otherWhole, "Unsealed record", false},
        {"another layout's record", FreshSaveRecord(255, 1).Set("Ident", 0x12345678).Seal().Bytes(), otherWhole,
         "Unknown record ident 0x12345678", false},
        {"a byte short", std::vector<unsigned char>(whole.begin(), whole.end() - 1), otherWhole,
         "File has 599 bytes, expected 600", false},
        {"no file", none, otherWhole, "No file", false},
        {"a damaged copy", whole, FreshSaveRecord(255, 2).Set("ThemeLevelStep", 0, 99).Seal().Bytes(),
         "Damaged record (1 value out of range): ThemeLevelStep[0] out of range (99)", true},
        {"a copy with a bad checksum", whole, FreshSaveRecord(255, 2).Seal().Flip(420, 1).Bytes(),
         "Damaged record: checksum 0x", true},
        {"a copy of another size", whole, std::vector<unsigned char>(300, 0), "File has 300 bytes, expected 600", true},
        // Read as no bytes, a folder was judged a file of 0 bytes.
        {"a folder at the save's name", {'/'}, otherWhole, "Not a file: a folder", false},
        {"a folder at the copy's name", whole, {'/'}, "Not a file: a folder", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string save = dir / "SaveGame.bin";
        // {'/'} stands for a folder at the name.
        const std::vector<unsigned char> folder = {'/'};
        if (c.main == folder) dir.MakeDir("SaveGame.bin");
        else if (!c.main.empty()) dir.Write("SaveGame.bin", c.main);
        if (c.copy == folder) dir.MakeDir("SaveGame.bin.bak");
        else if (!c.copy.empty()) dir.Write("SaveGame.bin.bak", c.copy);
        std::string error;
        const bool put = soak::PutTripsAtSteps(save, {12, 27, 44}, error);
        if (!c.refusal) {
            ASSERT_TRUE(put) << error;
            // Written as the game writes: the record the run left is now the copy.
            EXPECT_EQ(c.main, testsupport::ReadFileBytes(save + ".bak"));
            const testsupport::SaveRecord written(testsupport::ReadFileBytes(save));
            EXPECT_EQ(12u, written.Get("ThemeLevelStep", 0));
            EXPECT_EQ(27u, written.Get("ThemeLevelStep", 3));
            EXPECT_EQ(44u, written.Get("ThemeLevelStep", 6));
            testsupport::SaveRecord resealed = written;
            EXPECT_EQ(resealed.Seal().Bytes(), written.Bytes());
            continue;
        }
        EXPECT_FALSE(put);
        EXPECT_TRUE(Has(error, c.refusal)) << error;
        EXPECT_TRUE(Has(error, "[" + save + (c.copyNamed ? ".bak]" : "]"))) << error;
        if (c.main != folder) {
            EXPECT_EQ(c.main, testsupport::ReadFileBytes(save));
        }
        if (c.copy != folder) {
            EXPECT_EQ(c.copy, testsupport::ReadFileBytes(save + ".bak"));
        }
    }
}

#if defined(MW_SOAK_EXE) && defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

class SoakTest : public ::testing::Test {
protected:
    testsupport::RunResult Soak(std::vector<std::string> extra) {
        const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        std::vector<std::string> args = {MW_SOAK_EXE,    "--host",  MW_HOST_EXE, "--module",         MW_GAME_MODULE,
                                         "--title",      folder + "/Title", "--shared-audio", folder + "/Shared",
                                         "--work",       m_dir.Path(),      "--seeds",        "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunProgram(args, {}, 600000);
    }

    testsupport::TempDir m_dir;
};

// The soak reads the host's memory lines at scene entries; runs cut short before the
// warm-up leave the growth unmeasured, and say so.
TEST_F(SoakTest, MemoryIsReportedOnlyFromPastTheWarmUp) {
    const testsupport::RunResult played = Soak({"--frames", "450", "--warm-up", "100", "--sample", "100"});
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    EXPECT_TRUE(Has(played.out, "largest growth after warm-up: ")) << played.out;
    // The title card follows the logo at about frame 80; every later entry is measured.
    EXPECT_TRUE(Has(played.out, "memory at scene entries after the warm-up, MB")) << played.out;
    EXPECT_TRUE(Has(played.out, "from each run's first scene entry to its last: rss ")) << played.out;

    const testsupport::RunResult restarted =
        Soak({"--frames", "300", "--restart-every", "100", "--warm-up", "150", "--sample", "50"});
    ASSERT_EQ(0, restarted.exitCode) << restarted.out << restarted.err;
    EXPECT_TRUE(Has(restarted.out, "seed 1 run 2: frames 201-300")) << restarted.out;
    EXPECT_TRUE(Has(restarted.out, "memory not measured: no run played past the warm-up (frame 150) to a later "
                                   "sample; the longest played 100 frames\n"))
        << restarted.out;
    EXPECT_FALSE(Has(restarted.out, "growth")) << restarted.out;
}

// The host writes its memory as a sample frame ends, the run's last frame included, before
// the title exits: the last figure is always there and always of a frame still played.
TEST_F(SoakTest, TheLastMemoryFigureIsTheHostsAtItsLastSampleFrame) {
    const testsupport::RunResult played = Soak({"--frames", "400", "--warm-up", "100", "--sample", "100"});
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    EXPECT_TRUE(Has(played.out, " MB at frame 100, peak ")) << played.out;
    EXPECT_TRUE(Has(played.out, " MB at frame 400; growth ")) << played.out;
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(m_dir / "seed-1/run-0.err");
    const std::string err(bytes.begin(), bytes.end());
    EXPECT_LT(err.find("mwhost: memory at frame 400: rss "), err.find("mwhost: 400 updates")) << err;
}

// The game's record with the soak's story steps put in, as the soak does at a restart: a
// main file and its whole copy, as the game leaves them. Story, the park and its first level
// from the main menu then land in the step's scene, with no line from the save or its copy.
TEST_F(SoakTest, AStoryStepRestartLandsInItsStepsScene) {
    const struct {
        std::uint32_t parkStep;
        unsigned scene;
    } cases[] = {
        {12, 26}, // the park's fourth world section
        {9, 19},  // the park's sorting activity
    };
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parkStep);
        testsupport::TempDir dir;
        // No grade on either side, so the title keeps the saved steps.
        const std::vector<unsigned char> left = testsupport::FreshSaveRecord(255, 1).Seal().Bytes();
        const std::string save = dir.Write("Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin", left);
        dir.Write("Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin.bak", left);
        std::string error;
        ASSERT_TRUE(soak::PutTripsAtSteps(save, {c.parkStep, 27, 44}, error)) << error;

        const std::string input = dir.Write("script.input", "560 tap 360 80\n800 tap 90 80\n1000 tap 110 215\n");
        const testsupport::RunResult r = testsupport::RunProgram(
            {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", folder + "/Title", "--shared-audio",
             folder + "/Shared", "--data", dir / "Players", "--headless", "--frames", "1100", "--seed", "3", "--input",
             input, "--draw", "captures"},
            {}, 300000);
        ASSERT_EQ(0, r.exitCode) << r.err;
        unsigned entered = 0;
        for (const std::string& line : testsupport::Lines(r.err)) {
            unsigned scene = 0, frame = 0;
            if (std::sscanf(line.c_str(), "scene %u entered at frame %u", &scene, &frame) == 2 && frame > 1000)
                entered = scene;
            EXPECT_FALSE(soak::IsFinding(line, false)) << line;
        }
        EXPECT_EQ(c.scene, entered) << r.err;
    }

    // The soak's own restarts with steps: every save it left took them, and the game read
    // each as written.
    const testsupport::RunResult soaked = Soak({"--frames", "600", "--restart-every", "200", "--story-steps", "on"});
    EXPECT_EQ(0, soaked.exitCode) << soaked.out << soaked.err;
    EXPECT_TRUE(Has(soaked.out, "the next run resumes theme 2 level 1 at step ")) << soaked.out;
    EXPECT_FALSE(Has(soaked.out, "finding, ")) << soaked.out;
}

// A run that leaves a damaged record is its finding, and the record goes to the next run as
// it was left, where the game meets it: a step out of range that the story step would
// write over, and damage elsewhere, where writing the steps would move the damaged record
// over the whole copy. The host here is the real one, with the record put in after its
// first run ends.
TEST_F(SoakTest, ARecordLeftDamagedIsTheFindingOfTheRunThatLeftIt) {
    const struct {
        const char* name;
        const char* field;
        unsigned index;
        std::uint32_t value;
        const char* fault;
    } cases[] = {
        {"a step out of range", "ThemeLevelStep", 0, 99,
         "Damaged record (1 value out of range): ThemeLevelStep[0] out of range (99)"},
        {"another field out of range", "ThemeProgress", 2, 7,
         "Damaged record (1 value out of range): ThemeProgress[2] out of range (7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fixtures;
        testsupport::TempDir work;
        const std::string damaged =
            fixtures.Write("damaged.bin", testsupport::FreshSaveRecord(255, 1).Set(c.field, c.index, c.value).Seal().Bytes());
        const std::string copy = fixtures.Write("copy.bin", testsupport::FreshSaveRecord(255, 2).Seal().Bytes());
        const std::string save = work / "seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin";
        const std::string host = HostLeavingFiles(fixtures, save, damaged, copy);
        ASSERT_FALSE(host.empty());

        const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        const testsupport::RunResult soaked = testsupport::RunProgram(
            {MW_SOAK_EXE, "--host", host, "--module", MW_GAME_MODULE, "--title", folder + "/Title", "--shared-audio",
             folder + "/Shared", "--work", work.Path(), "--seeds", "1", "--frames", "400", "--restart-every", "200",
             "--story-steps", "on"},
            {}, 600000);
        EXPECT_EQ(1, soaked.exitCode) << soaked.out << soaked.err;
        EXPECT_TRUE(Has(soaked.out, std::string("finding, seed 1 run 0: the save it left is not whole: ") + c.fault +
                                        " [" + save + "]\n"))
            << soaked.out;
        EXPECT_TRUE(Has(soaked.out, "the next run resumes no trip midway: ")) << soaked.out;
        EXPECT_FALSE(Has(soaked.out, "the next run resumes theme ")) << soaked.out;
        // The next run read what the first left: the damage, and the whole copy in its place.
        const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(work / "seed-1/run-1.err");
        const std::string next(bytes.begin(), bytes.end());
        EXPECT_TRUE(Has(next, std::string("SaveGame::ReadAllData: ") + c.fault + " [" + save + "]\n")) << next;
        EXPECT_TRUE(Has(next, "SaveGame::ReadAllData: Using the backup copy [" + save + ".bak]\n")) << next;
        EXPECT_FALSE(Has(next, "No whole copy")) << next;
    }
}

// A backup a run leaves damaged beside a whole save is that run's finding, without story
// steps too: the soak judges both files after every run. The next run meets it, writes it
// again from the save and says so, which is that run's finding. The host here is the real
// one, with the files put in after its first run ends.
TEST_F(SoakTest, ABackupLeftDamagedIsAFindingWithoutStorySteps) {
    const struct {
        const char* name;
        std::vector<unsigned char> copy;
        const char* fault;
    } cases[] = {
        {"a bit of byte 420", testsupport::FreshSaveRecord(255, 2).Seal().Flip(420, 1).Bytes(),
         "Damaged record: checksum 0x"},
        {"a step out of range, sealed", testsupport::FreshSaveRecord(255, 2).Set("ThemeLevelStep", 0, 99).Seal().Bytes(),
         "Damaged record (1 value out of range): ThemeLevelStep[0] out of range (99)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fixtures;
        testsupport::TempDir work;
        const std::string whole = fixtures.Write("whole.bin", testsupport::FreshSaveRecord(255, 1).Seal().Bytes());
        const std::string damaged = fixtures.Write("damaged.bin", c.copy);
        const std::string save = work / "seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin";
        const std::string host = HostLeavingFiles(fixtures, save, whole, damaged);
        ASSERT_FALSE(host.empty());

        const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        const testsupport::RunResult soaked = testsupport::RunProgram(
            {MW_SOAK_EXE, "--host", host, "--module", MW_GAME_MODULE, "--title", folder + "/Title", "--shared-audio",
             folder + "/Shared", "--work", work.Path(), "--seeds", "1", "--frames", "400", "--restart-every", "200"},
            {}, 600000);
        EXPECT_EQ(1, soaked.exitCode) << soaked.out << soaked.err;
        const std::string left = std::string("finding, seed 1 run 0: the save it left is not whole: ") + c.fault;
        EXPECT_TRUE(Has(soaked.out, left)) << soaked.out;
        EXPECT_TRUE(Has(soaked.out.substr(soaked.out.find(left)), " [" + save + ".bak]\n")) << soaked.out;
        EXPECT_TRUE(Has(soaked.out, std::string("finding, seed 1 run 1: BackupFile::Read: ") + c.fault)) << soaked.out;
        EXPECT_TRUE(Has(soaked.out, "; written again from SaveGame.bin [" + save + ".bak]\n")) << soaked.out;
        EXPECT_FALSE(Has(soaked.out, "finding, seed 1 run 1: the save it left")) << "the second run left both whole";
    }
}

// The title is written whole: an asset taken out of it is a finding, named.
TEST_F(SoakTest, AnAssetMissingFromTheTitleIsAFindingNamingIt) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    testsupport::TempDir copy;
    const std::string title = testsupport::TitleWithout(folder + "/Title", copy / "Title", {"AnimData/GameTitleCard.anim"});
    const testsupport::RunResult soaked = testsupport::RunProgram(
        {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", title, "--shared-audio",
         folder + "/Shared", "--work", m_dir.Path(), "--seeds", "1", "--frames", "150"},
        {}, 600000);
    EXPECT_EQ(1, soaked.exitCode) << soaked.out << soaked.err;
    EXPECT_TRUE(Has(soaked.out, "finding, seed 1 run 0: TileAnimData::LoadAnimFile: GameTitleCard.anim: not found\n"))
        << soaked.out;
    EXPECT_TRUE(Has(soaked.out, "sanitizer, title and save-file findings: ")) << soaked.out;
    EXPECT_FALSE(Has(soaked.out, "sanitizer, title and save-file findings: 0\n")) << soaked.out;
}

// An option the soak does not know is told as unknown wherever it stands, last too; only a
// known option given last is missing its value.
TEST(SoakCommandLineTest, AnUnknownOptionIsUnknownWhereverItStands) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* message; // nullptr: the usage alone
    } cases[] = {
        {"alone", {"--bogus"}, "unknown option --bogus"},
        {"first", {"--bogus", "--host", "h"}, "unknown option --bogus"},
        {"last", {"--host", "h", "--module", "m", "--bogus"}, "unknown option --bogus"},
        {"between", {"--host", "h", "--bogus", "--frames", "3"}, "unknown option --bogus"},
        {"one dash, last", {"--host", "h", "-b"}, "unknown option -b"},
        {"a known option last", {"--host", "h", "--frames"}, "missing value for --frames"},
        {"the host last", {"--host"}, "missing value for --host"},
        {"a bad value last", {"--host", "h", "--frames", "0"}, "bad value for --frames: 0"},
        {"a title without its sounds", {"--host", "h", "--module", "m", "--title", "t"}, "--title needs --shared-audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {MW_SOAK_EXE};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testsupport::RunResult r = testsupport::RunProgram(args);
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ(std::string("mw_soak: ") + c.message, r.err.substr(0, r.err.find('\n'))) << r.err;
        EXPECT_EQ("", r.out);
    }
}

// --help is the usage on standard output and a clean exit, as the host's is, wherever it
// stands; a usage that cannot be written (/dev/full) is said with its cause, and no success.
TEST(SoakCommandLineTest, HelpIsTheUsageOnStandardOutput) {
    const testsupport::RunResult full = testsupport::RunProgram({"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", MW_SOAK_EXE, "--help"});
    EXPECT_EQ(2, full.exitCode);
    EXPECT_EQ("mw_soak: cannot write to standard output (No space left on device)\n", full.err);
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--help"}, {"--host", "h", "--help"}}) {
        std::vector<std::string> args = {MW_SOAK_EXE};
        args.insert(args.end(), extra.begin(), extra.end());
        const testsupport::RunResult r = testsupport::RunProgram(args);
        EXPECT_EQ(0, r.exitCode);
        EXPECT_EQ(0u, r.out.find("usage: mw_soak --host <mwhost> --module <title.so> (--manifest <file> | --title "))
            << r.out;
        EXPECT_EQ("", r.err);
    }
}

// Every refusal comes before the soak makes anything: the work folder given is never made.
// A title folder that is not there, or is a file, or holds no package description (the
// first file a title's start reads), and a shared-sounds folder that is not one, are
// refused in one line naming the folder and what is missing; so is a manifest that cannot
// be read.
TEST(SoakCommandLineTest, RefusalsComeBeforeAnythingIsMade) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    testsupport::TempDir dir;
    const std::string file = dir.Write("file.txt", std::string("not a folder\n"));
    const std::string bare = testsupport::TitleWithout(folder + "/Title", dir / "Bare", {"meta.inf"});
    const std::string title = folder + "/Title", shared = folder + "/Shared";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"no title folder", {"--title", dir / "none/T", "--shared-audio", shared}, "--title " + dir / "none/T" + ": no such folder"},
        {"no sounds folder", {"--title", title, "--shared-audio", dir / "none/S"},
         "--shared-audio " + dir / "none/S" + ": no such folder"},
        {"a file for the title", {"--title", file, "--shared-audio", shared}, "--title " + file + ": not a folder"},
        {"a file for the sounds", {"--title", title, "--shared-audio", file}, "--shared-audio " + file + ": not a folder"},
        {"a title without its description", {"--title", bare, "--shared-audio", shared},
         "--title " + bare + ": the folder holds no meta.inf (the title's package description)"},
        {"a manifest that is not there", {"--manifest", dir / "none.manifest"},
         "placeholder title: cannot read " + dir / "none.manifest" + " (No such file or directory)"},
        {"a bad value", {"--title", title, "--shared-audio", shared, "--frames", "x"}, "bad value for --frames: x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = dir / "work";
        std::vector<std::string> args = {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--work", work,
                                         "--story-steps", "on"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testsupport::RunResult r = testsupport::RunProgram(args);
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ("mw_soak: " + c.message, r.err.substr(0, r.err.find('\n'))) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(testsupport::FileExists(work)) << "the work folder was made";
    }
    // The folder refusals are the whole output.
    const testsupport::RunResult one = testsupport::RunProgram(
        {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", dir / "none/T", "--shared-audio", shared});
    EXPECT_EQ("mw_soak: --title " + dir / "none/T" + ": no such folder\n", one.err);
}

#endif

} // namespace
