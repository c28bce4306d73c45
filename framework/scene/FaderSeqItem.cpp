/*
 * Makes a screen fade one step of a sequence: Initialize starts it on the shared ScreenTransition
 * and Update then only polls that object, so the step keeps no progress of its own.
 */
#include "framework/scene/FaderSeqItem.h"

#include "engine/core/AutomationPrintf.h"
#include "framework/scene/ScreenTransition.h"

namespace mwfw {

FaderSeqItem::FaderSeqItem(std::uint16_t durationMs, bool fadeIn, std::uint32_t id)
    : SequencerItem(id), m_Duration(durationMs), m_bFadeIn(fadeIn) {}

void FaderSeqItem::Initialize() {
    ScreenTransition* transition = ScreenTransition::sm_pInstance;
    if (!transition) {
        mw::AutomationPrintf("FaderSeqItem::Initialize: no screen transition\n");
        return;
    }
    if (m_bFadeIn) transition->FadeIn(m_Duration);
    else transition->FadeOut(m_Duration);
}

// True keeps the step running. A missing transition gives false, so the steps queued behind it are
// not held up.
bool FaderSeqItem::Update(std::uint32_t) {
    ScreenTransition* transition = ScreenTransition::sm_pInstance;
    return transition && !transition->IsTransitionComplete();
}

} // namespace mwfw
