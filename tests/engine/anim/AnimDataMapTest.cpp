// The scene's cache of tile-animation data.
#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/anim/AnimDataMap.h"
#include "engine/anim/TileAnimData.h"
#include "tests/engine/anim/TileAnimTestKit.h"
#include "tests/support/DebugCapture.h"

using namespace testsupport;

namespace {

// Reports its destruction through a flag owned by the test, which must outlive the data.
class TrackedData : public mw::TileAnimData {
public:
    TrackedData(const char* name, bool* destroyed) : TileAnimData(name, false, false), m_destroyed(destroyed) {}
    ~TrackedData() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

} // namespace

TEST_F(TileAnimTest, CacheLoadsEachNameOnce) {
    Save("Hero", MakeSpriteSpec(8, 8, {{"Idle", 1}}, {0xFFFFFFFFu}));
    DebugCapture capture;
    mw::AnimDataMap map;
    mw::TileAnimData* first = map.GetAnimData("Hero");
    EXPECT_EQ(first, map.GetAnimData("Hero"));
    // Two lookups but one load message each for animation and texture: the second lookup was
    // answered from the cache.
    EXPECT_EQ(1u, capture.Count("Load animation: Hero"));
    EXPECT_EQ(1u, capture.Count("Load texture: Hero"));
    EXPECT_EQ(1u, first->GetNumSequences());

    // "Ez" and "FY" have the same hash, so they share one entry.
    ASSERT_EQ(mw::HashConst("Ez"), mw::HashConst("FY"));
    EXPECT_EQ(map.GetAnimData("Ez"), map.GetAnimData("FY"));
    // One entry for "Hero" and one shared by the colliding names.
    EXPECT_EQ(2u, map.GetCount());
}

TEST_F(TileAnimTest, CacheOwnsWhatItHoldsAndKeepsTheFirst) {
    Save("Hero", MakeSpriteSpec(8, 8, {{"Idle", 1}}, {0xFFFFFFFFu}));
    bool cachedGone = false, refusedGone = false;
    // Declared outside the block because the refused data outlives the map and is deleted by the
    // test at the end.
    TrackedData* refused = nullptr;
    {
        mw::AnimDataMap map;
        EXPECT_TRUE(map.SetAnimData("Hero", new TrackedData("Hero", &cachedGone)));
        mw::TileAnimData* cached = map.GetAnimData("Hero");
        refused = new TrackedData("Hero", &refusedGone);
        // The name is taken, so the call returns false and the map neither replaces its entry nor
        // takes over the new object.
        EXPECT_FALSE(map.SetAnimData("Hero", refused));
        EXPECT_EQ(cached, map.GetAnimData("Hero"));
        EXPECT_FALSE(cachedGone);
    }
    EXPECT_TRUE(cachedGone) << "the map deletes what it holds";
    EXPECT_FALSE(refusedGone) << "a refused data stays the caller's";
    delete refused;
}
