#ifndef GAME_LEGALNIS_H
#define GAME_LEGALNIS_H

#include "game/scenes/GameNisScene.h"

namespace game {

// Scene 10, the studio's logo: "Idle" to its end, a second, done. It has a row and a
// class, but no row of the tables leads to it.
class LegalNis : public GameNisScene {
public:
    LegalNis();
    ~LegalNis() override;

    void Play() override;
};

} // namespace game

#endif
