/*
 * Draws a tile animation as the brush's stamp. SetAnimFromFile loads the data and builds a player
 * over it; DrawBrush applies the brush's laws to that player, draws it at the pixel and sets the
 * exit rectangle that the base class tests for the following pixels. Until an animation is loaded,
 * stamps draw nothing.
 */
#include "framework/canvas/AnimationBrush.h"

#include <GLES/gl.h>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"

namespace mwfw {

namespace {

using mw::FixedPoint;

const GLfixed kAlphaTestReference = 0x28F; // 0.01

FixedPoint Half(FixedPoint v) { return FixedPoint::FromRaw(v.Raw() >> 1); }

} // namespace

AnimationBrush::AnimationBrush() {}

AnimationBrush::~AnimationBrush() { Release(); }

void AnimationBrush::Release() {
    m_pAnimation.reset();
    m_pAnimationData.reset();
}

void AnimationBrush::SetAnimFromFile(const char* name, std::uint32_t anchorHash, std::uint32_t sequenceHash) {
    Release();
    // A null name leaves the brush empty, as the old animation is already released.
    if (!name) return;
    m_pAnimationData.reset(new mw::TileAnimData(name, false, false));
    m_pAnimation.reset(new mw::TileAnimation(m_pAnimationData.get()));
    m_pAnimation->SetAnchor(anchorHash);
    m_pAnimation->Hold(sequenceHash, 0, m_pAnimation->GetHFlip(), m_pAnimation->GetVFlip());
}

void AnimationBrush::ResetImpl() { Release(); }

void AnimationBrush::BeginBrushingImpl() { m_tExitRect = mw::Rectangle(); }

void AnimationBrush::DrawBrush(FixedPoint x, FixedPoint y) {
    if (!m_pAnimation) return;
    mw::TileAnimation& animation = *m_pAnimation;
    const StampValues v = EvaluateStamp();
    // A parameter with no law is 0 in v, so it is not applied and the animation keeps its own
    // setting.
    if (GetScaleParam().m_eMode != BrushParam::eNone) animation.SetScale(v.scale);
    if (GetRotationParam().m_eMode != BrushParam::eNone) {
        animation.SetXRotation(FixedPoint());
        animation.SetYRotation(FixedPoint());
        animation.SetZRotation(v.rotation);
    }
    if (GetColorParam().m_eMode != BrushParam::eNone) animation.SetModulationColor(v.colour);
    animation.SetPosition(mw::Vector3(x, y, m_Depth));

    glMatrixMode(GL_MODELVIEW);
    glAlphaFuncx(GL_GREATER, kAlphaTestReference);
    glEnable(GL_ALPHA_TEST);
    // Stamps take the frame's texels whole.
    animation.m_bTexelInset = false;
    animation.Draw();
    animation.m_bTexelInset = true;
    glDisable(GL_ALPHA_TEST);

    m_tExitRect = animation.GetCellBoundingRect();
    Invalidate(m_tExitRect);
    // Shown at the next stamp.
    if (GetFrameParam().m_eMode != BrushParam::eNone) animation.SetCurrentFrame(v.frame);
    // Read again because the new frame may differ in size. Half its width goes on each side: with
    // both frames 16 wide, 8 is added left and right and the rectangle becomes 32 wide.
    const mw::Rectangle r = animation.GetCellBoundingRect();
    const FixedPoint halfW = Half(r.right - r.left), halfH = Half(r.bottom - r.top);
    m_tExitRect.left -= halfW;
    m_tExitRect.right += halfW;
    m_tExitRect.top -= halfH;
    m_tExitRect.bottom += halfH;
}

} // namespace mwfw
