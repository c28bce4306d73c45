#ifndef GAME_TAMOLOGONIS_H
#define GAME_TAMOLOGONIS_H

#include "game/scenes/GameNisScene.h"

namespace game {

// Scene 9, the licensor's logo: "Idle" to its end, a second, done.
class TamoLogoNis : public GameNisScene {
public:
    TamoLogoNis();
    ~TamoLogoNis() override;

    void Play() override;
};

} // namespace game

#endif
