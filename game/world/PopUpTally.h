#ifndef GAME_POPUPTALLY_H
#define GAME_POPUPTALLY_H

#include <cstdint>
#include <string>

#include "engine/core/HashString.h"
#include "engine/text/TextProperties.h"
#include "engine/text/TextSurface.h"
#include "framework/sequencer/Sequencer.h"

namespace mw {
class AnimDataMap;
class AnimationEngine;
class Font;
class TileAnimation;
}

namespace game {

// A counter that pops up over the world when something is found: its animation enters,
// stops, the number ticks on by one and it leaves; the number is drawn at the animation's
// point "BitesTally". Counts queue behind each other.
class PopUpTally {
public:
    // Up to three digits ("%2d" pads one to two).
    static constexpr std::uint32_t kGlyphs = 3;
    static constexpr std::uint32_t kPointHash = mw::HashConst("BitesTally");

    PopUpTally(mw::AnimDataMap& data, const char* animName, mw::AnimationEngine& engine);
    ~PopUpTally();
    PopUpTally(const PopUpTally&) = delete;
    PopUpTally& operator=(const PopUpTally&) = delete;

    // Shows n at once, then enters, stops, ticks to n + 1 and leaves.
    void Count(std::uint32_t n);
    void PrintCount(std::uint32_t n);
    // The number follows the point "BitesTally"; the pop-up's steps run.
    void Update(std::uint32_t ms);

    mw::TileAnimation* GetAnimation() const { return m_pAnimation; }
    const mw::TextSurface& GetSurface() const { return m_Surface; }
    const std::string& GetText() const { return m_Text; }
    bool IsIdle() const { return m_Sequencer.IsEmpty(); }

private:
    mw::AnimationEngine* m_pEngine;
    mw::TileAnimation* m_pAnimation;
    mwfw::Sequencer m_Sequencer;
    mw::TextSurface m_Surface;
    mw::TextProperties m_Style;
    mw::Font* m_pFont;
    std::string m_Text;
};

} // namespace game

#endif
