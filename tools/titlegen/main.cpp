// Writes the placeholder title folder from the manifest of every asset the game loads:
//   mw_titlegen <manifest> <output folder>
// makes <output>/Title (the title folder), <output>/Shared (the device's shared sounds) and
// <output>/Packs (the downloaded-content packs, when the manifest has any).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mw_titlegen <manifest> <output folder>\n");
        return 1;
    }
    titlegen::Manifest manifest;
    std::string error;
    if (!titlegen::ReadManifestFile(argv[1], manifest, error)) {
        std::fprintf(stderr, "mw_titlegen: %s\n", error.c_str());
        return 1;
    }
    const std::string root = argv[2];
    std::vector<std::string> written;
    if (!titlegen::WriteTitle(manifest, {root + "/Title", root + "/Shared", root + "/Packs"}, written, error)) {
        std::fprintf(stderr, "mw_titlegen: %s\n", error.c_str());
        return 1;
    }
    std::printf("mw_titlegen: %zu assets, %zu files in %s\n", manifest.entries.size(), written.size(), root.c_str());
    return 0;
}
