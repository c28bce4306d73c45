#ifndef TESTS_GAME_WORLD_SECTIONWORLD_H
#define TESTS_GAME_WORLD_SECTIONWORLD_H

// A section of the world scene as a child plays it: the props world of the props' tests
// with the art the section's own steps use (the pop-up tallies, the bubble ride, the
// pet, the end-of-section characters, the arrow), the lines of the section's scripts as
// clips, and the stylus and buttons driven through the input service.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/view/Camera.h"
#include "framework/level/ScrollerView.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/Talker.h"
#include "game/world/Clickable.h"
#include "game/world/Collectible.h"
#include "game/world/FreeMoving.h"
#include "game/world/NISCharacter.h"
#include "tests/game/world/CollectibleWorld.h"

namespace sectiontest {

using propstest::ArtSequence;
using testsupport::FunSpawn;

// On every level, or only on the 0-based level given (where the section counts it).
inline FunSpawn Treat(const char* name, std::int32_t index, std::int32_t x, std::int32_t level = -1) {
    return propstest::Prop("Collectible", name, "FoamNibs", x).With("index", index).With("r", level);
}
inline FunSpawn Clicky(const char* name, const char* style, std::int32_t x) {
    return propstest::Prop("Clickable", name, style, x).With("r", -1);
}
inline FunSpawn Blast(const char* name, std::int32_t x) { return propstest::Prop("BubbleBlast", name, "BubbleBlast", x); }
inline FunSpawn PopUp(const char* name, std::int32_t x) {
    return propstest::Prop("FrothdogPopup", name, "Frothdog", x).With("r", -1);
}
inline FunSpawn Character(const char* name, std::int32_t x, const char* style = "Pirra_NIS") {
    return propstest::Prop("NISCharacter", name, style, x);
}

// Every line the end-of-section scripts and the world's own call-outs say.
inline std::vector<std::string> ScriptLines() {
    return {"PKMT0001", "PKMT0002", "PKMT0003", "PKMT0003b", "PKMT0004_alt", "PKMT0005", "PKMT0006", "PKMT0007",
            "PKMT0007b", "PKQN0037", "PKQN0038", "PKQN0039", "PKQN0040", "PKQN0041", "PKQN0042", "PKQN0042b",
            "PKQN0045", "PKQN0046", "PKQN0047", "PKQN0049", "PKQN0049b", "PKQN0050", "PKQN0051", "PKQN0051b",
            "PKQN0052", "PKQN0053", "PKQN0055", "PKQN0056", "PKQN0173", "PKPR0024", "PKPR0025", "PKPR0026",
            "PKPR0026b", "PKPR0027", "PKPR0028", "PKPR0029", "PKPR0030", "PKPR0031", "PKPR0032", "PKPR0033",
            "PKPR0034", "PKPR0136", "PKVK0004", "PKQN0005", "PKPR0002", "PKQN0006", "PKQN0006b", "PKPR0003",
            "PKQN0027", "PKPR0019", "PKQN0028", "PKQN0178_b", "PKPR0014", "PKQN0043", "PKQN0044", "PKQN0054",
            "PKNA0094", "PKNA0094b", "PKNA0095", "PKNA0096", "PKNA0097", "PKNA0098", "PKNA0202",
            "PKQN0260", "PKQN0261", "PKQN0262", "PKQN0263", "PKPR0260", "PKPR0261", "PKPR0262", "PKPR0263",
            "PKQN0264", "PKQN0265", "PKQN0266", "PKQN0267", "PKQN0001", "PKQN0002", "PKQN0003", "PKQN0004",
            "PKPR0001", "PKNA0350", "PKNA0351", "PKNA0352", "PKNA0092", "PKNA0092b", "PKNA0093", "PKNA0093b"};
}

inline void WriteTallyArt(testsupport::GameWorldKit& kit, const std::string& name) {
    testsupport::TileAnimSpec spec;
    for (const char* sequence : {"Enter", "Stop", "Exit"}) {
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(sequence);
        for (int f = 0; f < 3; ++f) seq.Frame(testsupport::TileAnimImage(32, 32, 0x2080F0FFu), -16, -16);
        seq.RectOnAllFrames(testsupport::kBoundsSeries, {-16, -16, 16, 16});
        seq.PointOnAllFrames("Origin", {0, 0});
        seq.PointOnAllFrames("BitesTally", {4, -6});
    }
    kit.Kit().WriteAnim(name, spec);
}

struct SectionWorld : propstest::PropsWorld {
    SectionWorld(std::uint32_t theme, std::uint32_t level, std::uint32_t step, const std::vector<FunSpawn>& props)
        : PropsWorld(theme, level, step, props) {
        WriteTallyArt(kit, "FoamNibs_Tally");
        for (const char* tally : {"PuppyPark_Collectables_Tally", "City_Collectables_Tally", "DinoDig_Collectables_Tally"})
            WriteTallyArt(kit, tally);
        propstest::WriteArt(kit, "FoamNibs", {{"FoamNibs", 1, {}, true}, {"FoamNibs_Highlight", 2, {}, true}});
        WriteBlastArt();
        for (const char* ride : {"Quon_Anims", "Pirra_Anims"})
            propstest::WriteArt(kit, ride, {{"BubbleBlast_Left", 3, {}}, {"BubbleBlast_Right", 3, {}}, {"Rabbit", 3, {}},
                                            {"RabbitIdle", 2, {}}});
        propstest::WriteArt(kit, "Frothdog", {{"PopUp", 4, {}}, {"Swim_On_Bottle", 3, {}}});
        propstest::WriteArt(kit, "Sprinkler", {{"Sprinkler_Idle0", 2, {}}, {"Sprinkler_Click0", 3, {}}});
        propstest::WriteArt(kit, "ForwardArrow", {{"Front", 2, {}}, {"Back", 2, {}}, {"Hidden", 2, {}}});
        for (const char* nis : {"Pirra_NIS", "Quon_NIS", "MrTrumbal_NIS"})
            propstest::WriteArt(kit, nis, {{"Idle", 2, {}}, {"Pretzel_VO", 3, {}}, {"Postcard_VO", 3, {}},
                                           {"MagGlass", 3, {}}, {"IdleL", 2, {}}});
        // Lines with a lip-sync list are spoken through the talkers' art; every line is a clip.
        game::Talker::InitLipSyncData();
        std::vector<std::string> spoken;
        for (const std::string& line : ScriptLines()) {
            kit.Kit().WriteOgg("Audio/Dialogue/" + line, 200);
            if (game::Talker::IsInSequenceList(line.c_str())) spoken.push_back(line);
        }
        std::vector<std::string> quon = propstest::CompanionLines(false);
        std::vector<std::string> pirra = propstest::CompanionLines(true);
        quon.insert(quon.end(), spoken.begin(), spoken.end());
        pirra.insert(pirra.end(), spoken.begin(), spoken.end());
        kit.WriteTalkerArt("Quon_GestureLib", "LipFlap", quon, 200);
        kit.WriteTalkerArt("Pirra_GestureLib", "LipFlap", pirra, 200);
        kit.WriteTalkerArt("MrTrumbal", "MrTrumbal_LipFlap", spoken, 200);
        for (const char* effect : {"SFX_FrDogBarks", "SFX_FrDogHappyBarks", "h_TROM_HintButtonSfx_6", "h_TROM_PromptSfx_6",
                                   "h_TROM_DefaultClickSfx_6"})
            kit.WriteEffect(effect, 100);
    }

    // The cannon, its span 30 to either side of where it stands.
    void WriteBlastArt() {
        testsupport::TileAnimSpec spec;
        for (const char* name : {"BubbleBlast_Idle", "BubbleBlast_Play", "BubbleBlast_Click0"}) {
            testsupport::TileAnimSequenceSpec& seq = spec.Sequence(name);
            for (int f = 0; f < 3; ++f) seq.Frame(testsupport::TileAnimImage(40, 40, 0xE0C040FFu), -20, -40);
            seq.RectOnAllFrames(testsupport::kBoundsSeries, {-20, -40, 20, 0});
            seq.RectOnAllFrames("Collision", {-16, -36, 16, 0});
            seq.PointOnAllFrames("Origin", {0, 0});
            seq.PointOnAllFrames("Left", {-30, -10});
            seq.PointOnAllFrames("Right", {30, -10});
        }
        kit.Kit().WriteAnim("BubbleBlast", spec);
    }

    // Made and entered, its opening not yet played.
    bool Enter() {
        if (!kit.Start(game::SceneId::eWorld, Factory())) return false;
        kit.Pump(2);
        scene = dynamic_cast<game::SideScrollerScene*>(kit.Scene());
        return scene != nullptr;
    }

    game::FreeMoving& Player() { return *scene->GetPlayer(); }
    double PlayerX() { return Player().GetPosition().x.ToDouble(); }

    // Where a world point shows (the kit maps virtual pixels 1:1 to the device's).
    void ScreenPoint(const mw::Vector3& world, int& x, int& y) {
        const mw::Vector3 p = scene->GetScrollerView().GetCamera().WorldToScreen(world);
        x = p.x.ToInt();
        y = p.y.ToInt();
    }

    // A tap on the middle of a prop's picture.
    void TapProp(const char* name) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.AgentScreenPoint(name, x, y));
        kit.Kit().Tap(x, y - 20);
        kit.Pump(2);
    }

    // The stylus held ahead of the player, well above the props, until done() holds; when
    // the world has held and let go of the player, the finger is lifted and put down
    // again, as a child taps on. Each frame's x and sequence go to watch, if given.
    bool SwimRightUntil(const std::function<bool()>& done, int maxFrames = 900,
                        const std::function<void()>& watch = std::function<void()>()) {
        auto touchAhead = [&] {
            int x = 0, y = 0;
            ScreenPoint(Player().GetPosition(), x, y);
            kit.Kit().Touch(x + 160, y - 70);
        };
        touchAhead();
        bool wasHeld = false;
        for (int frame = 0; frame < maxFrames; ++frame) {
            kit.Pump(1);
            if (watch) watch();
            if (done()) {
                kit.Kit().Lift();
                return true;
            }
            const bool held = scene->m_bReachedEnd || scene->IsInputLocked();
            if (wasHeld && !held) {
                kit.Kit().Lift();
                kit.Pump(1);
                touchAhead();
            } else if (!held) {
                touchAhead(); // keeps the finger ahead as the view scrolls
            }
            wasHeld = held;
        }
        kit.Kit().Lift();
        return false;
    }
};

} // namespace sectiontest

#endif
