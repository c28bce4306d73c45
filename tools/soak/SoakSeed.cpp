#include "tools/soak/SoakSeed.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/math/RandomSource.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/GameSceneData.h"
#include "tools/soak/SoakSave.h"
#include "tools/soak/SoakScript.h"
#include "tools/soak/SoakStop.h"

namespace soak {

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The save and its copy as the run left them, by the game's own judge: damage the run
// left in either is its finding, whether or not a later run meets it (the game says so
// then too, in the later run's lines). A host that died before its first save left no
// file to judge, and its death is the finding.
void JudgeSaveLeft(const std::string& save, Run& run) {
    if (JudgeSaveFiles(save, run.saveFault)) return;
    if (!run.crashed || Exists(save)) AddFinding(run, "the save it left is not whole: " + run.saveFault);
}

// Each theme's first-level trip resumes at a step drawn from its path: the theme menu
// then leads random play into any scene of the story, not only a path's first one. A
// save the last run left that is not whole takes none (that run has its finding), and
// goes to the next run as it was left.
void PutTripsMidway(const std::string& save, Run& last) {
    std::uint32_t steps[game::GameSaveGameData::kThemes];
    for (std::uint32_t theme = 0; theme < game::GameSaveGameData::kThemes; ++theme) {
        const std::uint32_t first = game::GameFlowStep::kThemeFirstStep[theme];
        const std::uint32_t end = game::GameFlowStep::kThemeLastStep[theme];
        steps[theme] = first + mw::RandomSource::Draw(end - first + 1);
    }
    if (!last.saveFault.empty()) {
        std::printf("the next run resumes no trip midway: %s\n", last.saveFault.c_str());
        return;
    }
    std::string error;
    if (!PutTripsAtSteps(save, steps, error)) {
        std::printf("the next run resumes no trip midway: %s\n", error.c_str());
        AddFinding(last, "the save it left takes no story step: " + error);
        return;
    }
    for (std::uint32_t theme = 0; theme < game::GameSaveGameData::kThemes; ++theme)
        std::printf("the next run resumes theme %u level 1 at step %u (scene %u)\n", theme, steps[theme],
                    game::GameSceneData::StepScene(steps[theme]));
}

} // namespace

// The seed's play: the host restarted on the same player data each time the title
// ends (home in the main menu) until the frames are played. False when the title would
// keep no save the soak can judge.
bool PlaySeed(const SeedPlay& play, std::uint32_t seed, std::vector<Run>& runs, ScenesReached& scenes) {
    const std::string folder = play.work + "/seed-" + std::to_string(seed);
    mkdir(folder.c_str(), 0755);
    // Where the host's title keeps its save: the player data folder of the title's own
    // package id, by the host's rule.
    const std::string save = SaveFilePath(folder + "/Players", kPlayer, play.packageId);
    if (save.empty()) {
        std::fprintf(stderr, "mw_soak: the title's package id \"%s\" names no player data folder: it keeps no save\n",
                     play.packageId.c_str());
        return false;
    }
    mw::RandomSource::Seed(seed);
    std::uint32_t played = 0;
    for (std::uint32_t index = 0; played < play.frames && StopSignal() == 0 && ReportLoss().empty(); ++index) {
        Run run;
        run.seed = seed;
        run.index = index;
        run.firstFrame = played;
        run.scriptPath = folder + "/run-" + std::to_string(index) + ".input";
        run.errPath = folder + "/run-" + std::to_string(index) + ".err";
        std::uint32_t frames = play.frames - played;
        if (play.restartEvery > 0 && frames > play.restartEvery) frames = play.restartEvery;
        if (play.storySteps && index > 0) PutTripsMidway(save, runs.back());
        run.memory.seed = seed;
        run.memory.index = index;
        run.freshData = !Exists(save);
        // A script cut short would play as a shorter one with no word of it: no host plays it.
        RunFile script(run.scriptPath);
        script.Append(MakeSoakScript(frames, 480, 272));
        const std::string scriptFault = script.Close();
        if (!scriptFault.empty()) {
            run.ending = "not started";
            AddFinding(run, "its script could not be written whole: " + scriptFault + " [" + run.scriptPath + "]");
        } else {
            // A later run starts later in the day, as a child coming back would.
            std::string output;
            RunHost(run, play.host, folder + "/Players", seed + index * 3600u, frames, output);
            ReadOutput(run, output, scenes);
            // A run the soak's stop cut short left what it had when it was killed: no finding.
            if (!run.stopped && run.started) JudgeSaveLeft(save, run);
        }
        played += run.frames;
        const bool bad = run.crashed || !run.findings.empty();
        const std::string files =
            " (script " + run.scriptPath + (run.started ? ", output " + run.errPath : std::string()) + ")";
        // A run cut before its first frame (stopped or dead as its host started) played none.
        const std::string span = run.frames == 0 ? std::string("no frame played")
                                                   : "frames " + std::to_string(run.firstFrame + 1) + "-" +
                                                         std::to_string(run.firstFrame + run.frames);
        std::printf("seed %u run %u: %s, %s%s\n", seed, index, span.c_str(), run.ending.c_str(),
                    bad ? files.c_str() : "");
        FlushReport();
        runs.push_back(run);
        // The host cannot start or died (no retry loop), or the soak is stopped.
        if (!run.started || run.frames == 0 || run.crashed || run.stopped) break;
    }
    return true;
}

} // namespace soak
