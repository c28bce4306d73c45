/*
 * Shows a running count by moving a text surface along with an animation. The constructor
 * registers both with the engine it is given, Count queues the steps of one showing, and Update
 * places the text and then advances the queue. Without regular Update calls, queued counts neither
 * play nor finish.
 */
#include "game/world/PopUpTally.h"

#include <cstdio>

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/text/FontManager.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"

namespace game {

PopUpTally::PopUpTally(mw::AnimDataMap& data, const char* animName, mw::AnimationEngine& engine)
    : m_pEngine(&engine), m_pAnimation(new mw::TileAnimation(data.GetAnimData(animName ? animName : ""))), m_pFont(nullptr) {
    m_pEngine->AddAnimation(m_pAnimation);
    m_pAnimation->SetAnchor(mw::HashString("Origin"));
    m_pAnimation->SetAnchorEnabled(true);
    const mw::Screen* screen = mw::ScreenManager::Get();
    const std::int32_t halfW = screen ? screen->GetVirtualWidth() / 2 : 0;
    const std::int32_t halfH = screen ? screen->GetVirtualHeight() / 2 : 0;
    // A virtual width of 320 gives a half of 160 and puts the pop-up at x 80; a width of 480 keeps
    // its middle, 240.
    m_pAnimation->SetPosition(mw::Vector3(mw::FixedPoint(halfW == 160 ? 80 : halfW), mw::FixedPoint(halfH), mw::FixedPoint(1)));
    m_pAnimation->Hold(mw::HashString("Enter"), 0, false, false);

    m_Style.colour = mw::Vector3(mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(1));
    m_Style.alpha = mw::FixedPoint(1);
    m_Style.shadowColour = mw::Vector3(mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(1));
    // In 16.16 fixed point 0xC000 is 49152 / 65536, or 0.75.
    m_Style.shadowAlpha = mw::FixedPoint::FromRaw(0xC000);
    m_Style.horizontalAlign = mw::TextProperties::eAlignCentre;
    m_Style.verticalAlign = mw::TextProperties::eAlignMiddle;
    m_Style.shadowOffsetX = 1;
    m_Style.shadowOffsetY = 1;
    m_Style.reserved = 0;
    m_Style.shadow = 0;

    m_Surface.Initialise(128, 64, kGlyphs);
    m_Surface.SetClearAlpha(mw::FixedPoint());
    m_Surface.SetClearColor(mw::Vector3());
    m_Surface.SetPosition(mw::Vector3());
    m_pEngine->AddAnimation(&m_Surface);
    if (mw::FontManager* fonts = mw::FontManager::sm_pInstance) m_pFont = fonts->GetFont("VKCurry", 18);
}

PopUpTally::~PopUpTally() {
    // Queued steps point at m_pAnimation, so they are dropped before it is deleted. The surface is
    // a member and has to leave the engine before its own destruction.
    m_Sequencer.Empty();
    m_pEngine->RemoveAnimation(m_pAnimation);
    delete m_pAnimation;
    m_pEngine->RemoveAnimation(&m_Surface);
    if (mw::FontManager* fonts = mw::FontManager::sm_pInstance) fonts->ReleaseFont(m_pFont);
}

void PopUpTally::Count(std::uint32_t n) {
    PrintCount(n);
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pAnimation, mw::HashString("Enter"), 0, false));
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pAnimation, mw::HashString("Stop"), 1, false));
    // The new number is worked out now and stored in the step: Count(4) shows 4 at once and 5
    // after the Stop step.
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&PopUpTally::PrintCount>(this, n + 1));
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pAnimation, mw::HashString("Exit"), 0, false));
}

void PopUpTally::PrintCount(std::uint32_t n) {
    char text[20];
    // A 32-bit number has at most ten digits, so 20 bytes leave room for the terminator.
    std::snprintf(text, sizeof(text), "%2u", static_cast<unsigned>(n));
    m_Text = text;
    m_Surface.Clear();
    if (m_pFont) m_Surface.DrawText(text, m_pFont, mw::FixedPoint(), mw::FixedPoint(), m_Style);
}

void PopUpTally::Update(std::uint32_t ms) {
    const mw::Vector3 point = m_pAnimation->GetPoint(kPointHash, -1, mw::CURRENT_SEQUENCE_HASH);
    // Only x and y follow the animation's point; the surface keeps its own depth.
    m_Surface.SetPosition(mw::Vector3(point.x, point.y, m_Surface.GetPosition().z));
    m_Sequencer.Update(ms);
}

} // namespace game
