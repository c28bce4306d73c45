// Feeds arbitrary "CYOData.bin" files (and ".bak" copies) to a word list that resumes
// from them, then drills it: whatever the files hold, the list ends in a known state,
// hands out only its own words, keeps counts within the completion count, and leaves a
// progress file that reads back as the progress of its words.
//
// The drill draws the rest of the order and the first word of the next one. Every answer
// rewrites the progress file (a mastered word the player's statuses too), so only two are
// given: to the first word drawn and to the first of the new order.
//
// Input: byte 0 bits 0-1 pick the device's list (below), bit 2 = the main file exists,
// bit 3 = the ".bak" exists, bit 4 = the caller gives a seed, bit 5 = the caller's list id
// is another one; byte 1 = the position given; bytes 2-3 = the main file's length
// (little endian, cut to what is left); then the main file's bytes, then the copy's.
//
// List k (k = 0..3) has {1, 3, 6, 9}[k] words and completion count k, id "FUZZ-LIST":
// word i is "word<i>" with clip "PKCW_<i>" and status 0, except word 1 (status 1),
// word 2 ("abcdefghijklmnopq", 17 bytes) and word 3 (status 2).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/files/PathRegistry.h"
#include "framework/curriculum/CYO.h"
#include "platform/DeviceProfile.h"
#include "fuzz/support/Scratch.h"

namespace {

const std::uint32_t kWordCounts[4] = {1, 3, 6, 9};

std::string ListText(std::uint32_t k) {
    std::string text = "List=0\nId=FUZZ-LIST\nCompletion=" + std::to_string(k) + "\n";
    for (std::uint32_t i = 0; i < kWordCounts[k]; ++i) {
        const std::string word = i == 2 ? "abcdefghijklmnopq" : "word" + std::to_string(i);
        const std::uint32_t status = i == 1 ? 1 : i == 3 ? 2 : 0;
        text += "Entry=" + word + "|PKCW_" + std::to_string(i) + "|" + std::to_string(status) + "\n";
    }
    return text;
}

struct Folders {
    std::string root;
    std::string progress;
    std::string statuses;

    Folders() {
        root = fuzzsupport::ScratchFolder();
        for (std::uint32_t k = 0; k < 4; ++k) {
            std::filesystem::create_directories(root + "/Title" + std::to_string(k));
            fuzzsupport::PutFile(root + "/Title" + std::to_string(k) + "/Curriculum.txt", ListText(k));
        }
        platform::Profile().dataRoot = root + "/Data";
        platform::Profile().packageId = "LP-FUZZ";
        platform::Profile().playerId = 2;
        mw::PathRegistry::Create();
        progress = root + "/Data/2/LP-FUZZ/CYOData.bin";
        statuses = root + "/Data/2/LP-FUZZ/CurriculumStatus.txt";
    }

    static Folders& Get() {
        static Folders* s_folders = new Folders();
        return *s_folders;
    }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    Folders& folders = Folders::Get();
    const std::uint32_t k = data[0] & 3;
    platform::Profile().titlePath = folders.root + "/Title" + std::to_string(k);
    const std::size_t rest = size - 4;
    std::size_t mainSize = static_cast<std::size_t>(data[2]) | (static_cast<std::size_t>(data[3]) << 8);
    if (mainSize > rest) mainSize = rest;
    const char* bytes = reinterpret_cast<const char*>(data + 4);
    std::remove(folders.progress.c_str());
    std::remove((folders.progress + ".bak").c_str());
    // Every input starts from the list's own statuses.
    std::remove(folders.statuses.c_str());
    if (data[0] & 4) fuzzsupport::PutFile(folders.progress, std::string(bytes, mainSize));
    if (data[0] & 8) fuzzsupport::PutFile(folders.progress + ".bak", std::string(bytes + mainSize, rest - mainSize));

    const std::uint32_t words = kWordCounts[k];
    const std::uint32_t seed = (data[0] & 16) ? 0x5EED0000u + data[1] : 0;
    {
        mwfw::CYO cyo((data[0] & 32) ? "OTHER" : "FUZZ-LIST", seed, data[1]);
        const std::uint32_t state = cyo.GetState();
        Check(state == mwfw::CYO::kReady || state == mwfw::CYO::kAllMastered);
        Check(cyo.GetWords().size() == words);
        if (state == mwfw::CYO::kReady) {
            Check(cyo.GetBag().GetCount() >= 1 && cyo.GetBag().GetDrawn() < cyo.GetBag().GetCount());
            const std::size_t draws = cyo.GetBag().GetCount() - cyo.GetBag().GetDrawn() + 1;
            for (std::size_t n = 0; n < draws; ++n) {
                const mwfw::CYOStoreData word = cyo.GetNextWordData();
                Check(word.m_Index < words && word.SameTexts(cyo.GetWords()[word.m_Index]));
                if (n == 0 || n + 1 == draws) cyo.CurrWordSpelledCorrectly();
            }
            Check(cyo.GetBag().GetDrawn() == 1);
            for (std::uint32_t i = 0; i < words; ++i) Check(cyo.GetProgress().GetWordCACount(i) <= k);
            Check(!cyo.WordSpelledCorrectlyByIndex(words));
        }
    }
    // Whatever was read, what is on disk now is the progress of these words.
    {
        mwfw::CYO after("FUZZ-LIST", 1, 0);
        Check(after.GetState() == mwfw::CYO::kReady || after.GetState() == mwfw::CYO::kAllMastered);
        if (after.GetState() == mwfw::CYO::kReady) Check(!after.WasReset());
    }
    return 0;
}
