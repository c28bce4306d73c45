/*
 * Plays a scripted scene: the Seq methods queue steps on the sequencer, and Update runs the script
 * and then the animations. A skip input and a queued SeqComplete step both lead to Complete, which
 * asks the scene manager to end the scene. m_bComplete records that the request was taken, so
 * further calls do nothing.
 */
#include "framework/scene/CutScene.h"

#include "framework/scene/CutSceneSteps.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"

namespace mwfw {

CutScene::CutScene() : m_bSkippable(true), m_bComplete(false) {}

CutScene::~CutScene() {}

void CutScene::Update(std::uint32_t ms) {
    m_Sequencer.Update(ms);
    m_Engine.Update(ms);
}

void CutScene::Leave() {}

std::uint32_t CutScene::GetNumViews() { return 1; }

void CutScene::Skip() { Complete(); }

bool CutScene::TakeSkipInput() {
    if (m_bSkippable && CutSceneSkipPressed()) Skip();
    return true;
}

bool CutScene::IsComplete() { return m_bComplete; }

void CutScene::Complete() {
    if (m_bComplete) return;
    // Spent only when the manager took the request; a refused one may be made again.
    SceneManager* manager = SceneManager::sm_pInstance;
    // With no manager there is nobody to ask, so the scene counts as complete at once. When
    // DoneScene returns false the flag stays false, and the next skip or script step asks again.
    m_bComplete = !manager || manager->DoneScene(ExitReason::eCompleted);
}

bool CutScene::IsSkippable() const { return m_bSkippable; }

void CutScene::SetSkippable(bool skippable) { m_bSkippable = skippable; }

void CutScene::SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, bool noWait) {
    AppendCutSceneAnim(m_Sequencer, animation, sequence, noWait);
}

void CutScene::SeqWait(int ms) { AppendCutSceneWait(m_Sequencer, ms); }

void CutScene::SeqSound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneSound(m_Sequencer, name, noWait, category);
}

void CutScene::SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneStreamingSound(m_Sequencer, name, noWait, category);
}

void CutScene::SeqMemorySound(const std::string& name, bool noWait, std::uint32_t category) {
    AppendCutSceneMemorySound(m_Sequencer, name, noWait, category);
}

// Complete is virtual: the step completes the way the subclass does.
void CutScene::SeqComplete() { m_Sequencer.AppendItem(NewClassFuncSeqItem<&CutScene::Complete>(this)); }

} // namespace mwfw
