#include "game/scenes/DoneSceneSeqItem.h"

#include "engine/core/AutomationPrintf.h"
#include "framework/scene/SceneManager.h"

namespace game {

DoneSceneSeqItem::DoneSceneSeqItem(mwfw::ExitReason::eExitReason reason)
    : mwfw::SequencerItem(mwfw::kSeqIdDoneScene), m_Reason(reason) {}

void DoneSceneSeqItem::Initialize() {
    mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance;
    if (!manager) {
        mw::AutomationPrintf("DoneSceneSeqItem::Initialize: no scene manager, reason %u dropped\n",
                             static_cast<unsigned>(m_Reason));
        return;
    }
    manager->DoneScene(m_Reason);
}

} // namespace game
