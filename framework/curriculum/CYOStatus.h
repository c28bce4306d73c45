#ifndef MWFW_CYOSTATUS_H
#define MWFW_CYOSTATUS_H

namespace mwfw {

// How far a child got with a curriculum entry, as the framework reads the device's status.
struct CYOStatus {
    enum eCYOStatus {
        eNotMastered = 0,
        eMastered = 1,
        eOther = 2 // any other status of the device
    };
};

} // namespace mwfw

#endif
