#ifndef GAME_GAMEMENU_H
#define GAME_GAMEMENU_H

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"
#include "framework/sequencer/SequencerItem.h"
#include "framework/ui/Menu.h"

namespace game {

struct GameSaveGameData;

// What the game's menu screens add to the framework's menu: a background centred on the
// screen, the buttons and animations each builds over its art (owned here, so a menu
// keeps only pointers to what it uses), the voice lines at the menus' one priority, and
// the first move key that only selects. The queued steps go first when the menu goes,
// as they may point at what is deleted after them.
class GameMenu : public mwfw::Menu {
public:
    static constexpr std::uint32_t kSoundPriority = 100;

protected:
    // The framework's menu without a data file, its background centred.
    explicit GameMenu(const char* background);
    ~GameMenu() override;

    // A tile-animation data file loaded for this menu and kept while it lives.
    mw::TileAnimData* LoadArt(const char* file);
    // An enabled button over the art (of that file), at the position, with the id.
    mwfw::Button* MakeButton(const char* file, const mw::Vector3& at, std::uint32_t id);
    mwfw::Button* MakeButton(mw::TileAnimData* art, const mw::Vector3& at, std::uint32_t id);
    // An animation of the data in the menu's engine, anchored at "Origin" on the
    // background's point of that name, at the depth; null without data.
    mw::TileAnimation* MakeAnimation(mw::TileAnimData* data, const char* point, mw::FixedPoint depth);
    // An animation of the data in the menu's engine at the position; null without data.
    mw::TileAnimation* AddAnimation(mw::TileAnimData* data, const mw::Vector3& at = mw::Vector3());
    // The ambient bubbles from the menu's cache, looping "Idle" at (0, 0, 0); null when
    // their art is missing.
    mw::TileAnimation* MakeBubbles();

    // A streamed line on the sequencer in the category.
    void QueueLine(const char* name, std::uint32_t category, bool waits, std::uint32_t id = mwfw::kSeqIdUntagged);

    // A d-pad or shoulder press clicks the select sound; with nothing selected it selects
    // first and does nothing more. True when the press was spent that way.
    bool FirstMoveSelects(std::uint32_t pressed, mwfw::Button* first);

    // The save record; null without a save.
    static GameSaveGameData* SaveRecord();

private:
    // Into the engine, deleted with the menu.
    mw::TileAnimation* Keep(mw::TileAnimation* animation);

    std::vector<std::unique_ptr<mw::TileAnimData>> m_Art;
    std::vector<std::unique_ptr<mwfw::Button>> m_Buttons;
    std::vector<std::unique_ptr<mw::TileAnimation>> m_Animations;
};

} // namespace game

#endif
