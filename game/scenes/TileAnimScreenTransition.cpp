/*
 * Plays one full-screen tile animation over scene changes from a single shared instance, which is
 * null before Create and after Destroy. The animation is loaded once, placed and shown by Play,
 * moved on by Update and drawn by Draw until Hide. When its data is missing the pointer stays
 * null: Play and Hide then do nothing, and a step waiting on IsAnimEnded goes straight on.
 */
#include "game/scenes/TileAnimScreenTransition.h"

#include <GLES/gl.h>

#include "engine/anim/TileAnimData.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

MW_DEFINE_RTTI(game::TileAnimScreenTransition, "TileAnimScreenTransition", mw::Window)

namespace game {

TileAnimScreenTransition* TileAnimScreenTransition::sm_pInstance = nullptr;

namespace {

// Half of a length, fraction cleared.
mw::FixedPoint HalfWhole(mw::FixedPoint length) {
    // The sign is dropped, so a mapping whose bottom is less than its top still gives a positive
    // centre. A length of 1025 is raw 67174400; half is 33587200, and the shift leaves 512.
    const std::int32_t raw = length.Raw() < 0 ? -length.Raw() : length.Raw();
    return mw::FixedPoint(static_cast<int>((raw / 2) >> 16));
}

} // namespace

void TileAnimScreenTransition::Create() {
    if (sm_pInstance) return;
    sm_pInstance = new TileAnimScreenTransition();
    sm_pInstance->Initialize();
}

void TileAnimScreenTransition::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

TileAnimScreenTransition::TileAnimScreenTransition() : m_pTransitionAnim(nullptr) {}

TileAnimScreenTransition::~TileAnimScreenTransition() {
    if (m_pTransitionAnim) {
        // The engine member outlives this body, so it must let go of the animation before the
        // delete.
        m_AnimEngine.RemoveAnimation(m_pTransitionAnim);
        delete m_pTransitionAnim;
    }
}

void TileAnimScreenTransition::Initialize() {
    if (m_pTransitionAnim) return;
    mw::TileAnimData* data = m_AnimDataMap.GetAnimData("BubbleTransition");
    if (!data) return;
    m_pTransitionAnim = data->CreateCellAnimation();
    m_pTransitionAnim->SetAnchor(mw::HashString("Origin"));
    m_pTransitionAnim->SetLoop(false);
    m_pTransitionAnim->SetVisible(false);
    CentreOnScreen();
    m_AnimEngine.AddAnimation(m_pTransitionAnim);
}

// Uses the animation unchecked, so callers test it first. The window's own size serves when there
// is no screen.
void TileAnimScreenTransition::CentreOnScreen() {
    mw::FixedPoint width = m_Size.x;
    mw::FixedPoint height = m_Size.y;
    if (const mw::Screen* screen = mw::ScreenManager::Get()) {
        mw::Rectangle mapping;
        screen->GetVirtualPixelMapping(mapping);
        width = mapping.right - mapping.left;
        height = mapping.bottom - mapping.top;
    }
    m_pTransitionAnim->SetPosition(mw::Vector3(HalfWhole(width), HalfWhole(height), m_pTransitionAnim->GetDepth()));
}

void TileAnimScreenTransition::Play(const char* sequence) {
    if (!m_pTransitionAnim) return;
    // The screen may have turned since the last change.
    CentreOnScreen();
    m_pTransitionAnim->SetVisible(true);
    m_pTransitionAnim->Play(mw::HashString(sequence), 0);
}

void TileAnimScreenTransition::Hide() {
    if (m_pTransitionAnim) m_pTransitionAnim->SetVisible(false);
}

bool TileAnimScreenTransition::IsAnimEnded() const { return !m_pTransitionAnim || m_pTransitionAnim->IsAnimEnded(); }

bool TileAnimScreenTransition::IsTransitioning() const {
    // False once a fade has ended, even while its last frame still covers the screen.
    return m_pTransitionAnim && m_pTransitionAnim->GetVisible() && !m_pTransitionAnim->IsAnimEnded();
}

void TileAnimScreenTransition::Update(std::uint32_t ms) { m_AnimEngine.Update(ms); }

void TileAnimScreenTransition::Draw() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    m_AnimEngine.Draw();
    glPopMatrix();
}

} // namespace game
