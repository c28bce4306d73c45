#ifndef GAME_MICROMODMENU_PF_H
#define GAME_MICROMODMENU_PF_H

namespace game {

// What the extras menu asks of the device.
class MicroModMenu_pf {
public:
    // Whether the device's locale is British English ("en-gb"), which has lines of its own.
    static bool IsBritishLocale();
};

} // namespace game

#endif
