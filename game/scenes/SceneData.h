#ifndef GAME_SCENEDATA_H
#define GAME_SCENEDATA_H

#include <cstdint>

namespace game {

// The game's own facts about one scene: its background music and the code the activity
// log knows it by. Rows of GameSceneData::GameData; scenes without a row play no music.
struct SceneData {
    std::uint32_t id;
    // "NONE": the scene names no music and leaves whatever plays (unless restart).
    const char* music;
    // Passed to the sound manager with the music; with "NONE" a set flag stops the music.
    std::uint32_t restart;
    // The activity's code in the activity log; empty for none.
    const char* logCode;
    std::uint32_t spare;
};

} // namespace game

#endif
