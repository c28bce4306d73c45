/*
 * Answers the title's questions about the device by asking the platform's classes afresh on each
 * call, keeping no state of its own.
 */
#include "game/app/GameTitle_pf.h"

#include "framework/sequencer/ClassFuncSeqItem.h"
#include "platform/app/CAppManager.h"
#include "platform/profile/CPlayerProfile.h"
#include "platform/system/CSystemData.h"
#include "platform/title/CMetaInfo.h"
#include "platform/title/CSystem.h"

namespace game {

GameTitle_pf::PackageRecord GameTitle_pf::ReadPackageRecord() {
    PackageRecord record;
    const Wyx::CMetaInfo description(CSystemData::Instance()->GetCurrentTitlePath());
    if (description.IsValid()) {
        // The three fields are replaced together, so a record never mixes defaults with real
        // values.
        record.productId = description.GetProductId();
        record.partNumber = description.GetPartNumber().raw();
        record.packageVersion = description.GetPackageVersion().raw();
    }
    return record;
}

std::uint32_t GameTitle_pf::GetPlayerGrade() {
    const Wyx::CSystem system;
    const Wyx::CPlayerProfile profile(system.GetCurrentPlayerID());
    return profile.GetGrade();
}

mwfw::SequencerItem* GameTitle_pf::NewPopAppItem() {
    // PopApp is bound here but called when the sequencer reaches the step.
    return mwfw::NewClassFuncSeqItem<&CAppManager::PopApp>(CAppManager::Instance());
}

} // namespace game
