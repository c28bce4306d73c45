#ifndef GAME_GAMETITLECARDNIS_H
#define GAME_GAMETITLECARDNIS_H

#include <cstdint>

#include "game/scenes/GameNisScene.h"

namespace game {

// Scene 11, the title card: "Idle" to its end, the title's spoken name (waited for), a
// second, done. Without the voice clip the card still ends after the wait.
class GameTitleCardNis : public GameNisScene {
public:
    static constexpr const char* kTitleVoice = "PKVK0001";

    GameTitleCardNis();
    ~GameTitleCardNis() override;

    void Play() override;
};

} // namespace game

#endif
