#ifndef GAME_GAMETITLE_PF_H
#define GAME_GAMETITLE_PF_H

#include <cstdint>
#include <string>

namespace mwfw {
class SequencerItem;
}

namespace game {

// Device half of the game's title: the running title's package description, the
// current player's grade, and handing the device back.
class GameTitle_pf {
public:
    // What the title-start record says of the package: the literal defaults unless the
    // title folder's description is valid.
    struct PackageRecord {
        std::uint32_t productId = 99;
        std::string partNumber = "PartNumber";
        std::string packageVersion = "PackageVersion";
    };

    static PackageRecord ReadPackageRecord();
    // The current player's grade on the device (255 for none).
    static std::uint32_t GetPlayerGrade();
    // A sequencer step that asks the device to end the title (the host answers with Exit).
    static mwfw::SequencerItem* NewPopAppItem();
};

} // namespace game

#endif
