#ifndef TESTS_GAME_ORDER_ORDERKIT_H
#define TESTS_GAME_ORDER_ORDERKIT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "game/activities/order/A4aObject.h"
#include "game/activities/order/A4aScene.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"
#include "platform/DeviceProfile.h"

namespace ordertest {

// Everything put in order loads, from the placeholder title's manifest.
inline std::vector<std::string> OrderAssets() {
    return {"A4a_Background", "A4a_Choices", "A4a_Questions", "Quon", "Quon_GestureLib", "LipFlap", "VinKel",
            "VinKel_LipFlap", "PKQN0113", "PKQN0115", "PKQN0116", "PKQN0117", "PKQN0118", "PKQN0109", "PKQN0110",
            "PKQN0111", "PKQN0122", "PKQN0123", "PKQN0124", "PKQN0125", "PKQN0126", "PKVK0035", "PKVK0070",
            "PKVK0043", "PKVK0044b", "PKVK0071", "PKNA0122", "PKNA0116", "h_TROM_CorrectAnswerSfx_6",
            "h_TROM_WrongAnswerSfx_6", "h_TROM_DeadClickSfx_6", "PKNA0202"};
}

inline long Count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

// Put in order on the game's stack at a level, with the placeholder title's art. Objects
// and slots are reached through the scene, in device pixels (the screen is 480 x 272, so
// world and device pixels agree; Origin() checks it).
class OrderKit : public testsupport::GameActivityKit {
public:
    static constexpr int kSaveIndex = 18 - 13;

    explicit OrderKit(std::uint32_t level = 1) {
        EXPECT_TRUE(WriteFromManifest(OrderAssets()));
        Manager().Story().m_Level = level;
    }

    // Manifest entries of the test's own, in the manifest's format, written over the
    // title's (a layout the placeholder art does not have).
    void WriteManifestText(const std::string& text) {
        titlegen::Manifest manifest;
        std::string error;
        ASSERT_TRUE(titlegen::ParseManifest(text, "test", manifest, error)) << error;
        std::vector<std::string> written;
        const platform::DeviceProfile& profile = platform::Profile();
        ASSERT_TRUE(titlegen::WriteTitle(manifest, {profile.titlePath, profile.sharedAudioPath, ""}, written, error))
            << error;
    }

    bool StartOrder() {
        return Start(game::SceneId::ePutInOrder, [](bool first) -> mwfw::ActivityScene* { return new game::A4aScene(first); });
    }
    game::A4aScene* Order() { return SceneAs<game::A4aScene>(); }
    game::A4aQuestionManager& Questions() { return Order()->GetA4aQuestionManager(); }
    game::A4aObject* Object(unsigned long k) { return Order()->GetA4aObject(k); }

    // Frames, undrawn, until the intro has handed over to the child, then one frame drawn:
    // an animation's tiles, which picking tests, are prepared when it is drawn.
    bool RunIntro() {
        for (int frame = 0; frame < 900; ++frame) {
            Wait(1);
            if (Order() && Order()->IsIntroFinished()) return Drawn();
        }
        return false;
    }
    // Frames, undrawn, until nothing is queued and input is open again, then one drawn.
    bool Settle(int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (Order()->GetA4aQuestionManager().GetSequencer().IsEmpty() && !Order()->IsInputLocked()) return Drawn();
            Wait(1);
        }
        return false;
    }

    bool Drawn() {
        Pump();
        return true;
    }

    // Device pixels of a world point of the scene.
    Spot At(const mw::Vector2& p) {
        int x = 0, y = 0;
        ScreenPointOf(Order()->GetBackground(), mw::Vector3(p.x, p.y, mw::FixedPoint()), x, y);
        return Spot::Rect(x, y, x, y);
    }
    Spot ObjectSpot(unsigned long k) { return At(Object(k)->GetPosition()); }
    mw::Rectangle SlotRect(unsigned long s) {
        return Order()->GetSlot(s)->GetRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
    }
    Spot SlotSpot(unsigned long s) {
        const mw::Rectangle r = SlotRect(s);
        const mw::FixedPoint two(2);
        return At(mw::Vector2((r.left + r.right) / two, (r.top + r.bottom) / two));
    }
    // Object k dragged onto slot s (or anywhere) in a few steps, released there.
    bool DragToSlot(unsigned long k, unsigned long s) { return Drag(ObjectSpot(k), SlotSpot(s), 4); }
    bool DragTo(unsigned long k, const Spot& to) { return Drag(ObjectSpot(k), to, 4); }

    static mw::Vector2 XY(const mw::Vector3& p) { return mw::Vector2(p.x, p.y); }
    mw::Vector2 SlotPosition(unsigned long s) { return XY(Order()->GetSlot(s)->GetPosition()); }
    mw::Vector2 BackgroundPoint(const std::string& name) {
        return XY(Order()->GetBackground()->GetPoint(mw::HashString(name.c_str()), -1, mw::CURRENT_SEQUENCE_HASH));
    }
};

} // namespace ordertest

#endif
