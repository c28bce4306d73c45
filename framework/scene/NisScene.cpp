#include "framework/scene/NisScene.h"

#include <GLES/gl.h>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Vector3.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/scene/CutSceneSteps.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::NisScene, "NisScene", mw::Scene)

namespace {

// Loads a tile animation by name and places it at (0, 0) and the depth, holding the first
// frame of the named sequence when the data has one.
mw::TileAnimation* LoadAnimation(const char* name, mw::TileAnimData*& data, int depth, const char* holdSequence) {
    data = new mw::TileAnimData(name, false, false);
    mw::TileAnimation* animation = data->CreateCellAnimation();
    animation->SetPosition(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), mw::FixedPoint(depth)));
    const std::uint32_t hold = mw::HashString(holdSequence);
    if (data->HasSequence(hold)) animation->Hold(hold, 0, animation->GetHFlip(), animation->GetVFlip());
    return animation;
}

} // namespace

NisScene::NisScene(const char* animData, const char* secondAnimData)
    : m_View(*this), m_pAnimData(nullptr), m_pAnim(nullptr), m_pSecondAnimData(nullptr), m_pSecondAnim(nullptr),
      m_bSkippable(true), m_bComplete(false) {
    m_View.SetScreen(mw::ScreenManager::Get());
    m_pAnim = LoadAnimation(animData ? animData : "", m_pAnimData, 2, "Black");
    if (secondAnimData) m_pSecondAnim = LoadAnimation(secondAnimData, m_pSecondAnimData, 1, "Idle");
    m_Engine.m_bDepthTest = false;
    m_Engine.m_bAlphaTest = false;
}

NisScene::~NisScene() {
    // No step may outlive what it points to.
    m_Sequencer.Empty();
    m_Engine.RemoveAnimation(m_pAnim);
    delete m_pAnim;
    delete m_pAnimData;
    if (m_pSecondAnim) {
        m_Engine.RemoveAnimation(m_pSecondAnim);
        delete m_pSecondAnim;
        delete m_pSecondAnimData;
    }
}

void NisScene::Update(std::uint32_t ms) {
    m_Sequencer.Update(ms);
    m_Engine.Update(ms);
}

void NisScene::Enter() { m_Engine.AddAnimation(m_pAnim); }

void NisScene::Leave() {}

void NisScene::Play() {
    if (!m_Sequencer.IsEmpty()) m_Sequencer.Empty();
    SeqAnim(m_pAnim, mw::HashString("Page1"), false);
    SeqWait(2000);
    SeqComplete();
}

std::uint32_t NisScene::GetNumViews() { return 1; }

mw::Window* NisScene::GetView(std::uint32_t) { return &m_View; }

void NisScene::Skip() { Complete(); }

void NisScene::Draw(NisView&) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    m_Engine.Draw();
    glPopMatrix();
}

bool NisScene::HandleInput(NisView&) {
    if (m_bSkippable && CutSceneSkipPressed()) Skip();
    return true;
}

bool NisScene::IsComplete() { return m_bComplete; }

void NisScene::Complete() {
    if (m_bComplete) return;
    // Spent only when the manager took the request; a refused one may be made again.
    SceneManager* manager = SceneManager::sm_pInstance;
    m_bComplete = !manager || manager->DoneScene(ExitReason::eCompleted);
}

bool NisScene::IsSkippable() const { return m_bSkippable; }

void NisScene::SetSkippable(bool skippable) { m_bSkippable = skippable; }

void NisScene::SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, bool noWait) {
    AppendCutSceneAnim(m_Sequencer, animation, sequence, noWait);
}

void NisScene::SeqWait(int ms) { AppendCutSceneWait(m_Sequencer, ms); }

void NisScene::SeqSound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneSound(m_Sequencer, name, noWait, category);
}

void NisScene::SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneStreamingSound(m_Sequencer, name, noWait, category);
}

void NisScene::SeqMemorySound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneMemorySound(m_Sequencer, name, noWait, category);
}

void NisScene::SeqComplete() { m_Sequencer.AppendItem(NewClassFuncSeqItem<&NisScene::Complete>(this)); }

} // namespace mwfw
