#ifndef TESTS_SUPPORT_GAMEACTIVITYKIT_H
#define TESTS_SUPPORT_GAMEACTIVITYKIT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/screen/Window.h"
#include "game/save/GameSaveGame.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/ExitPopUp.h"
#include "game/scenes/GameSceneManager.h"
#include "tests/support/ActivityKit.h"

namespace titlegen {
struct Manifest;
}

namespace testsupport {

// The colours and places of the activity shell's stand-in art (WriteShellArt). Buttons
// are 40 x 40, show another colour while triggered and have a point "Centre"; the hints and the training
// overlay are centred on their "Origin"; the pause overlay covers a 480 x 272 screen.
struct ShellArt {
    static constexpr std::uint32_t kBack = 0xD02020FFu;
    static constexpr std::uint32_t kBackTriggered = 0xFF8080FFu;
    static constexpr std::uint32_t kHint = 0x20D020FFu;
    static constexpr std::uint32_t kHintTriggered = 0x80FF80FFu;
    static constexpr std::uint32_t kPause = 0x2020D0FFu;
    static constexpr std::uint32_t kPauseTriggered = 0x8080FFFFu;
    static constexpr std::uint32_t kPauseOverlay = 0x606060FFu;
    static constexpr std::uint32_t kDPad = 0xD0D020FFu;
    static constexpr std::uint32_t kDPadHighlight = 0xFFFF90FFu;
    static constexpr std::uint32_t kStylus = 0xD020D0FFu;
    static constexpr std::uint32_t kStylusTabr = 0x20D0D0FFu;
    static constexpr std::uint32_t kTraining = 0xF09020FFu;
    static constexpr int kButtonSize = 40;
    // The pause button's picture starts this far right of the screen's left edge.
    static constexpr int kPauseButtonLeft = 50;
};

// The exit pop-up as the game's scene manager sees it, counting the prompts.
class ExitPromptRecorder : public game::ExitPopUp, public mw::Window {
public:
    mw::Window* GetWindow() override { return this; }
    void ExitPrompt(std::uint32_t nextScene) override { targets.push_back(nextScene); }
    void Draw() override {}

    // The scene that leaving would lead to, at each prompt.
    std::vector<std::uint32_t> targets;
};

// Made before the scene kit, so that the kit's sound player plays through the title's
// own categories.
struct GameSoundFirst {
    GameSoundFirst();
};

// The game's services over a scene kit, set up and taken down by the title's own code
// (GameTitle::RegisterSettings through Options, CreateServices, LoadBadges,
// DestroyServices), with the framework title's font, download and badge managers, the
// placeholder title's fonts and bubble art, and 12 animation frames a second (put back
// when the stack goes). The manager given becomes the scene kit's.
class GameStack {
public:
    static SceneKitOptions Options(SceneKitOptions options);
    GameStack(SceneKit& kit, std::unique_ptr<game::GameSceneManager> manager);
    ~GameStack();
    GameStack(const GameStack&) = delete;
    GameStack& operator=(const GameStack&) = delete;

private:
    SceneKit& m_kit;
    mw::FixedPoint m_defaultFps;
};

// The placeholder title's manifest, read once; null (with a failure added) when it cannot
// be read.
const titlegen::Manifest* PlaceholderManifest();

// Writes the placeholder manifest's entries of these names (any kind) into the current
// title and shared folders, as the title generator does; false (with a failure added)
// when a name is not in the manifest or an entry cannot be written.
bool WritePlaceholderAssets(const std::vector<std::string>& names);

// A talker's art for these voice lines, written into a kit's folders: the gesture library
// holds, for every gesture of their lip-sync lists, "L<gesture>" and "R<gesture>" of as
// many frames as the gesture's number says, each with "Origin" (bottom centre) and
// "Mouth"; the lip flap holds "Talk". The lines' clips are written too (ms each).
void WriteTalkerArtInto(SceneKit& kit, const std::string& gestureLibrary, const std::string& lipFlap,
                        const std::vector<std::string>& codes, std::uint32_t ms = 1500);

// The activity kit on the game's stack, set up by the title's own code: the title's
// settings (GameTitle::RegisterSettings), sound manager, scene manager with every scene
// class, save game (read, so a new game unless the test wrote one), style manager,
// activity log and bubble transition (GameTitle::CreateServices, with the placeholder
// title's "BubbleTransition"), the badge manager with the title's badge table
// (GameTitle::LoadBadges), the font manager with the title's fonts and the
// downloaded-content manager with the packs named in the options. The game's scene
// manager gets an exit pop-up that records its prompts; the activity shell's art and
// sounds are written (DPad, Stylus, Stylus_Tabr, TrainingOverlay, PauseOverlay,
// BackButton, HintButton, PauseButton; the h_TROM_ clicks and prompts, the invalid-input
// lines; a see-through reward pop-up). Start registers the scene class under its id with
// the manager, which builds it as the game does (so the question manager reads the save
// record of that moment).
//
//   testsupport::GameActivityKit kit;                   // 480 x 272
//   kit.WriteFromManifest({"A2_Background"});           // the placeholder title's art
//   kit.Manager().Story().m_Level = 2;
//   kit.Start(16, [](bool first) { return new A2Scene(first); });
//   kit.Pump(2);
//   kit.TapHotspot("A2_Answer", 1);                    // the second answer's "Hotspot0"
//   kit.Wait(240000);                                   // the time limit, undrawn
//   game::GameSaveGameData saved;
//   ASSERT_TRUE(kit.ReadSavedRecord(saved));
class GameActivityKit : private GameSoundFirst, public ActivityKit {
public:
    explicit GameActivityKit(const SceneKitOptions& options = SceneKitOptions());
    ~GameActivityKit() override;

    bool Start(std::uint32_t sceneId, ActivityFactory factory) override;
    std::vector<mwfw::ExitReason::eExitReason> DoneSceneReasons() const override;

    game::GameSceneManager& Manager();
    game::GameSaveGame& Save();
    ExitPromptRecorder& ExitPopUp() { return *m_pExitPopUp; }
    bool IsExitPopUpOpen() const { return m_pExitPopUp->GetWindowState() != mw::Window::eClosed; }

    // One activity's entry of the save record (index = activity id - 13).
    struct SaveSlot {
        std::uint32_t level, sublevel, round, ca, wa;
        bool operator==(const SaveSlot& o) const {
            return level == o.level && sublevel == o.sublevel && round == o.round && ca == o.ca && wa == o.wa;
        }
    };
    SaveSlot Slot(int index);
    void SetCounts(int index, std::uint16_t round, std::uint16_t ca, std::uint16_t wa);

    // The shell's art and sounds, written by the constructor.
    void WriteShellArt();

    // --- Art from the placeholder title ------------------------------------------------
    // WritePlaceholderAssets into this kit's folders.
    bool WriteFromManifest(const std::vector<std::string>& names);
    // A talker's art for these voice lines: the gesture library holds, for every gesture
    // of their lip-sync lists, "L<gesture>" and "R<gesture>" of as many frames as the
    // gesture's number says, each with "Origin" (bottom centre) and "Mouth"; the lip flap
    // holds "Talk". The lines' clips are written too (ms each).
    void WriteTalkerArt(const std::string& gestureLibrary, const std::string& lipFlap,
                        const std::vector<std::string>& codes, std::uint32_t ms = 1500);
    // The frame count a gesture's art gets: the number in its name ("F_12ArmsOut": 12).
    static int GestureFrames(const std::string& gesture);

    // --- The record on disk -------------------------------------------------------------
    // The save file as the game last wrote it, read byte by byte into a record; false
    // when there is none or it is not a whole record.
    bool ReadSavedRecord(game::GameSaveGameData& out) const;
    static std::string SaveFilePath();

    // The title's badge rows (GameTitle::s_Badges), as the badge manager holds them.
    std::uint32_t AwardedBadgeCount() const;

private:
    class RecordingManager;

    RecordingManager* m_pManager;
    ExitPromptRecorder* m_pExitPopUp;
    GameStack m_stack;
};

} // namespace testsupport

#endif
