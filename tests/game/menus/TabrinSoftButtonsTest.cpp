// The soft home and hint keys as a top window of the kit's stack, with generated art: a
// 40 x 30 home key anchored at its top-left corner and a hint key anchored at its
// top-right corner, hit on their whole pictures.
#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/anim/TileAnimation.h"
#include "engine/screen/WindowManager.h"
#include "framework/ui/Button.h"
#include "game/menus/TabrinSoftButtons.h"
#include "tests/support/SceneKit.h"

namespace {

using game::TabrinSoftButtons;

// Shows that the soft keys take a touch that goes down on them, remember it until it is lifted,
// and let other touches through to the window below. SoftKeys opens the two keys above an
// UnderWindow that counts how often it is offered input, so that count tells a consumed touch from
// one passed on. Pumping a frame delivers the touch, hence a Pump after each Touch and Lift before
// the results are read.
const std::uint32_t kHome = 0x30A030FFu;
const std::uint32_t kHint = 0xE0E020FFu;

// The origin decides which corner the key is anchored by: with 0 the picture runs right from its
// position, with 40 it runs left and ends there. The four looks share one colour, so pixels show
// whether a key is drawn but not which look it has.
testsupport::TileAnimSpec KeySpec(std::uint32_t rgba, std::int16_t originX) {
    testsupport::TileAnimSpec spec;
    for (const char* look : {"Active", "Highlight", "Trigger", "Inactive"}) {
        spec.Sequence(look)
            .Frame(testsupport::TileAnimImage::Solid(40, 30, rgba))
            .PointOnAllFrames("Origin", {originX, 0})
            .RectOnAllFrames("Hotspot0", {0, 0, 40, 30})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 40, 30});
    }
    return spec;
}

// Takes red, green and blue from the top three bytes and sets alpha to 255 whatever the low byte
// says; 0x30A030FF becomes 48, 160, 48, 255.
testsupport::Rgba ToRgba(std::uint32_t c) {
    return testsupport::Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 255};
}

class UnderWindow : public mw::Window {
public:
    void Draw() override {}
    bool HandleInput() override {
        ++offered;
        return true;
    }
    int offered = 0;
};

struct SoftKeys {
    explicit SoftKeys(const testsupport::SceneKitOptions& options = testsupport::SceneKitOptions()) : kit(options) {
        // The art has to exist before the keys are made from its names, and the window below is
        // opened first so that the keys lie on top and see the input before it.
        kit.WriteAnim("HomeKey", KeySpec(kHome, 0));
        kit.WriteAnim("HintKey", KeySpec(kHint, 40));
        keys.reset(new TabrinSoftButtons("HomeKey", "HintKey"));
        mw::WindowManager::sm_pInstance->OpenWindow(&under, false);
        mw::WindowManager::sm_pInstance->OpenWindow(keys.get(), true);
    }
    ~SoftKeys() {
        // The window manager was given plain pointers to both windows, so they are closed, top one
        // first, before the members they point to are destroyed.
        mw::WindowManager::sm_pInstance->CloseWindow(keys.get());
        mw::WindowManager::sm_pInstance->CloseWindow(&under);
    }
    testsupport::SceneKit kit;
    std::unique_ptr<TabrinSoftButtons> keys;
    UnderWindow under;
};

TEST(TabrinSoftButtonsTest, TheKeysStandInTheTopCornersEnabled) {
    for (std::pair<std::uint16_t, std::uint16_t> size : {std::make_pair(480, 272), std::make_pair(320, 240)}) {
        SCOPED_TRACE(size.first);
        testsupport::SceneKitOptions options;
        options.width = size.first;
        options.height = size.second;
        SoftKeys s(options);
        s.kit.Pump();
        EXPECT_EQ(ToRgba(kHome), s.kit.Pixel(0, 0));
        EXPECT_EQ(ToRgba(kHome), s.kit.Pixel(39, 29));
        EXPECT_EQ(ToRgba(kHint), s.kit.Pixel(size.first - 40, 0));
        EXPECT_EQ(ToRgba(kHint), s.kit.Pixel(size.first - 1, 29));
        EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), s.kit.Pixel(size.first / 2, 10));
        for (mwfw::Button* b : {s.keys->GetHomeButton(), s.keys->GetHintButton()}) {
            EXPECT_TRUE(b->IsEnabled());
            EXPECT_TRUE(b->IsActive());
            EXPECT_EQ(mw::FixedPoint(1), b->GetPosition().z);
        }
    }
}

TEST(TabrinSoftButtonsTest, ATouchGoingDownOnAKeyIsConsumedAndRecordedUntilLifted) {
    SoftKeys s;
    struct Case {
        int x, y;
        bool home, hint;
    } cases[] = {{20, 15, true, false}, {460, 15, false, true}, {240, 136, false, false}, {20, 31, false, false}};
    // The last case lies just under the home key: the picture is 30 high, so rows 0 to 29 belong
    // to it and 31 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const int offered = s.under.offered;
        s.kit.Touch(c.x, c.y);
        s.kit.Pump();
        EXPECT_EQ(c.home, s.keys->IsHomeButtonPressed());
        EXPECT_EQ(c.hint, s.keys->IsHintButtonPressed());
        EXPECT_EQ(c.home || c.hint ? offered : offered + 1, s.under.offered);
        // Held, the touch is no longer new: passed on, still recorded.
        s.kit.Pump();
        EXPECT_EQ(c.home, s.keys->IsHomeButtonPressed());
        // Set so that the lift has something to undo: the look has to be back to Active
        // afterwards, even in the cases where the home key was not touched.
        s.keys->HighlightHomeButton();
        s.kit.Lift();
        s.kit.Pump();
        EXPECT_FALSE(s.keys->IsHomeButtonPressed());
        EXPECT_FALSE(s.keys->IsHintButtonPressed());
        EXPECT_EQ("Active", s.keys->GetHomeButton()->GetState());
    }
}

TEST(TabrinSoftButtonsTest, LockedOrHiddenKeysTakeNoTouch) {
    SoftKeys s;
    s.keys->SetLocked(true);
    EXPECT_TRUE(s.keys->GetLocked());
    s.kit.Tap(20, 15);
    s.kit.Pump(2);
    EXPECT_FALSE(s.keys->IsHomeButtonPressed());
    // One offer per pumped frame: the locked keys consumed neither.
    EXPECT_EQ(2, s.under.offered);
    s.keys->SetLocked(false);
    s.keys->SetHomeButtonVisible(false);
    s.kit.Touch(20, 15);
    s.kit.Pump();
    EXPECT_FALSE(s.keys->IsHomeButtonPressed());
    EXPECT_NE(ToRgba(kHome), s.kit.Pixel(20, 15));
    s.kit.Lift();
    s.kit.Pump();
    s.keys->SetButtonsVisible(false);
    s.kit.Touch(460, 15);
    s.kit.Pump();
    EXPECT_FALSE(s.keys->IsHintButtonPressed());
    s.kit.Lift();
    s.kit.Pump();
    s.keys->SetButtonsVisible(true);
    s.kit.Touch(460, 15);
    s.kit.Pump();
    EXPECT_TRUE(s.keys->IsHintButtonPressed());
}

TEST(TabrinSoftButtonsTest, HighlightTriggerAndUntriggerSetTheLooks) {
    SoftKeys s;
    s.keys->HighlightHomeButton();
    s.keys->HighlightHintButton();
    EXPECT_EQ(mw::HashConst("Highlight"), s.keys->GetHomeButton()->GetAnimation()->GetCurrentSequenceHash());
    EXPECT_EQ("Highlight", s.keys->GetHintButton()->GetState());
    s.keys->UnHighlightHintButton();
    EXPECT_TRUE(s.keys->GetHintButton()->IsActive());
    s.kit.Touch(20, 15);
    s.kit.Pump();
    ASSERT_TRUE(s.keys->IsHomeButtonPressed());
    // The finger is still down here, so it is the trigger and not a lift that clears the pressed
    // record.
    s.keys->TriggerHomeButton();
    EXPECT_TRUE(s.keys->GetHomeButton()->IsTriggered());
    EXPECT_FALSE(s.keys->IsHomeButtonPressed());
    // Also brings a triggered key back to Active, not just a highlighted one.
    s.keys->UnHighlightHomeButton();
    EXPECT_TRUE(s.keys->GetHomeButton()->IsActive());
    s.keys->TriggerHintButton();
    s.keys->Untrigger();
    EXPECT_TRUE(s.keys->GetHintButton()->IsActive());
    EXPECT_TRUE(s.keys->GetHomeButton()->IsEnabled());
}

} // namespace
