// The placeholder title's talking-character art against the lip-sync table: every
// gesture a speaker's lists use exists facing both ways in the gesture library the
// speaker's talkers load, with the points the talker and the player use, and each lip
// flap has "Talk". A library may hold more sequences and points than the lists need.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/talk/LipSyncData.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"
#include "tools/titlegen/Manifest.h"

namespace {

const titlegen::Entry* FindAnim(const titlegen::Manifest& manifest, const std::string& name) {
    for (const titlegen::Entry& e : manifest.entries)
        if (e.kind == "anim" && e.name == name) return &e;
    return nullptr;
}

TEST(PlaceholderGesturesTest, EverySpeakersGestureLibraryHoldsItsListsBothWays) {
    titlegen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(titlegen::ReadManifestFile(MW_PLACEHOLDER_MANIFEST, manifest, error)) << error;

    // The speaker in a clip code, and the libraries the scenes' talkers load for them.
    std::map<std::string, std::pair<std::string, std::string>> libraries;
    const std::pair<const char*, game::TalkerCast::eTalkerCast> speakers[] = {
        {"QN", game::TalkerCast::eQuon},
        {"PR", game::TalkerCast::ePirra},
        {"MT", game::TalkerCast::eMrTrumbal},
        {"VK", game::TalkerCast::eVinKel},
    };
    for (const auto& speaker : speakers) {
        const game::TalkerCast::Libraries& art = game::TalkerCast::LibrariesOf(speaker.second);
        libraries[speaker.first] = {art.gestures, art.lipFlap};
    }
    std::map<std::string, std::set<std::string>> needed; // library -> sequences
    game::Talker::InitLipSyncData();
    for (const std::string& code : game::LipSyncData::GetCodes())
        for (const mwfw::hashlip& s : game::Talker::GetSequenceList(code.c_str()))
            for (const char* side : {"L", "R"}) needed[libraries.at(code.substr(2, 2)).first].insert(side + s.name);

    for (const auto& library : libraries) {
        SCOPED_TRACE(library.second.first);
        const titlegen::Entry* gestures = FindAnim(manifest, library.second.first);
        ASSERT_NE(nullptr, gestures);
        std::set<std::string> held;
        for (const titlegen::SequenceEntry& s : gestures->sequences) {
            held.insert(s.name);
            std::set<std::string> points;
            for (const titlegen::PointEntry& p : s.points) points.insert(p.series);
            EXPECT_TRUE(points.count("Mouth") && points.count("Origin")) << s.name;
            EXPECT_GT(s.frames, 0) << s.name;
        }
        const std::set<std::string>& wanted = needed[library.second.first];
        std::vector<std::string> missing;
        std::set_difference(wanted.begin(), wanted.end(), held.begin(), held.end(), std::back_inserter(missing));
        EXPECT_EQ(std::vector<std::string>(), missing);
        const titlegen::Entry* lipFlap = FindAnim(manifest, library.second.second);
        ASSERT_NE(nullptr, lipFlap);
        ASSERT_EQ(1u, lipFlap->sequences.size());
        EXPECT_EQ("Talk", lipFlap->sequences[0].name);
    }
}

} // namespace
