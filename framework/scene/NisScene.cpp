/*
 * Plays a cut-scene from one or two tile animations. The constructor loads and poses them, Enter
 * hands the first to the animation engine, and Play queues the script on the sequencer. Drawing
 * and input arrive from the view, which calls back into the scene.
 */
#include "framework/scene/NisScene.h"

#include <GLES/gl.h>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Vector3.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::NisScene, "NisScene", mw::Scene)

namespace {

// Loads a tile animation by name and places it at (0, 0) and the depth, holding the first
// frame of the named sequence when the data has one.
mw::TileAnimation* LoadAnimation(const char* name, mw::TileAnimData*& data, int depth, const char* holdSequence) {
    // The data goes back through the reference parameter because the caller has to keep and delete
    // it along with the animation.
    data = new mw::TileAnimData(name, false, false);
    mw::TileAnimation* animation = data->CreateCellAnimation();
    animation->SetPosition(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), mw::FixedPoint(depth)));
    const std::uint32_t hold = mw::HashString(holdSequence);
    if (data->HasSequence(hold)) animation->Hold(hold, 0, animation->GetHFlip(), animation->GetVFlip());
    return animation;
}

} // namespace

NisScene::NisScene(const char* animData, const char* secondAnimData)
    : m_View(*this), m_pAnimData(nullptr), m_pAnim(nullptr), m_pSecondAnimData(nullptr), m_pSecondAnim(nullptr) {
    m_View.SetScreen(mw::ScreenManager::Get());
    // Depth 2 puts this animation behind the optional one at depth 1. It is created whatever the
    // name, which is why the destructor tests only the second for null.
    m_pAnim = LoadAnimation(animData ? animData : "", m_pAnimData, 2, "Black");
    if (secondAnimData) m_pSecondAnim = LoadAnimation(secondAnimData, m_pSecondAnimData, 1, "Idle");
    m_Engine.m_bDepthTest = false;
    m_Engine.m_bAlphaTest = false;
}

NisScene::~NisScene() {
    // No step may outlive what it points to.
    m_Sequencer.Empty();
    // Each animation leaves the engine before it is deleted, so the engine keeps no pointer to it,
    // and it goes before the data it was created from.
    m_Engine.RemoveAnimation(m_pAnim);
    delete m_pAnim;
    delete m_pAnimData;
    if (m_pSecondAnim) {
        m_Engine.RemoveAnimation(m_pSecondAnim);
        delete m_pSecondAnim;
        delete m_pSecondAnimData;
    }
}

// Only the first animation is added; the second is loaded and posed but not yet in the engine.
void NisScene::Enter() { m_Engine.AddAnimation(m_pAnim); }

void NisScene::Play() {
    // Steps left from an earlier call are dropped, or the new script would run behind them.
    if (!m_Sequencer.IsEmpty()) m_Sequencer.Empty();
    SeqAnim(m_pAnim, mw::HashString("Page1"), false);
    SeqWait(2000);
    SeqComplete();
}

mw::Window* NisScene::GetView(std::uint32_t) { return &m_View; }

void NisScene::Draw(NisView&) {
    // The push and pop give the caller its model-view matrix back after the engine has drawn; the
    // matrix mode itself is not restored.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    m_Engine.Draw();
    glPopMatrix();
}

bool NisScene::HandleInput(NisView&) { return TakeSkipInput(); }

} // namespace mwfw
