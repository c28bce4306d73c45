/*
 * Checks that CSystem and CMicroDownloads answer from the device profile, which each test fills in
 * through its own ProfileScope.
 */
#include <gtest/gtest.h>

#include "platform/title/CMicroDownloads.h"
#include "platform/title/CSystem.h"
#include "tests/support/ProfileScope.h"

namespace {

// Glib::ustring compares by locale collation; the raw bytes make the comparison exact.
std::vector<std::string> Raw(const std::vector<Glib::ustring>& folders) {
    std::vector<std::string> out;
    for (const Glib::ustring& f : folders) out.push_back(f.raw());
    return out;
}

TEST(TitleManagerTest, SystemAnswersFromTheProfile) {
    testsupport::ProfileScope profile;
    profile->playerId = 4;
    profile->cheatsEnabled = true;
    profile->locale = "en-gb";
    Wyx::CSystem system;
    EXPECT_EQ(4, system.GetCurrentPlayerID());
    EXPECT_TRUE(system.AreCheatsEnabled());
    EXPECT_TRUE(system.GetLocale() == "en-gb");
    profile->cheatsEnabled = false;
    // Asked through a new CSystem, so this does not show whether an existing one sees the change.
    EXPECT_FALSE(Wyx::CSystem().AreCheatsEnabled());
}

TEST(TitleManagerTest, DownloadsBelongToTheCurrentPlayerOnly) {
    testsupport::ProfileScope profile;
    profile->playerId = 2;
    profile->contentPacks = {"/d/pack1/", "/d/pack2", "", "/"};
    // "/d/pack1/" loses its trailing slash, the empty entry is dropped, and "/" stays whole.
    const std::vector<std::string> expected = {"/d/pack1", "/d/pack2", "/"};
    EXPECT_EQ(expected, Raw(Wyx::CMicroDownloads().get(2)));
    EXPECT_TRUE(Wyx::CMicroDownloads().get(5).empty());

    // -1 and 3 mean no player profile.
    for (Wyx::tPlayerID none : {-1, 3}) {
        // The current player matches the one asked for, so the empty result comes from the ID
        // itself, not a mismatch.
        profile->playerId = none;
        EXPECT_TRUE(Wyx::CMicroDownloads().get(none).empty()) << none;
    }
}

} // namespace
