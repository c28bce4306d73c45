// Writes the placeholder title folder from the manifest of every asset the game loads:
//   mw_titlegen <manifest> <output folder>
// makes <output>/Title (the title folder), <output>/Shared (the device's shared sounds) and
// <output>/Packs (the downloaded-content packs, when the manifest has any).
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cmdline/CommandLine.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"

namespace {

// The stop asked (Ctrl-C, SIGTERM, SIGHUP), 0 while none is.
volatile sig_atomic_t g_stop = 0;

extern "C" void OnStop(int signal) {
    if (g_stop == 0) g_stop = signal;
}

const char kUsage[] = "usage: mw_titlegen <manifest> <output folder>\n";

// What a killed writer left in the folder and this one removed, or could not: said whatever
// the title's end, since the folder changed. One that stays is no fault of the title, which
// never loads those names: the user is told, to remove it by hand.
void SayLeftovers(const std::string& root, const titlegen::Leftovers& left) {
    if (left.removed != 0)
        std::printf("mw_titlegen: removed an earlier title writer's files from %s: %zu never put in place\n",
                    root.c_str(), left.removed);
    if (left.stayed.empty()) return;
    const std::string more = left.stayed.size() > 1 ? ", nor " + std::to_string(left.stayed.size() - 1) + " more" : "";
    std::fprintf(stderr, "mw_titlegen: %s%s\n", left.stayed.front().c_str(), more.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit (ulimit -f) is met as a full disk: the entry named with the cause,
    // and the half title gone.
    cmdline::FailWritesPastTheSizeLimit();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return cmdline::EndStdout("mw_titlegen") ? 0 : 1;
    }
    std::string error;
    // An option is no file or folder: "mw_titlegen m.manifest --help" wrote a title into
    // "--help".
    for (int i = 1; i < argc && error.empty(); ++i)
        if (argv[i][0] == '-') cmdline::UnknownOption(argv[i], error);
    if (argc != 3 || !error.empty()) return cmdline::RefuseCommandLine("mw_titlegen", error, kUsage, 1);
    titlegen::Manifest manifest;
    // An empty output folder would put the title's folders at the root ("/Title").
    if ((!*argv[1] && !cmdline::EmptyPath("the manifest", "file", error)) ||
        (!*argv[2] && !cmdline::EmptyPath("the output folder", "folder", error)) ||
        !titlegen::ReadManifestFile(argv[1], manifest, error)) {
        std::fprintf(stderr, "mw_titlegen: %s\n", error.c_str());
        return 1;
    }
    // Half a title is no title: a stop ends the writing at the next entry and what was
    // written goes, then the program ends by the signal.
    cmdline::CatchStops({SIGINT, SIGTERM, SIGHUP}, OnStop);
    const std::string root = argv[2];
    // Held for the whole writing, as the host holds its player data: a second writer there
    // writes the same files, and the first to fail removes them under the other, which then
    // says its title is whole. A folder that cannot be held is written unheld: the writing
    // says what fails there.
    const std::vector<std::string> made = cmdline::MakeFolder(root);
    int lock = -1;
    const cmdline::Hold hold = cmdline::HoldFolder(root, "title writer", lock, error);
    if (hold == cmdline::Hold::InUse) {
        std::fprintf(stderr, "mw_titlegen: %s: %s\n", root.c_str(), error.c_str());
        cmdline::RemoveMade(made);
        return 1;
    }
    std::vector<std::string> written;
    // Only a writer that holds the folder knows no other is writing beside the title's files.
    titlegen::Leftovers leftovers;
    const bool whole = titlegen::WriteTitle(manifest, {root + "/Title", root + "/Shared", root + "/Packs"}, written,
                                            error, &g_stop, made, hold == cmdline::Hold::Held ? &leftovers : nullptr);
    SayLeftovers(root, leftovers);
    if (!whole) {
        const int stopped = g_stop;
        // A stop is the user's: only what could not be removed is said.
        if (stopped == 0 || error != "stopped") std::fprintf(stderr, "mw_titlegen: %s\n", error.c_str());
        if (stopped != 0) cmdline::EndBySignal(stopped);
        return 1;
    }
    // A stop after the last entry leaves the title whole, and still stops whoever started it.
    if (g_stop != 0) cmdline::EndBySignal(g_stop);
    std::printf("mw_titlegen: %zu assets, %zu files in %s\n", manifest.entries.size(), written.size(), root.c_str());
    return cmdline::EndStdout("mw_titlegen") ? 0 : 1;
}
