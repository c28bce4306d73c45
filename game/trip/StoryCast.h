#ifndef GAME_STORYCAST_H
#define GAME_STORYCAST_H

#include <cstdint>

#include "engine/math/Vector3.h"

namespace mw {
class TileAnimation;
}

namespace game {

class GameActivityScene;

// What the trip's story scenes share in placing their cast on a background animation.
namespace storycast {

// The background's point of that name on its current frame of its current sequence.
mw::Vector3 Point(const mw::TileAnimation* background, const char* name);
// The same with z set to 0.
mw::Vector3 FlatPoint(const mw::TileAnimation* background, const char* name);
// Moves an animation's x and y to the background's point (its depth kept); nothing for a
// missing animation.
void Follow(mw::TileAnimation* animation, const mw::TileAnimation* background, const char* point);
// Puts a loop switch, a sequence played from frame 0 (waited for unless noWait) or a
// frozen frame on the sequencer of the scene's question manager.
void SeqLoop(GameActivityScene& scene, mw::TileAnimation* animation, bool loop);
void SeqPlay(GameActivityScene& scene, mw::TileAnimation* animation, const char* sequence, bool noWait = false);

} // namespace storycast

} // namespace game

#endif
