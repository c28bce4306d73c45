/*
 * Reads the skip input and builds the script steps for cut-scenes. Each builder creates one item
 * with new and hands it straight to AppendItem, keeping no pointer to it. The three sound builders
 * take the same arguments and differ in the item class they create.
 */
#include "framework/scene/CutSceneSteps.h"

#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/WaitSeqItem.h"

namespace mwfw {

namespace {

const std::uint32_t kSkipButtons = mw::BUTTON_A | mw::BUTTON_B | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER;
// Stops the build if the button bits ever change so that the four flags no longer combine to 0xF0.
static_assert(kSkipButtons == 0xF0, "the skip keys are A, B and the shoulders");
const std::uint32_t kSoundPriority = 100;

} // namespace

bool CutSceneSkipPressed() {
    // The input system and controller 0 may each be missing; a touch alone can then still skip.
    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    if (controller && controller->GetTriggeredButtons(kSkipButtons) != 0) return true;
    const mw::Screen::MultiTouchState* touch = mw::FirstTouch(mw::ScreenManager::Get());
    return touch && touch->m_bPressed;
}

void AppendCutSceneAnim(Sequencer& sequencer, mw::TileAnimation* animation, std::uint32_t sequence, bool noWait) {
    sequencer.AppendItem(new PlayAnimSequenceSeqItem(animation, sequence, 0, noWait));
}

void AppendCutSceneWait(Sequencer& sequencer, int ms) {
    // The sign is tested before the cast: -1 cast directly would become 4294967295 ms, a wait of
    // about 49 days.
    sequencer.AppendItem(new WaitSeqItem(ms < 0 ? 0u : static_cast<std::uint32_t>(ms)));
}

void AppendCutSceneSound(Sequencer& sequencer, const std::string& name, bool noWait, std::uint32_t category) {
    sequencer.AppendItem(new PlaySoundSeqItem(name, category, kSeqIdUntagged, noWait, kSoundPriority));
}

void AppendCutSceneStreamingSound(Sequencer& sequencer, const std::string& name, bool noWait,
                                  std::uint32_t category) {
    sequencer.AppendItem(
        new PlayStreamingSoundSeqItem(name.c_str(), category, kSeqIdUntagged, noWait, kSoundPriority));
}

void AppendCutSceneMemorySound(Sequencer& sequencer, const std::string& name, bool noWait, std::uint32_t category) {
    sequencer.AppendItem(new PlayMemorySoundSeqItem(name.c_str(), category, kSeqIdUntagged, noWait, kSoundPriority));
}

} // namespace mwfw
