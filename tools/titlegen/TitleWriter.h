#ifndef TOOLS_TITLEGEN_TITLEWRITER_H
#define TOOLS_TITLEGEN_TITLEWRITER_H

#include <csignal>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tools/titlegen/Label.h"
#include "tools/titlegen/Manifest.h"

namespace titlegen {

// Where a generated folder's parts go: the title folder (what the host's --title names),
// the device's shared sounds folder, and the folder the downloaded-content packs go
// into, each as <packs>/<name> with its "meta.inf" and its "Files" (by default "Packs"
// beside the title folder).
struct OutputFolders {
    OutputFolders(std::string titleFolder, std::string sharedFolder, std::string packsFolder = std::string())
        : title(std::move(titleFolder)), shared(std::move(sharedFolder)), packs(std::move(packsFolder)) {}
    std::string title;
    std::string shared;
    std::string packs; // empty: "Packs" beside the title folder
};

// The label an animation entry asks for: textscale= (1 to 4) and textat= (top or
// middle). False, with the fault, for any other value.
bool AnimLabelStyle(const Entry& anim, LabelStyle& style, std::string& fault);

// Where a pack entry's folder goes.
std::string PackFolder(const OutputFolders& out, const std::string& pack);

// What a writer that holds its output folder (cmdline::HoldFolder) did with the files a
// writer killed before it left beside the title's, never put in place
// (".<name>.titlegen-<pid>", by a name the title writes): removed, or said with the cause
// (each "an earlier title writer's <path> could not be removed (<cause>)").
struct Leftovers {
    std::size_t removed = 0;
    std::vector<std::string> stayed;
};

// Writes every asset of the manifest; written lists every file made, relative to the folder
// it went into. Returns false, with error naming the entry and the fault, at the first entry
// it cannot write; a file or folder it cannot write or make is named with the cause
// ("cannot write S.ogg (No space left on device)", "cannot make <folder> (<cause>)"). Half a
// title is no title: it then removes every file it wrote (that one too) and every folder it
// made, the deepest first and only when empty, and lists none in written. Nothing that was
// there before is touched: an output folder given with files of its own keeps them, and a
// file there at a name the title writes is written beside it and put in its place (a link
// replaced, never written through) only once the whole title is written. What cannot be
// removed follows the fault in error ("...; <path> could not be removed (<cause>)"). A stop
// (stop set, by a signal's handler) is looked at before each entry: the writing ends there
// as at a fault, with error "stopped". made lists folders the caller made for the title
// before (deepest first, as cmdline::MakeFolder gives them): they go with it as those it
// made itself. leftovers, given by a caller that holds the output folder, so that no other
// title writer writes there, has each such file beside a name the title writes removed
// before that name is written (they take the room the title needs), whatever the end; only
// regular files in exactly that form, and none of this writer's own.
bool WriteTitle(const Manifest& manifest, const OutputFolders& out, std::vector<std::string>& written,
                std::string& error, const volatile std::sig_atomic_t* stop = nullptr,
                const std::vector<std::string>& made = {}, Leftovers* leftovers = nullptr);

} // namespace titlegen

#endif
